#include "album/album_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/db/db_error.h"
#include "platform/file_operations.h"
#include "platform/program_folder.h"
#include "album/album_data.h"
#include "album/album_queries.h"
#include "album/clean_exit_mark.h"
#include "album/pending_files.h"
#include "album/photo_import.h"
#include "album/start_faults.h"
#include "album/writable_album.h"

namespace tresko {

namespace {

const QString kExitCaption = QStringLiteral("Compact & Backup Database, Please Wait");

// Opens the album to work in, finding now what the user's first save would: a file that may
// not be written, or one another program holds (an album in WAL mode can be read meanwhile,
// so only a write lock, taken and given back at once, finds it).
void openForWork(db::Connection& album, const QString& path) {
    album.open(path, db::Connection::Mode::ReadWrite);
    requireWritable(album);
    album.execute(QStringLiteral("BEGIN IMMEDIATE"));
    album.execute(QStringLiteral("ROLLBACK"));
    album.scalar(QStringLiteral("PRAGMA journal_mode=WAL"));
    album.execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

}  // namespace

bool AlbumStore::start(const Ask& ask) {
    if (const QString reason = makeFoldersReason(folder_.backupFolder()); !reason.isEmpty()) {
        ask(Message{QStringLiteral("Tresko"), startFaultText(folder_, folder_.backupFolder(), reason), MessageIcon::Critical,
                    MessageButtons::Ok});
        return false;
    }
    // The mark goes before anything can write to the album, so a session that ends without
    // an exit leaves none and the next start checks the whole file.
    const bool untouchedSinceCleanExit = takeCleanExitMark(folder_.albumDatabase());
    // An exit that was cut short may have left its half-written copies behind.
    removeCompactionLeftovers(folder_.albumDatabase());
    removeCompactionLeftovers(folder_.backupDatabase());

    if (!openAlbum(ask, untouchedSinceCleanExit)) return false;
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
        // Then the half-made files nothing records: only a session that ended without its
        // exit can leave them, so the large photo folders are read for them only then.
        if (!untouchedSinceCleanExit) removeHalfMadeLeftovers(folder_, pendingTemps(data_.AlbumDB, folder_));
    } catch (const db::DbError& error) {
        data_.AlbumDB.close();
        ask(Message{QStringLiteral("Tresko"), startFaultText(folder_, folder_.albumDatabase(), error.message(), error.code()),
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
                ask(Message{QStringLiteral("Database Not Found"), startFaultText(folder_, album, error.message(), error.code()),
                            MessageIcon::Critical, MessageButtons::Ok});
                return false;
            }
        }
        if (problems.isEmpty()) {
            try {
                openForWork(data_.AlbumDB, album);
            } catch (const db::DbError& error) {
                data_.AlbumDB.close();
                ask(Message{QStringLiteral("Database Not Found"), startFaultText(folder_, album, error.message(), error.code()),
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
        compactAlbum(backup, album, compactionFault_);
        openForWork(data_.AlbumDB, album);
    } catch (const db::DbError& error) {
        data_.AlbumDB.close();
        ask(Message{QStringLiteral("Database Not Found"),
                    QStringLiteral("The backup database could not be restored.\n") + startFaultText(folder_, album, error.message(), error.code()),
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
                        startFaultText(folder_, folder_.albumDatabase(), error.message(), error.code()),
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
            [&] {
                if (hadBackup) progress.setValue(50);
                progress.setValue(75);
            },
            compactionFault_);
        // Last, once both files are in place: it vouches for the album the next start opens.
        writeCleanExitMark(album);
        progress.setValue(100);
        done = true;
    } catch (const db::DbError& error) {
        ask(Message{QStringLiteral("Compact & Backup Database"), QStringLiteral("The album could not be compacted and backed up:\n%1\n\n"
                                   "Your photo album was left as it was.")
                        .arg(error.message()), MessageIcon::Warning, MessageButtons::Ok});
    } catch (const std::exception& error) {
        ask(Message{QStringLiteral("Compact & Backup Database"), QStringLiteral("The album could not be compacted and backed up:\n%1\n\n"
                                   "Your photo album was left as it was.")
                        .arg(QString::fromLocal8Bit(error.what())), MessageIcon::Warning, MessageButtons::Ok});
    }
    data_.AlbumDB.close();
    data_.HelpDB.close();
    progress.finish();
    return done;
}

}  // namespace tresko
