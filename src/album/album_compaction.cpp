#include "album/album_compaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <future>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/statement.h"
#include "album/writable_album.h"

namespace tresko {

namespace {

QString lastError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A file descriptor closed when it goes out of scope.
class OpenFile {
public:
    OpenFile(const QString& path, int flags) : fd_(::open(QFile::encodeName(path).constData(), flags, 0644)) {
        if (fd_ < 0) throw db::DbError(QStringLiteral("Could not open %1: %2").arg(path, lastError()));
    }
    ~OpenFile() { ::close(fd_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

void syncOpenFile(const OpenFile& file, const QString& path) {
    if (::fsync(file.fd()) != 0) throw db::DbError(QStringLiteral("Could not write %1 to disk: %2").arg(path, lastError()));
}

}  // namespace

void syncFile(const QString& path) {
    syncOpenFile(OpenFile(path, O_RDONLY), path);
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

QString checkAlbumFile(const QString& path, bool full) {
    try {
        if (!QFileInfo::exists(path)) return QStringLiteral("%1 does not exist").arg(path);
        db::Connection connection;
        connection.open(path, db::Connection::Mode::ReadWrite);
        db::Statement check(connection, full ? QStringLiteral("PRAGMA integrity_check") : QStringLiteral("PRAGMA quick_check"));
        QStringList problems;
        while (check.step()) {
            const QString line = check.column(0).toString();
            if (line != QLatin1String("ok")) problems << line;
        }
        if (!connection.scalar(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'PhotoAlbum'")).toInt())
            problems << QStringLiteral("it holds no photo album");
        return problems.join(u'\n');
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
    source.execute(QStringLiteral("VACUUM INTO ?"), {temp});
    if (fault) fault(CompactionStep::Sync, target);
    syncFile(temp);
    return temp;
}

// A byte-for-byte copy of an already compacted source in the target's temporary file,
// synced to disk: the same file a second VACUUM INTO would write, at the cost of a copy.
QString writePlainCopy(const QString& source, const QString& target, const CompactionFault& fault) {
    const QString temp = compactionTempPath(target);
    removeQuietly(temp);
    if (fault) fault(CompactionStep::Write, target);
    const OpenFile from(source, O_RDONLY);
    struct stat status {};
    if (::fstat(from.fd(), &status) != 0) throw db::DbError(QStringLiteral("Could not open %1: %2").arg(source, lastError()));
    const OpenFile to(temp, O_WRONLY | O_CREAT | O_EXCL);
    for (off_t copied = 0; copied < status.st_size;) {
        const ssize_t sent = ::sendfile(to.fd(), from.fd(), &copied, size_t(status.st_size - copied));
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0) throw db::DbError(QStringLiteral("Could not write %1: %2").arg(temp, lastError()));
        if (sent == 0) throw db::DbError(QStringLiteral("Could not write %1: %2 ended early").arg(temp, source));
    }
    if (fault) fault(CompactionStep::Sync, target);
    syncOpenFile(to, temp);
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
        throw db::DbError(QStringLiteral("%1 is read-only: %2").arg(target, lastError()), SQLITE_READONLY);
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
        throw db::DbError(QStringLiteral("Could not replace %1: %2").arg(target, lastError()));
    syncFolder(QFileInfo(target).absolutePath());
    if (fault) fault(CompactionStep::Replaced, target);
}

// The album held by this process alone for as long as the object lives: no other program
// has it open in WAL mode or inside a transaction, and none can start one, so replacing the
// file loses nothing another program wrote or is writing. Throws DbError (SQLITE_BUSY) when
// another program holds it, and SQLITE_READONLY when it may not be written.
class HeldAlbum {
public:
    explicit HeldAlbum(const QString& path) {
        connection_.open(path, db::Connection::Mode::ReadWrite);
        requireWritable(connection_);
        connection_.execute(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        // Kept after the commit in this locking mode, until the connection closes.
        connection_.execute(QStringLiteral("BEGIN EXCLUSIVE"));
        connection_.execute(QStringLiteral("COMMIT"));
    }
    db::Connection& connection() { return connection_; }

private:
    db::Connection connection_;
};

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

void compactAlbumAndBack(const QString& album, const QString& backup, const std::function<void()>& backupWritten,
                         const CompactionFault& fault) {
    try {
        HeldAlbum held(album);
        const QString backupTemp = writeCompactedCopy(held.connection(), backup, fault);
        // The backup's check reads the compacted file while the working copy is copied from
        // it: neither writes it, and the copy is checked on its own before it is used.
        std::future<void> backupChecked =
            std::async(std::launch::async, [&] { checkCompactedCopy(backupTemp, backup, fault); });
        QString albumTemp;
        std::exception_ptr copyFailed;
        try {
            albumTemp = writePlainCopy(backupTemp, album, fault);
        } catch (...) {
            copyFailed = std::current_exception();
        }
        backupChecked.get();
        if (copyFailed) std::rethrow_exception(copyFailed);
        replaceWithCompactedCopy(backupTemp, backup, fault);
        if (backupWritten) backupWritten();
        checkCompactedCopy(albumTemp, album, fault);
        replaceWithCompactedCopy(albumTemp, album, fault);
    } catch (...) {
        removeQuietly(compactionTempPath(backup));
        removeQuietly(compactionTempPath(album));
        throw;
    }
}

}  // namespace tresko
