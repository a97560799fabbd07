/*
 * Decodes PCX pictures held whole in memory. parseHeader reads the 128-byte header and rejects
 * plane and bit mixes it does not handle; pcxSize needs only that header. readPcx checks the size
 * against the pixel limit and the file's length before allocating. It then expands each line's
 * runs into one buffer and maps its planes to 32-bit pixels.
 */
#include "platform/imaging/pcx_reader.h"

#include <array>
#include <cstdint>

#include "platform/imaging/pixel_limit.h"

namespace tresko {

namespace {

constexpr int kHeaderSize = 128;

struct PcxHeader {
    int bitsPerPixel = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    int planes = 0;
    int bytesPerLine = 0;
    std::array<QRgb, 16> egaPalette{};

    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

int word(const QByteArray& data, int at) {
    // A little-endian 16-bit value; the caller must have at least at + 2 bytes.
    return static_cast<uint8_t>(data[at]) | (static_cast<uint8_t>(data[at + 1]) << 8);
}

// The fewest bytes that can encode one line: a run gives at most 63 bytes for two.
qint64 leastLineBytes(int lineBytes) {
    const int rest = lineBytes % 63;
    // Example: 130 bytes make two full runs (4 bytes) plus 4 left over, which need one more run (2
    // bytes), giving 6. A single leftover byte may stand as itself.
    return lineBytes / 63 * 2 + (rest == 0 ? 0 : rest == 1 ? 1 : 2);
}

bool parseHeader(const QByteArray& data, PcxHeader& header) {
    // Passing the size check lets every fixed header offset below 128 be read.
    if (!looksLikePcx(data) || data.size() < kHeaderSize) return false;
    header.bitsPerPixel = static_cast<uint8_t>(data[3]);
    header.left = word(data, 4);
    header.top = word(data, 6);
    header.right = word(data, 8);
    header.bottom = word(data, 10);
    header.planes = static_cast<uint8_t>(data[65]);
    header.bytesPerLine = word(data, 66);
    for (int i = 0; i < 16; ++i) {
        const int at = 16 + 3 * i;
        header.egaPalette[i] = qRgb(static_cast<uint8_t>(data[at]), static_cast<uint8_t>(data[at + 1]),
                                    static_cast<uint8_t>(data[at + 2]));
    }
    const bool supported = (header.planes == 1 && (header.bitsPerPixel == 1 || header.bitsPerPixel == 4 ||
                                                   header.bitsPerPixel == 8)) ||
                           (header.planes == 3 && header.bitsPerPixel == 8) ||
                           (header.planes == 4 && header.bitsPerPixel == 1);
    // Bounds are inclusive, so left 0 and right 639 give a width of 640. bytesPerLine must hold
    // one plane's row: 640 pixels at 1 bit need at least 80 bytes.
    return supported && header.width() > 0 && header.height() > 0 && header.width() <= 32767 &&
           header.height() <= 32767 && header.bytesPerLine * 8 >= header.width() * header.bitsPerPixel;
}

}  // namespace

bool looksLikePcx(const QByteArray& header) {
    return header.size() >= 4 && static_cast<uint8_t>(header[0]) == 0x0A && static_cast<uint8_t>(header[1]) <= 5 &&
           static_cast<uint8_t>(header[2]) == 1;
}

QSize pcxSize(const QByteArray& data) {
    PcxHeader header;
    return parseHeader(data, header) ? QSize(header.width(), header.height()) : QSize();
}

QImage readPcx(const QByteArray& data) {
    PcxHeader header;
    if (!parseHeader(data, header)) return {};
    const int lineBytes = header.bytesPerLine * header.planes;
    const int width = header.width();
    const int height = header.height();
    // The header is checked against the limit and against what the file can hold before
    // anything is allocated for its pixels.
    const bool paletteAtEnd = header.planes == 1 && header.bitsPerPixel == 8;
    const qint64 available = data.size() - kHeaderSize - (paletteAtEnd ? 769 : 0);
    // Each line needs at least leastLineBytes of encoded data. A header that claims more lines
    // than the file could hold fails here, before the image is allocated.
    if (!withinPixelLimit(QSize(width, height)) || leastLineBytes(lineBytes) * height > available) return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return {};

    std::array<QRgb, 256> palette{};
    if (paletteAtEnd) {
        // The 256-colour palette follows a 0x0C marker at the end of the file.
        if (data.size() < kHeaderSize + 769 || static_cast<uint8_t>(data[data.size() - 769]) != 0x0C) return {};
        // The 768 bytes after the marker give three bytes per colour.
        const int at = static_cast<int>(data.size()) - 768;
        for (int i = 0; i < 256; ++i)
            palette[i] = qRgb(static_cast<uint8_t>(data[at + 3 * i]), static_cast<uint8_t>(data[at + 3 * i + 1]),
                              static_cast<uint8_t>(data[at + 3 * i + 2]));
    }

    QByteArray line(lineBytes, '\0');
    int in = kHeaderSize;
    const int end = static_cast<int>(data.size());
    for (int y = 0; y < height; ++y) {
        // Runs may cross the planes of a line but not the line itself.
        int filled = 0;
        while (filled < lineBytes) {
            // Data that ends before a line is full fails the whole picture.
            if (in >= end) return {};
            uint8_t byte = static_cast<uint8_t>(data[in++]);
            int count = 1;
            // A byte with both top bits set is a run: its low six bits give the count (0 to 63),
            // and the next byte is the value repeated. Any other byte stands for itself once.
            if ((byte & 0xC0) == 0xC0) {
                count = byte & 0x3F;
                if (in >= end) return {};
                byte = static_cast<uint8_t>(data[in++]);
            }
            while (count-- > 0 && filled < lineBytes) line[filled++] = static_cast<char>(byte);
        }
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto* bytes = reinterpret_cast<const uint8_t*>(line.constData());
        const int stride = header.bytesPerLine;
        for (int x = 0; x < width; ++x) {
            if (header.planes == 3) {
                out[x] = qRgb(bytes[x], bytes[stride + x], bytes[2 * stride + x]);
            } else if (header.planes == 4) {
                int index = 0;
                for (int plane = 0; plane < 4; ++plane)
                    index |= ((bytes[plane * stride + x / 8] >> (7 - x % 8)) & 1) << plane;
                out[x] = header.egaPalette[index];
            } else if (header.bitsPerPixel == 8) {
                out[x] = palette[bytes[x]];
            } else if (header.bitsPerPixel == 4) {
                // Two pixels share a byte, the even x in the high nibble; x = 3 takes the low
                // nibble of byte 1.
                out[x] = header.egaPalette[(bytes[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F];
            } else {
                out[x] = ((bytes[x / 8] >> (7 - x % 8)) & 1) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            }
        }
    }
    return image;
}

}  // namespace tresko
