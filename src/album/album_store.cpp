#include "album/album_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

#include "platform/db/db_error.h"
#include "platform/file_operations.h"
#include "platform/program_folder.h"
#include "album/album_data.h"
#include "album/album_side_files.h"
#include "album/album_queries.h"
#include "album/clean_exit_mark.h"
#include "album/pending_files.h"
#include "album/photo_import.h"
#include "album/photo_paths.h"
#include "album/sound_store.h"
#include "album/start_faults.h"
#include "album/writable_album.h"

namespace tresko {

namespace {

const QString kExitCaption = QStringLiteral("Compact & Backup Database, Please Wait");

// Opens the album, finding now what the user's first save would: a file that may not be
// written, or one another program holds (an album in WAL mode can be read meanwhile, so
// only a write lock, taken and given back at once, finds it). Writes nothing.
void openAndProbe(db::Connection& album, const QString& path) {
    album.open(path, db::Connection::Mode::ReadWrite);
    requireWritable(album);
    album.execute(QStringLiteral("BEGIN IMMEDIATE"));
    album.execute(QStringLiteral("ROLLBACK"));
}

// The probed album made ready to work in.
void startWork(db::Connection& album) {
    album.scalar(QStringLiteral("PRAGMA journal_mode=WAL"));
    album.execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

// Why the album file, there or not, cannot be opened and written as the user the program
// runs as, found from the file system without opening it (an open of an album in WAL mode
// makes files beside it); nothing when nothing stands in the way.
std::optional<db::DbError> whyNotOpenable(const QString& album) {
    const auto refused = [&](const QString& what) {
        const int error = errno;
        return db::DbError(QStringLiteral("Could not open %1 %2: %3").arg(album, what, QString::fromLocal8Bit(std::strerror(error))),
                           error == EROFS ? SQLITE_READONLY : SQLITE_CANTOPEN, error);
    };
    const auto denied = [](const QString& path, int mode) {
        return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) != 0;
    };
    const QString folder = QFileInfo(album).absolutePath();
    // A folder that is not there is the restore's to make.
    if (denied(folder, X_OK)) return errno == ENOENT ? std::nullopt : std::optional(refused(QStringLiteral("in its folder")));
    if (!QFileInfo::exists(album)) return std::nullopt;
    if (denied(album, R_OK)) return refused(QStringLiteral("to read it"));
    if (denied(folder, W_OK)) return refused(QStringLiteral("beside the files its folder must take"));
    if (denied(album, W_OK)) return refused(QStringLiteral("to write it"));
    return std::nullopt;
}

}  // namespace

bool AlbumStore::start(const Ask& ask) {
    const QString album = folder_.albumDatabase();
    if (const QString reason = makeFoldersReason(folder_.backupFolder()); !reason.isEmpty()) {
        ask(Message{QStringLiteral("Tresko"), startFaultText(folder_, folder_.backupFolder(), reason), MessageIcon::Critical,
                    MessageButtons::Ok});
        return false;
    }
    // A start that is refused leaves the album's folder as it found it: what can be known
    // without opening the album is asked first, and what the opening made beside it goes.
    if (const std::optional<db::DbError> refused = whyNotOpenable(album)) {
        ask(Message{QStringLiteral("Database Not Found"), startFaultText(folder_, album, *refused), MessageIcon::Critical,
                    MessageButtons::Ok});
        return false;
    }
    const AlbumSideFiles sideFiles(album);
    const bool untouchedSinceCleanExit = cleanExitMarkVouches(album);
    if (!openAlbum(ask, untouchedSinceCleanExit)) {
        // Closed first: the side files' locks cannot see a connection of this process, and
        // their check would let this process remove what its own connection still uses.
        data_.AlbumDB.close();
        sideFiles.removeMade();
        return false;
    }
    // An exit or a restore that was cut short may have left its half-written copies behind.
    removeCompactionLeftovers(album);
    removeCompactionLeftovers(folder_.backupDatabase());
    if (!finishUnfinishedWrites(ask, untouchedSinceCleanExit)) return false;

    const QString help = folder_.helpDatabase();
    try {
        if (!QFileInfo::exists(help)) throw db::DbError(QStringLiteral("%1 is missing").arg(help));
        data_.HelpDB.open(help, db::Connection::Mode::ReadWrite);
        data_.rsHelp.open(queries::helpTexts());
    } catch (const db::DbError& error) {
        data_.AlbumDB.close();
        ask(Message{QStringLiteral("Tresko"), QStringLiteral("The help database could not be opened:\n%1\n\nTresko Could Not Continue!")
                        .arg(error.message()), MessageIcon::Critical, MessageButtons::Ok});
        return false;
    }
    return true;
}

bool AlbumStore::finishUnfinishedWrites(const Ask& ask, bool untouchedSinceCleanExit) {
    QStringList unfinished;
    try {
        // The album's record first: it renames what an update left half done, and takes away
        // the files of deleted photos and of new photos that never got their rows.
        unfinished = finishPendingFiles(data_.AlbumDB, folder_);
        // Then the half-made files nothing records and the sounds being placed: only a session
        // that ended without its exit can leave them, so the large folders are read for them
        // only then.
        if (!untouchedSinceCleanExit) {
            removeHalfMadeLeftovers(folder_, pendingTemps(data_.AlbumDB, folder_));
            unfinished << SoundStore(PhotoPaths(folder_)).finishStoppedPlacings();
        }
    } catch (const db::DbError& error) {
        data_.AlbumDB.close();
        ask(Message{QStringLiteral("Tresko"), startFaultText(folder_, folder_.albumDatabase(), error),
                    MessageIcon::Critical, MessageButtons::Ok});
        return false;
    }
    if (!unfinished.isEmpty()) {
        ask(Message{QStringLiteral("Tresko"),
                    QStringLiteral("Tresko ended without finishing a change to the album's files, and could not finish it now:\n%1\n\n"
                                   "Your photos are safe. Tresko tries again at its next start.")
                        .arg(unfinished.join(u'\n')), MessageIcon::Warning, MessageButtons::Ok});
    }
    return true;
}

bool AlbumStore::openAlbum(const Ask& ask, bool untouchedSinceCleanExit) {
    const QString album = folder_.albumDatabase();
    QString lost = QStringLiteral("Your photo album database could not be found.");
    if (QFileInfo::exists(album)) {
        QString problems;
        if (!untouchedSinceCleanExit) {
            ++albumChecks_;
            try {
                problems = checkAlbumFile(album);
            } catch (const db::DbError& error) {
                ask(Message{QStringLiteral("Database Not Found"), startFaultText(folder_, album, error),
                            MessageIcon::Critical, MessageButtons::Ok});
                return false;
            }
        }
        if (problems.isEmpty()) {
            try {
                openAndProbe(data_.AlbumDB, album);
                // Before the first write: a session that ends without its exit leaves no mark.
                forgetCleanExitMark(album);
                startWork(data_.AlbumDB);
            } catch (const db::DbError& error) {
                data_.AlbumDB.close();
                ask(Message{QStringLiteral("Database Not Found"), startFaultText(folder_, album, error),
                            MessageIcon::Critical, MessageButtons::Ok});
                return false;
            }
            return migrateOldAlbum(ask);
        }
        // Not a sound album: keep it for the user under a new name, never overwrite it.
        const QString aside = setAsideDamagedAlbum(album);
        if (aside.isEmpty()) {
            ask(Message{QStringLiteral("Database Not Found"),
                        QStringLiteral("Your photo album database is damaged, and Tresko could not move it aside to keep it "
                                       "and restore the backup.\n") +
                            startFaultText(folder_, album, problems),
                        MessageIcon::Critical, MessageButtons::Ok});
            return false;
        }
        lost = QStringLiteral("Your photo album database was damaged.\nIt has been kept as %1.\n(Technical reason: %2)")
                   .arg(QDir::toNativeSeparators(aside), problems);
    }
    const MessageAnswer answer = ask(Message{QStringLiteral("Database not found"), lost + QStringLiteral("\nWould you like to restore the backup database?"), MessageIcon::None, MessageButtons::YesNo});
    if (answer != MessageAnswer::Yes) {
        ask(Message{QStringLiteral("Database Not Found"), QStringLiteral("Tresko Could Not Continue!"), MessageIcon::Critical, MessageButtons::Ok});
        return false;
    }
    return restoreFromBackup(ask);
}

bool AlbumStore::restoreFromBackup(const Ask& ask) {
    const QString backup = folder_.backupDatabase();
    const QString album = folder_.albumDatabase();
    if (!QFileInfo::exists(backup)) {
        ask(Message{QStringLiteral("Database Not Found"),
                    QStringLiteral("Your photo album cannot be restored: there is no backup of it (%1).\n"
                                   "Put the album file %2 back and start Tresko again.\n\nTresko Could Not Continue!")
                        .arg(QDir::toNativeSeparators(backup), QDir::toNativeSeparators(album)),
                    MessageIcon::Critical, MessageButtons::Ok});
        return false;
    }
    try {
        const QString problems = checkAlbumFile(backup);
        if (!problems.isEmpty())
            throw db::DbError(QStringLiteral("The backup database %1 cannot be read:\n%2").arg(backup, problems));
        if (const QString reason = makeFoldersReason(QFileInfo(album).absolutePath()); !reason.isEmpty())
            throw db::DbError(reason);
        forgetCleanExitMark(album);
        compactAlbum(backup, album, compactionFault_);
        openAndProbe(data_.AlbumDB, album);
        startWork(data_.AlbumDB);
    } catch (const db::DbError& error) {
        data_.AlbumDB.close();
        ask(Message{QStringLiteral("Database Not Found"),
                    QStringLiteral("The backup database could not be restored.\n") + startFaultText(folder_, album, error),
                    MessageIcon::Critical, MessageButtons::Ok});
        return false;
    }
    // A backup an earlier build wrote brings back that build's album.
    return migrateOldAlbum(ask);
}

bool AlbumStore::migrateOldAlbum(const Ask& ask) {
    try {
        if (!albumNeedsMigration(data_.AlbumDB)) return true;
        // The migration rewrites the working copy: a copy of it as it was must exist first.
        if (!QFileInfo::exists(folder_.backupDatabase()))
            compactAlbum(folder_.albumDatabase(), folder_.backupDatabase(), compactionFault_);
        migrateAlbum(data_.AlbumDB, migrationFault_);
        return true;
    } catch (const db::DbError& error) {
        data_.AlbumDB.close();
        ask(Message{QStringLiteral("Tresko"),
                    QStringLiteral("Your photo album was made by an earlier version of Tresko and could not be brought up to date; "
                                   "it was left as it was.\n") +
                        startFaultText(folder_, folder_.albumDatabase(), error),
                    MessageIcon::Critical, MessageButtons::Ok});
        return false;
    }
}

QString AlbumStore::setAsideDamagedAlbum(const QString& path) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.damaged-%2").arg(path, stamp);
    for (int n = 2; QFileInfo::exists(aside); ++n) aside = QStringLiteral("%1.damaged-%2-%3").arg(path, stamp).arg(n);
    if (!QFile::rename(path, aside)) return {};
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const QString log = path + QLatin1String(suffix);
        if (QFileInfo::exists(log)) QFile::rename(log, aside + QLatin1String(suffix));
    }
    return aside;
}

bool AlbumStore::openSharedRecordsets(const Ask& ask) {
    try {
        data_.openSharedRecordsets();
        return true;
    } catch (const db::DbError& error) {
        ask(Message{QStringLiteral("Tresko"), QStringLiteral("The album could not be read:\n%1\n\nTresko Could Not Continue!").arg(error.message()), MessageIcon::Critical, MessageButtons::Ok});
        return false;
    }
}

bool AlbumStore::shutDown(ProgressReport& progress, const Ask& ask) {
    progress.setCaption(kExitCaption);
    progress.setValue(0);
    progress.showNow();
    const QString album = folder_.albumDatabase();
    const QString backup = folder_.backupDatabase();
    bool done = false;
    ExitProgress reached = ExitProgress::NothingReplaced;
    const auto tell = [&](const db::DbError& error) {
        ask(Message{QStringLiteral("Compact & Backup Database"), exitFaultText(folder_, error, reached), MessageIcon::Warning,
                    MessageButtons::Ok});
    };
    try {
        if (exitFault_) exitFault_(ExitStep::CloseAlbum);
        data_.AlbumDB.close();
        progress.setValue(25);
        const bool hadBackup = QFileInfo::exists(backup);
        if (const QString reason = makeFoldersReason(folder_.backupFolder()); !reason.isEmpty())
            throw db::DbError(QStringLiteral("The folder %1 could not be made: %2").arg(QDir::toNativeSeparators(folder_.backupFolder()), reason));
        if (exitFault_) exitFault_(ExitStep::Compact);
        compactAlbumAndBack(
            album, backup,
            [&](ExitProgress now) {
                reached = now;
                if (now != ExitProgress::BackupReplaced) return;
                if (hadBackup) progress.setValue(50);
                progress.setValue(75);
            },
            compactionFault_);
        // Last, once both files are in place: it vouches for the album the next start opens.
        writeCleanExitMark(album);
        progress.setValue(100);
        done = true;
    } catch (const db::DbError& error) {
        tell(error);
    } catch (const std::exception& error) {
        tell(db::DbError(QString::fromLocal8Bit(error.what())));
    }
    data_.AlbumDB.close();
    data_.HelpDB.close();
    progress.finish();
    return done;
}

}  // namespace tresko
