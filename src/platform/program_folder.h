// The program folder: the folder that holds the executable and all of the album's files.
#pragma once

#include <QString>
#include <QStringList>

namespace tresko {

class ProgramFolder {
public:
    explicit ProgramFolder(const QString& root);

    QString root() const { return root_; }

    // The path of a file or folder under the program folder. An existing entry is
    // found whatever the case of its name; otherwise the canonical spelling is returned.
    QString path(const QString& relative) const;

    QString albumDatabase() const { return path(QStringLiteral("Data/Photo_Album.db")); }
    QString helpDatabase() const { return path(QStringLiteral("Data/Help.db")); }
    QString backupFolder() const { return path(QStringLiteral("Backup")); }
    QString backupDatabase() const { return path(QStringLiteral("Backup/Photo_Album.db")); }
    QString notFoundPicture() const { return path(QStringLiteral("Media/NotFound.gif")); }

private:
    QString root_;
};

// Finds an existing path whose components match without regard to case; empty when none.
QString findIgnoringCase(const QString& base, const QString& relative);

// The lookup keeps each folder's names until the folder's modification time changes.
// While one of these lives, the program is writing into its folders (files of its own
// come and go there, half-made ones too): a lookup in them trusts the names it keeps,
// kept true by the notes, rather than the folders' modification times, so a folder is
// listed once however many files go in. When the last one ends the times are heeded
// again, and a change from outside made meanwhile is seen at the next lookup.
class FoldersBeingWritten {
public:
    explicit FoldersBeingWritten(QStringList folders);
    ~FoldersBeingWritten();

    // A file the program has just given its name to, or taken it from, in one of the folders.
    void noteCreated(const QString& path) const;
    void noteRemoved(const QString& path) const;
    FoldersBeingWritten(const FoldersBeingWritten&) = delete;
    FoldersBeingWritten& operator=(const FoldersBeingWritten&) = delete;

private:
    QStringList folders_;
};

// How many times the lookup has listed a folder; lets tests hold it to listing seldom.
int folderListings();

}  // namespace tresko
