/*
 * Streams a wave file's samples with pread() on a POSIX descriptor. open() first checks the file
 * with readWaveLayout() and then opens the descriptor. read() works out how many whole frames are
 * left, fills them with positioned reads at dataStart plus next_, and records an error_ that ends
 * the stream. pread() takes its offset on each call, so seek() only sets next_ and no file
 * position is shared.
 */
#include "platform/multimedia/wave_stream.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace tresko {

std::unique_ptr<WaveStream> WaveStream::open(const QString& path, QString* error) {
    const auto layout = readWaveLayout(path, error);
    if (!layout) return nullptr;
    // O_CLOEXEC keeps the descriptor out of processes started later.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        *error = QStringLiteral("%1 could not be opened: %2").arg(QFileInfo(path).fileName(), QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    return std::unique_ptr<WaveStream>(new WaveStream(path, descriptor, *layout));
}

WaveStream::WaveStream(const QString& path, int descriptor, const WaveLayout& layout)
    : name_(QFileInfo(path).fileName()), descriptor_(descriptor), layout_(layout) {}

WaveStream::~WaveStream() {
    ::close(descriptor_);
}

QByteArray WaveStream::read(qint64 maxBytes) {
    const int frame = layout_.format.bytesPerFrame();
    // For example, with 4-byte frames and maxBytes 1023, a stream with 100 bytes left reads
    // min(100, 1020) = 100; at or past the end it reads 0.
    const qint64 wanted = std::clamp(layout_.dataBytes - next_, qint64(0), maxBytes - maxBytes % frame);
    QByteArray piece(wanted, Qt::Uninitialized);
    qint64 got = 0;
    while (got < wanted) {
        const ssize_t n = ::pread(descriptor_, piece.data() + got, size_t(wanted - got), layout_.dataStart + next_ + got);
        // A read interrupted by a signal is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A file cut short while it plays, or a disk that fails: what was read plays.
            error_ = n < 0 ? QStringLiteral("%1 could not be read: %2").arg(name_, QString::fromLocal8Bit(std::strerror(errno)))
                           : QStringLiteral("%1 ended before its sound did.").arg(name_);
            break;
        }
        got += n;
    }
    // Drops a partial frame left by a short read.
    piece.truncate(got - got % frame);
    next_ += piece.size();
    return piece;
}

}  // namespace tresko
