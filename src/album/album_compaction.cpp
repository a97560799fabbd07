#include "album/album_compaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <exception>
#include <future>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/statement.h"

namespace tresko {

namespace {

void syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) throw db::DbError(QStringLiteral("Could not open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0) throw db::DbError(QStringLiteral("Could not write %1 to disk: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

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
        return error.message();
    }
}

namespace {

// VACUUM INTO the target's temporary file, synced to disk.
QString writeCompactedCopy(const QString& source, const QString& target, const CompactionFault& fault) {
    const QString temp = compactionTempPath(target);
    removeQuietly(temp);
    if (fault) fault(CompactionStep::Write, target);
    {
        db::Connection connection;
        connection.open(source, db::Connection::Mode::ReadWrite);
        connection.execute(QStringLiteral("VACUUM INTO ?"), {temp});
    }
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
        throw db::DbError(QStringLiteral("Could not replace %1: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno))));
    syncFolder(QFileInfo(target).absolutePath());
}

}  // namespace

void compactAlbum(const QString& source, const QString& target, const CompactionFault& fault) {
    try {
        const QString temp = writeCompactedCopy(source, target, fault);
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
        const QString backupTemp = writeCompactedCopy(album, backup, fault);
        // The backup's check reads the copy while the working copy is compacted from it:
        // neither writes it, and the check no longer adds to the exit's time.
        std::future<void> backupChecked =
            std::async(std::launch::async, [&] { checkCompactedCopy(backupTemp, backup, fault); });
        QString albumTemp;
        std::exception_ptr compactionFailed;
        try {
            albumTemp = writeCompactedCopy(backupTemp, album, fault);
        } catch (...) {
            compactionFailed = std::current_exception();
        }
        backupChecked.get();
        if (compactionFailed) std::rethrow_exception(compactionFailed);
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
