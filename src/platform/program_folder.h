// The program folder: the folder that holds the executable and all of the album's files.
#pragma once

#include <QString>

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

}  // namespace tresko
