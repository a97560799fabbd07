#include "album/start_faults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/db/system_error.h"
#include "platform/program_folder.h"

namespace tresko {

namespace {

// Asked for the user the program runs as (its effective ids), as the system decides.
bool allowed(const QString& path, int mode) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

// The nearest folder that exists, at or above the path.
QString existingFolder(const QString& path) {
    QFileInfo info(path);
    while (!info.isDir() && info.absoluteFilePath() != info.absolutePath()) info = QFileInfo(info.absolutePath());
    return info.absoluteFilePath();
}

// What is wrong, and what the user can do about it, said before what then follows.
struct Advice {
    QString problem;
    QString action;  // empty when there is nothing the user can do
};

QString said(const Advice& advice, const QString& then) {
    if (advice.action.isEmpty()) return advice.problem;
    return QStringLiteral("%1\n%2 and %3.").arg(advice.problem, advice.action, then);
}

// The first folder from the top down to the file's own that exists but may not be opened.
QString unopenableFolder(const QString& file) {
    const QStringList parts = QFileInfo(file).absolutePath().split(u'/', Qt::SkipEmptyParts);
    QString path;
    for (const QString& part : parts) {
        path += u'/' + part;
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0) return {};
        if (S_ISDIR(status.st_mode) && !allowed(path, X_OK)) return path;
    }
    return {};
}

Advice folderAdvice(const QString& folder) {
    return {QStringLiteral("Tresko is not allowed to open the folder %1, where it keeps your photo album.")
                .arg(QDir::toNativeSeparators(folder)),
            QStringLiteral("Allow yourself to open it (or ask whoever owns it to)")};
}

// What a file of the album (the working copy or its backup) is called in a message.
QString called(const ProgramFolder& folder, const QString& file) {
    return file == folder.backupDatabase() ? QStringLiteral("the backup of your photo album") : QStringLiteral("your photo album file");
}

const QString kCloseTheOtherProgram = QStringLiteral("Close that program (an SQLite browser or a backup program, say)");

bool lockedOut(int code) {
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

Advice whatIsWrong(const ProgramFolder& folder, const QString& file, int code, int systemError) {
    const QString shown = QDir::toNativeSeparators(file);
    if (lockedOut(code))
        return {QStringLiteral("Another program is using your photo album (%1) and keeps it locked.").arg(shown), kCloseTheOtherProgram};
    if (db::diskFull(code, systemError))
        return {QStringLiteral("The disk that holds Tresko's folder (%1) is full.").arg(QDir::toNativeSeparators(folder.root())),
                QStringLiteral("Make room on it")};
    if (const QString closed = unopenableFolder(file); !closed.isEmpty()) return folderAdvice(closed);
    const QFileInfo info(file);
    const QString name = called(folder, file);
    if (info.exists() && !info.isDir() && !allowed(file, R_OK))
        return {QStringLiteral("Tresko is not allowed to read %1 %2.").arg(name, shown),
                QStringLiteral("Allow reading and writing it (or ask whoever owns it to)")};
    const QString parent = info.isDir() ? info.absoluteFilePath() : existingFolder(info.absolutePath());
    if (!allowed(parent, W_OK))
        return {QStringLiteral("Tresko cannot write in the folder %1, where it keeps %2.")
                    .arg(QDir::toNativeSeparators(parent),
                         file == folder.backupDatabase() || parent == folder.backupFolder() ? QStringLiteral("the backup of your photo album")
                                                                                               : QStringLiteral("your photo album")),
                QStringLiteral("Give yourself the right to write in it (or run Tresko from a folder you can write in)")};
    if (info.exists() && !allowed(file, W_OK))
        return {QStringLiteral("%1 %2 is read-only.").arg(name.left(1).toUpper() + name.mid(1), shown), QStringLiteral("Allow writing to it")};
    if (!info.exists())
        return {QStringLiteral("Your photo album file %1 is missing.").arg(shown),
                QStringLiteral("Put it back, or restore it from a backup,")};
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        return {QStringLiteral("Your photo album file %1 is damaged.").arg(shown), QStringLiteral("Restore it from a backup")};
    if (systemError != 0)
        return {QStringLiteral("The disk that holds %1 %2 could not be used: %3.")
                    .arg(name, shown, QString::fromLocal8Bit(std::strerror(systemError))),
                QStringLiteral("Make sure the disk is there and working")};
    return {};  // nothing the user can see or do: each caller says what it could not do
}

}  // namespace

QString startFaultText(const ProgramFolder& folder, const QString& file, const QString& technical, int sqliteCode,
                       int systemError) {
    Advice advice = whatIsWrong(folder, file, sqliteCode, systemError);
    if (advice.problem.isEmpty()) advice.problem = QStringLiteral("Your photo album file %1 could not be opened.").arg(QDir::toNativeSeparators(file));
    return QStringLiteral("%1\n\nTechnical reason: %2\n\nTresko Could Not Continue!")
        .arg(said(advice, QStringLiteral("start Tresko again")), technical);
}

QString startFaultText(const ProgramFolder& folder, const QString& file, const db::DbError& error) {
    return startFaultText(folder, file, error.message(), error.code(), error.systemError());
}

QString exitFaultText(const ProgramFolder& folder, const db::DbError& error, ExitProgress reached) {
    // The album was rewritten: it is no longer as it was, and the backup it came from is the
    // whole copy. The next start checks the album, as no clean exit vouches for it.
    if (reached == ExitProgress::AlbumReplaced)
        return QStringLiteral("Your photo album was compacted, but the compacted album then failed its check: it may be damaged.\n"
                              "The new backup it was compacted from was checked before and is whole (%1).\n"
                              "Start Tresko again: it checks the album and, when it finds it damaged, offers to restore it "
                              "from that backup.\n\nTechnical reason: %2")
            .arg(QDir::toNativeSeparators(folder.backupDatabase()), error.message());
    const bool backupWritten = reached == ExitProgress::BackupReplaced;
    const QString notDone = backupWritten
                                ? QStringLiteral("A new backup of your photo album was made, but the album itself was not compacted.")
                                : QStringLiteral("Your photo album was not compacted, and no new backup of it was made.");
    // A backup that cannot be written is told as such; anything else is the album's.
    const QString backup = folder.backupDatabase();
    const bool locked = lockedOut(error.code());
    const bool backupsFault = !backupWritten && !locked &&
                              (!unopenableFolder(backup).isEmpty() || !QFileInfo(folder.backupFolder()).isDir() ||
                               !allowed(folder.backupFolder(), W_OK | X_OK) || (QFileInfo::exists(backup) && !allowed(backup, W_OK)));
    // The exit needs the album to itself: a program that merely has it open, idle, stops it
    // as surely as one in the middle of a change, and holds no lock the user could picture.
    Advice advice = locked ? Advice{QStringLiteral("Another program has your photo album (%1) open.")
                                        .arg(QDir::toNativeSeparators(folder.albumDatabase())),
                                    kCloseTheOtherProgram}
                           : whatIsWrong(folder, backupsFault ? backup : folder.albumDatabase(), error.code(), error.systemError());
    if (advice.problem.isEmpty()) advice.problem = QStringLiteral("Tresko tries again the next time it ends.");
    return QStringLiteral("%1\n%2\n\nTechnical reason: %3\n\nYour photo album was left as it was.")
        .arg(notDone, said(advice, QStringLiteral("Tresko compacts and backs it up the next time it ends")), error.message());
}

}  // namespace tresko
