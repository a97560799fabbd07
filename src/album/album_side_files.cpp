#include "album/album_side_files.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include "platform/logging.h"

namespace tresko {

namespace {

// The bytes SQLite locks on Unix: in the album file, from its pending byte over its shared
// range; in the -shm, the byte every connection that uses it holds a read lock on.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kAlbumLockBytes = 2 + 510;
constexpr off_t kShmInUseByte = 128;

// A write lock on the range of an open file, given back when the file is closed.
bool lockAlone(int fd, off_t start, off_t length) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return ::fcntl(fd, F_SETLK, &lock) == 0;
}

// A file opened for writing, closed (and its locks given back) when the object goes.
class LockableFile {
public:
    explicit LockableFile(const QString& path) : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC)) {}
    ~LockableFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    LockableFile(const LockableFile&) = delete;
    LockableFile& operator=(const LockableFile&) = delete;
    bool lockAlone(off_t start, off_t length) const { return fd_ >= 0 && tresko::lockAlone(fd_, start, length); }

private:
    int fd_;
};

}  // namespace

AlbumSideFiles::AlbumSideFiles(const QString& album)
    : album_(album),
      hadWal_(QFileInfo::exists(album + QStringLiteral("-wal"))),
      hadShm_(QFileInfo::exists(album + QStringLiteral("-shm"))) {}

void AlbumSideFiles::removeMade() const {
    const QString wal = album_ + QStringLiteral("-wal");
    const QString shm = album_ + QStringLiteral("-shm");
    const bool madeWal = !hadWal_ && QFileInfo::exists(wal) && QFileInfo(wal).size() == 0;
    const bool madeShm = !hadShm_ && QFileInfo::exists(shm);
    if (!madeWal && !madeShm) return;
    const LockableFile albumFile(album_);
    const LockableFile shmFile(shm);
    if (!albumFile.lockAlone(kPendingByte, kAlbumLockBytes) || (madeShm && !shmFile.lockAlone(kShmInUseByte, 1))) {
        qCInfo(logAlbum) << "another program has" << album_ << "open; the files SQLite keeps beside it stay";
        return;
    }
    if (madeWal && !QFile::remove(wal)) qCWarning(logAlbum) << "could not remove" << wal;
    if (madeShm && !QFile::remove(shm)) qCWarning(logAlbum) << "could not remove" << shm;
}

}  // namespace tresko
