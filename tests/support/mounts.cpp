/*
 * Wraps Linux mount calls for tests. smallDisk mounts a size-limited tmpfs, and readOnlyView
 * bind-mounts a path onto itself and then remounts that bind read-only; each records either where
 * it mounted or the errno text of the failure. A Mount unmounts lazily (MNT_DETACH) when
 * destroyed, and moving one clears the source's path so only one object unmounts. fillDisk writes
 * one file until the disk refuses more, then gives back the asked room.
 */
#include "support/mounts.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tresko::test {

Mount Mount::smallDisk(const QString& at, qint64 bytes) {
    Mount disk;
    const QByteArray options = "size=" + QByteArray::number(bytes);
    // tmpfs takes its limit in bytes through the size= option, so 65536 bytes gives "size=65536".
    if (::mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", 0, options.constData()) == 0) disk.at_ = at;
    else disk.problem_ = QStringLiteral("no tmpfs could be mounted: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return disk;
}

Mount Mount::readOnlyView(const QString& path) {
    Mount view;
    const QByteArray name = QFile::encodeName(path);
    if (::mount(name.constData(), name.constData(), nullptr, MS_BIND, nullptr) != 0) {
        view.problem_ = QStringLiteral("no bind mount could be made: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return view;
    }
    // at_ is set before the remount so the bind is undone on destruction even when it stays
    // writable; mounted() is still false then because problem_ is set.
    view.at_ = path;
    if (::mount(nullptr, name.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        view.problem_ = QStringLiteral("the bind mount could not be made read-only: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return view;
}

Mount::Mount(Mount&& other) noexcept : at_(std::move(other.at_)), problem_(std::move(other.problem_)) {
    other.at_.clear();
}

Mount::~Mount() {
    if (!at_.isEmpty()) ::umount2(QFile::encodeName(at_).constData(), MNT_DETACH);
}

void fillDisk(const QString& folder, qint64 room) {
    const int fd = ::open(QFile::encodeName(QDir(folder).filePath(QStringLiteral("filler"))).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    const QByteArray block(4096, 'f');
    // Writes whole blocks until a write returns 0 or fails, as it does once the disk is full.
    while (::write(fd, block.constData(), block.size()) > 0) {
    }
    // The last few bytes that fit in no whole block.
    while (::write(fd, block.constData(), 1) > 0) {
    }
    if (room > 0) {
        // With room 1000 and 50000 bytes written, the file is cut to 49000 bytes, freeing 1000;
        // max keeps the length from going negative when room exceeds the file.
        const off_t filled = ::lseek(fd, 0, SEEK_END);
        if (::ftruncate(fd, std::max<off_t>(0, filled - room)) != 0) std::perror("the room on the filled disk");
    }
    ::close(fd);
}

}  // namespace tresko::test
