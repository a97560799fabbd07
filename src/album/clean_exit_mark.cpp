#include "album/clean_exit_mark.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <sys/stat.h>

#include "album/album_compaction.h"
#include "platform/db/db_error.h"
#include "platform/logging.h"

namespace tresko {

namespace {

QString writingPath(const QString& mark) {
    return mark + QStringLiteral(".writing");
}

// What any change to the file alters: which file it is, its size and its times (the
// change time moves with every write and cannot be set back by hand).
QByteArray fileState(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return QByteArrayLiteral("none");
    QByteArray state;
    for (const long long value : {(long long)status.st_dev, (long long)status.st_ino, (long long)status.st_size,
                                  (long long)status.st_mtim.tv_sec, (long long)status.st_mtim.tv_nsec,
                                  (long long)status.st_ctim.tv_sec, (long long)status.st_ctim.tv_nsec})
        state += QByteArray::number(value) + ' ';
    return state;
}

QByteArray albumState(const QString& album) {
    return "album " + fileState(album) + "\nwal " + fileState(album + QStringLiteral("-wal")) + '\n';
}

}  // namespace

QString cleanExitMarkPath(const QString& album) {
    return album + QStringLiteral(".clean-exit");
}

void writeCleanExitMark(const QString& album) {
    const QString mark = cleanExitMarkPath(album);
    const QString temp = writingPath(mark);
    const QByteArray state = albumState(album);
    QFile file(temp);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(state) == state.size();
    file.close();
    try {
        if (written) syncFile(temp);
    } catch (const db::DbError&) {
        written = false;  // an unsynced mark could outlive a crash that lost the album's last writes
    }
    if (written && std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(mark).constData()) == 0) {
        syncFolder(QFileInfo(mark).absolutePath());
        return;
    }
    // Silence is right: without a mark the next start checks the whole album, as after a crash.
    QFile::remove(temp);
}

bool cleanExitMarkVouches(const QString& album) {
    QFile file(cleanExitMarkPath(album));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray recorded = file.readAll();
    return !recorded.isEmpty() && recorded == albumState(album);
}

void forgetCleanExitMark(const QString& album) {
    const QString mark = cleanExitMarkPath(album);
    // An exit killed while writing its mark did not finish: what it left vouches for nothing.
    QFile::remove(writingPath(mark));
    if (!QFileInfo::exists(mark)) return;
    // One left in place vouches for nothing once the album is written, since every write
    // moves the album's change time; it is only looked at again.
    if (!QFile::remove(mark)) {
        qCWarning(logAlbum) << "the mark of the last clean exit could not be removed:" << mark;
        return;
    }
    syncFolder(QFileInfo(mark).absolutePath());
}

}  // namespace tresko
