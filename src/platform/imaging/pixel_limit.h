// The largest picture the program will decode: the allocation limit Qt's own readers
// apply, so that a file whose header claims a huge size is refused before any memory
// is taken for it.
#pragma once

#include <QImageReader>
#include <QSize>

namespace tresko {

// Whether this many bytes of picture data stay within the limit of
// QImageReader::allocationLimit() (in megabytes; 0 means no limit).
inline bool withinByteLimit(qint64 bytes) {
    const qint64 limitMb = QImageReader::allocationLimit();
    return limitMb == 0 || (bytes >> 20) <= limitMb;
}

// Whether a picture of this size, held at 32 bits a pixel, stays within the limit.
inline bool withinPixelLimit(QSize size) {
    if (size.width() <= 0 || size.height() <= 0) return false;
    return withinByteLimit(static_cast<qint64>(size.width()) * size.height() * 4);
}

}  // namespace tresko
