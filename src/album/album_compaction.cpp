#include "album/album_compaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>


#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/statement.h"
#include "album/writable_album.h"

namespace tresko {

namespace {

// The failed file operation with the system's reason, its error number kept for the message.
db::DbError systemFailure(const QString& what, int code = 0) {
    const int error = errno;
    return db::DbError(QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(error))), code, error);
}

// A file descriptor closed when it goes out of scope.
class OpenFile {
public:
    OpenFile(const QString& path, int flags) : fd_(::open(QFile::encodeName(path).constData(), flags, 0644)) {
        if (fd_ < 0) throw systemFailure(QStringLiteral("Could not open %1").arg(path));
    }
    ~OpenFile() { ::close(fd_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Writes the file to disk, then drops the copy of its pages the system keeps, so that what
// reads it next (a check) reads what the disk holds rather than what was handed to it.
void syncAndDropCached(const OpenFile& file, const QString& path) {
    if (::fsync(file.fd()) != 0) throw systemFailure(QStringLiteral("Could not write %1 to disk").arg(path));
    // Only advice: a file system with no cache apart from its store (tmpfs) has nothing to
    // drop, and a refusal leaves the check reading the system's copy, as before.
    ::posix_fadvise(file.fd(), 0, 0, POSIX_FADV_DONTNEED);
}

}  // namespace

void syncFile(const QString& path) {
    syncAndDropCached(OpenFile(path, O_RDONLY), path);
}

void syncFolder(const QString& folder) {
    // Best effort: the rename is already done and the file itself was synced, so a folder
    // that cannot be synced (some file systems refuse it) costs at most the rename's durability.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

namespace {

void removeQuietly(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    QFile::remove(path + QStringLiteral("-journal"));
}

}  // namespace

QString compactionTempPath(const QString& target) {
    return target + QStringLiteral(".compacting");
}

void removeCompactionLeftovers(const QString& target) {
    removeQuietly(compactionTempPath(target));
}

namespace {

// The damage PRAGMA quick_check (or integrity_check) finds in the open album; empty when sound.
QString albumProblems(db::Connection& connection, bool full) {
    db::Statement check(connection, full ? QStringLiteral("PRAGMA integrity_check") : QStringLiteral("PRAGMA quick_check"));
    QStringList problems;
    while (check.step()) {
        const QString line = check.column(0).toString();
        if (line != QLatin1String("ok")) problems << line;
    }
    if (!connection.scalar(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'PhotoAlbum'")).toInt())
        problems << QStringLiteral("it holds no photo album");
    return problems.join(u'\n');
}

}  // namespace

QString checkAlbumFile(const QString& path, bool full) {
    try {
        if (!QFileInfo::exists(path)) return QStringLiteral("%1 does not exist").arg(path);
        db::Connection connection;
        connection.open(path, db::Connection::Mode::ReadWrite);
        return albumProblems(connection, full);
    } catch (const db::DbError& error) {
        // A file that is no sound database is damaged; one that cannot be read now (locked
        // by another program, a folder that cannot be written, a full disk) is not.
        if (error.code() == SQLITE_CORRUPT || error.code() == SQLITE_NOTADB) return error.message();
        throw;
    }
}

namespace {

// VACUUM INTO the target's temporary file, synced to disk.
QString writeCompactedCopy(db::Connection& source, const QString& target, const CompactionFault& fault) {
    const QString temp = compactionTempPath(target);
    removeQuietly(temp);
    if (fault) fault(CompactionStep::Write, target);
    // SQLite names no true reason for a folder it may not write in.
    const QString folder = QFileInfo(target).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        throw systemFailure(QStringLiteral("Could not write in %1").arg(folder));
    source.execute(QStringLiteral("VACUUM INTO ?"), {temp});
    if (fault) fault(CompactionStep::Sync, target);
    syncFile(temp);
    return temp;
}

void checkCompactedCopy(const QString& temp, const QString& target, const CompactionFault& fault) {
    if (fault) fault(CompactionStep::Check, target);
    const QString problems = checkAlbumFile(temp);
    if (!problems.isEmpty())
        throw db::DbError(QStringLiteral("The compacted copy %1 is damaged: %2").arg(temp, problems));
}

void replaceWithCompactedCopy(const QString& temp, const QString& target, const CompactionFault& fault) {
    // A rename would put a file of ours, writable, where the user kept one nobody may write.
    if (QFileInfo::exists(target) && ::access(QFile::encodeName(target).constData(), W_OK) != 0)
        throw systemFailure(QStringLiteral("%1 is read-only").arg(target), SQLITE_READONLY);
    // The compacted copy must not meet a log left beside its new name.
    for (const char* suffix : {"-wal", "-journal"}) {
        const QString log = target + QLatin1String(suffix);
        if (QFileInfo(log).size() > 0)
            throw db::DbError(QStringLiteral("%1 is still in use (%2 exists)").arg(target, log));
        QFile::remove(log);
    }
    QFile::remove(target + QStringLiteral("-shm"));
    if (fault) fault(CompactionStep::Replace, target);
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0)
        throw systemFailure(QStringLiteral("Could not replace %1").arg(target));
    syncFolder(QFileInfo(target).absolutePath());
    if (fault) fault(CompactionStep::Replaced, target);
}

// How long the exit waits for a program that holds the album for a moment: a program that
// keeps it is told at once rather than after a wait the user would take for a hang.
constexpr int kExitBusyWaitMs = 250;

// The album held by this process alone for as long as the object lives: no other program
// has it open in WAL mode or inside a transaction, and none can start one, so what the exit
// writes into it loses nothing another program wrote or is writing. The album is in
// rollback mode from here on, as between sessions, so that its write-back goes through a
// rollback journal. Throws DbError (SQLITE_BUSY) when another program holds it, and
// SQLITE_READONLY when it may not be written.
class HeldAlbum {
public:
    explicit HeldAlbum(const QString& path) {
        connection_.open(path, db::Connection::Mode::ReadWrite);
        sqlite3_busy_timeout(connection_.handle(), kExitBusyWaitMs);
        requireWritable(connection_);
        connection_.execute(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        // Leaving WAL mode needs the album to itself; SQLite names the mode it stayed in.
        const QString mode = connection_.scalar(QStringLiteral("PRAGMA journal_mode=DELETE")).toString();
        if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
            throw db::DbError(QStringLiteral("%1 stays in %2 mode: database is locked").arg(path, mode), SQLITE_BUSY);
        connection_.execute(QStringLiteral("PRAGMA synchronous=FULL"));
        // Kept after the commit in this locking mode, until the connection closes.
        connection_.execute(QStringLiteral("BEGIN EXCLUSIVE"));
        connection_.execute(QStringLiteral("COMMIT"));
        file_.emplace(path, O_RDONLY);
    }
    db::Connection& connection() { return connection_; }

    // Writes the album to disk and drops the system's copy of its pages.
    void syncAndDropCached() { tresko::syncAndDropCached(*file_, connection_.path()); }

private:
    // Closed after the connection: closing any descriptor of the file gives up every lock
    // this process holds on it, the connection's included.
    std::optional<OpenFile> file_;
    db::Connection connection_;
};

// Pages copied at a time: a part of the write-back a test can stop after.
constexpr int kPagesAtOnce = 256;

// Copies the checked compacted file into the held album page by page, in one transaction
// of the album's own, then checks what the album now holds on the disk.
void writeBack(const QString& source, HeldAlbum& held, const std::function<void(ExitProgress)>& progressed,
               const CompactionFault& fault) {
    db::Connection& album = held.connection();
    const QString target = album.path();
    if (fault) fault(CompactionStep::Write, target);
    db::Connection from;
    from.open(source, db::Connection::Mode::ReadOnly);
    const QString what = QStringLiteral("Could not write the compacted album back into %1").arg(target);
    sqlite3_backup* copy = sqlite3_backup_init(album.handle(), "main", from.handle(), "main");
    if (!copy) {
        album.check(sqlite3_errcode(album.handle()), what);
        throw db::DbError(what);
    }
    int rc = SQLITE_OK;
    try {
        while ((rc = sqlite3_backup_step(copy, kPagesAtOnce)) == SQLITE_OK)
            if (fault) fault(CompactionStep::WritingBack, target);
    } catch (...) {
        sqlite3_backup_finish(copy);  // a copy that did not end rolls the album back
        throw;
    }
    const int finished = sqlite3_backup_finish(copy);
    if (rc != SQLITE_DONE) album.check(rc, what);
    album.check(finished, what);
    if (progressed) progressed(ExitProgress::AlbumReplaced);
    // Neither the pages the copy left in this connection's cache nor the system's copy of
    // the file say what reached the disk: both are dropped, and the check reads the disk.
    held.syncAndDropCached();
    if (fault) fault(CompactionStep::Check, target);
    sqlite3_db_release_memory(album.handle());
    if (const QString problems = albumProblems(album, false); !problems.isEmpty())
        throw db::DbError(QStringLiteral("The album written back from %1 failed its check: %2").arg(source, problems));
    if (fault) fault(CompactionStep::Replaced, target);
}

}  // namespace

void compactAlbum(const QString& source, const QString& target, const CompactionFault& fault) {
    try {
        db::Connection connection;
        connection.open(source, db::Connection::Mode::ReadWrite);
        const QString temp = writeCompactedCopy(connection, target, fault);
        connection.close();
        checkCompactedCopy(temp, target, fault);
        replaceWithCompactedCopy(temp, target, fault);
    } catch (...) {
        removeQuietly(compactionTempPath(target));
        throw;
    }
}

void compactAlbumAndBack(const QString& album, const QString& backup, const std::function<void(ExitProgress)>& progressed,
                         const CompactionFault& fault) {
    try {
        HeldAlbum held(album);
        const QString backupTemp = writeCompactedCopy(held.connection(), backup, fault);
        checkCompactedCopy(backupTemp, backup, fault);
        replaceWithCompactedCopy(backupTemp, backup, fault);
        if (progressed) progressed(ExitProgress::BackupReplaced);
        writeBack(backup, held, progressed, fault);
    } catch (...) {
        removeQuietly(compactionTempPath(backup));
        throw;
    }
}

}  // namespace tresko
