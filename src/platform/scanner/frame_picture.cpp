/*
 * Turns the bytes a SANE device sends into a QImage. addFrame checks a frame's parameters, then
 * either builds the whole picture from one gray or RGB frame or writes a single red, green or blue
 * frame into its channel of an RGB888 picture kept by the caller between calls, so the three
 * passes must come with the same size. frameSizeProblem is asked before any buffer is taken.
 * directPicture hands out a large-page buffer that the caller fills itself.
 */
#include "platform/scanner/frame_picture.h"

#include "platform/imaging/pixel_limit.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace tresko::scanner {
namespace {

// Sample `index` of a line as 0..255 for a depth of 1, 8 or 16 bits.
uchar sample(const uchar* line, int index, int depth) {
    // addFrame lets only depths 1, 8 and 16 through, so the default case is the 1-bit one: sample
    // 10 is byte 1, bit 5, counted from the most significant bit.
    switch (depth) {
    case 8: return line[index];
    case 16: {
        // SANE sends 16-bit samples in the host's byte order.
        quint16 value;
        std::memcpy(&value, line + 2 * index, sizeof value);
        // Keeps the high byte: 0xABCD becomes 0xAB.
        return uchar(value >> 8);
    }
    default: return (line[index / 8] >> (7 - index % 8)) & 1 ? 255 : 0;
    }
}

int channelOf(SANE_Frame format) {
    switch (format) {
    case SANE_FRAME_RED: return 0;
    case SANE_FRAME_GREEN: return 1;
    case SANE_FRAME_BLUE: return 2;
    // -1 stands for gray, RGB or any other format; addFrame uses it to tell whole-picture frames
    // from single-channel ones.
    default: return -1;
    }
}

}  // namespace

QString addFrame(QImage& picture, const SANE_Parameters& parameters, const QByteArray& bytes) {
    const int depth = parameters.depth;
    const int width = parameters.pixels_per_line;
    const int bytesPerLine = parameters.bytes_per_line;
    const int samplesPerPixel = parameters.format == SANE_FRAME_RGB ? 3 : 1;
    const int channel = channelOf(parameters.format);
    // The shortest line that can hold the samples is their bits rounded up to whole bytes: 10
    // lineart pixels need (10 + 7) / 8 = 2 bytes, and 10 RGB pixels of 16 bits need 60.
    if ((depth != 1 && depth != 8 && depth != 16) || width <= 0 ||
        (parameters.format != SANE_FRAME_GRAY && parameters.format != SANE_FRAME_RGB && channel < 0) ||
        bytesPerLine < (qint64(width) * samplesPerPixel * depth + 7) / 8) {
        return QStringLiteral("The scanner sent a kind of picture this program cannot read (format %1, %2 bits, "
                  "%3 pixels in %4 bytes a line).")
            .arg(parameters.format).arg(depth).arg(width).arg(bytesPerLine);
    }
    // A scan that ended early keeps the lines that arrived whole.
    const int arrived = int(bytes.size() / bytesPerLine);
    // Negative lines means the count is unknown. Division drops a partial last line: 1000 bytes at
    // 300 a line give 3 lines.
    const int lines = parameters.lines >= 0 ? std::min(parameters.lines, arrived) : arrived;
    if (lines <= 0) return QStringLiteral("The scanner sent no picture.");

    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    if (channel < 0) {
        const bool gray = parameters.format == SANE_FRAME_GRAY;
        picture = QImage(width, lines, gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        // Lineart marks black with a set bit; everywhere else a larger sample is brighter.
        const uchar flip = gray && depth == 1 ? 255 : 0;
        const int samples = width * samplesPerPixel;
        for (int y = 0; y < lines; ++y) {
            const uchar* line = data + qint64(y) * bytesPerLine;
            uchar* out = picture.scanLine(y);
            // Copied line by line because QImage may pad each scan line past the sample bytes.
            if (depth == 8) {
                std::memcpy(out, line, samples);
                continue;
            }
            for (int i = 0; i < samples; ++i) out[i] = sample(line, i, depth) ^ flip;
        }
        return {};
    }

    // A null picture, or a gray one, starts over in black, so channels whose frames have not come
    // yet stay 0.
    if (picture.format() != QImage::Format_RGB888) {
        picture = QImage(width, lines, QImage::Format_RGB888);
        picture.fill(Qt::black);
    } else if (picture.width() != width || picture.height() != lines) {
        return QStringLiteral("The scanner's colour frames differ in size (%1 x %2, then %3 x %4 pixels).")
            .arg(picture.width()).arg(picture.height()).arg(width).arg(lines);
    }
    for (int y = 0; y < lines; ++y) {
        const uchar* line = data + qint64(y) * bytesPerLine;
        // Starting at the channel and stepping by 3 puts a green frame's samples in bytes 1, 4, 7
        // and so on.
        uchar* out = picture.scanLine(y) + channel;
        for (int x = 0; x < width; ++x) out[3 * x] = sample(line, x, depth);
    }
    return {};
}

QString frameSizeProblem(const SANE_Parameters& parameters, qint64 lines) {
    const qint64 width = parameters.pixels_per_line;
    // Both sides are clamped to 1..INT_MAX before they become a QSize, and the byte count is
    // multiplied in 64 bits.
    if (withinPixelLimit(QSize(int(std::clamp<qint64>(width, 1, INT_MAX)), int(std::clamp<qint64>(lines, 1, INT_MAX)))) &&
        withinByteLimit(qint64(parameters.bytes_per_line) * lines))
        return {};
    return QStringLiteral("The scanner's picture is too large to hold: %1 x %2 pixels, more than the %3 MB a picture "
                          "may take.")
        .arg(width)
        .arg(lines)
        .arg(QImageReader::allocationLimit());
}

QImage directPicture(const SANE_Parameters& parameters) {
    const bool gray = parameters.format == SANE_FRAME_GRAY;
    if ((!gray && parameters.format != SANE_FRAME_RGB) || parameters.depth != 8 || parameters.lines <= 0 ||
        parameters.pixels_per_line <= 0 || !parameters.last_frame ||
        parameters.bytes_per_line != parameters.pixels_per_line * (gray ? 1 : 3))
        return {};
    // Rounds each line up to a multiple of four bytes: 1001 becomes 1004.
    const qsizetype stride = (qsizetype(parameters.bytes_per_line) + 3) & ~qsizetype(3);
    const qsizetype bytes = stride * parameters.lines;
    // Tens of megabytes filled once, as fast as the device sends them: in large pages the
    // kernel maps them with a few faults rather than thousands.
    constexpr qsizetype kLargePage = qsizetype(2) << 20;
    // aligned_alloc needs a size that is a multiple of the alignment: 5 MB becomes 6 MB.
    const qsizetype rounded = (bytes + kLargePage - 1) & ~(kLargePage - 1);
    void* memory = std::aligned_alloc(kLargePage, rounded);
    if (!memory) return {};
    ::madvise(memory, rounded, MADV_HUGEPAGE);  // only a hint: small pages work as well, more slowly
    // The picture owns the memory: the cleanup function frees it when the last copy of the picture
    // goes.
    return QImage(static_cast<uchar*>(memory), parameters.pixels_per_line, parameters.lines, stride,
                  gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888, [](void* data) { std::free(data); }, memory);
}

}  // namespace tresko::scanner
