/*
 * Decodes TGA pictures into a QImage. parse reads and checks the fixed header. readTga then skips
 * the image ID, builds any colour map and gathers the pixel bytes, either copied straight or
 * expanded from run-length packets. colourOf turns each pixel into a colour, written to a scan
 * line chosen by the header's orientation bits. tgaSize runs only the header check, so it can give
 * a size for data that readTga still refuses; any failure returns a null image, never a partial
 * one.
 */
#include "platform/imaging/tga_reader.h"

#include <cstdint>
#include <vector>

#include "platform/imaging/pixel_limit.h"

namespace tresko {

namespace {

// Fields read at fixed offsets; the colour map's first index, its length and the image size are
// little-endian 16-bit values.
struct TgaHeader {
    int idLength = 0;
    int mapType = 0;
    int imageType = 0;
    int mapFirst = 0;
    int mapLength = 0;
    int mapBits = 0;
    int width = 0;
    int height = 0;
    int bits = 0;
    int descriptor = 0;

    // Types 9 to 11 are the run-length encoded forms of 1 to 3, so masking with 7 in kind() maps
    // both onto the same kind.
    bool rle() const { return imageType >= 9; }
    int kind() const { return imageType & 7; }  // 1 colour-mapped, 2 true colour, 3 grey
};

int u8(const QByteArray& d, int at) { return static_cast<uint8_t>(d[at]); }
// Little-endian: the bytes 0x20 0x03 read as 0x0320, which is 800.
int u16(const QByteArray& d, int at) { return u8(d, at) | (u8(d, at + 1) << 8); }

bool parse(const QByteArray& data, TgaHeader& h) {
    if (data.size() < 18) return false;
    h.idLength = u8(data, 0);
    h.mapType = u8(data, 1);
    h.imageType = u8(data, 2);
    h.mapFirst = u16(data, 3);
    h.mapLength = u16(data, 5);
    h.mapBits = u8(data, 7);
    h.width = u16(data, 12);
    h.height = u16(data, 14);
    h.bits = u8(data, 16);
    h.descriptor = u8(data, 17);
    const bool typeOk = h.imageType == 1 || h.imageType == 2 || h.imageType == 3 || h.imageType == 9 ||
                        h.imageType == 10 || h.imageType == 11;
    // A colour-mapped picture needs 8-bit indices into a map that is present, with entries of 15
    // to 32 bits. Grey needs 8 bits, and true colour takes 15, 16, 24 or 32.
    const bool bitsOk = h.kind() == 1   ? h.bits == 8 && h.mapType == 1 &&
                                            (h.mapBits == 15 || h.mapBits == 16 || h.mapBits == 24 || h.mapBits == 32)
                        : h.kind() == 3 ? h.bits == 8
                                        : (h.bits == 15 || h.bits == 16 || h.bits == 24 || h.bits == 32);
    return typeOk && bitsOk && h.mapType <= 1 && h.width > 0 && h.height > 0;
}

QRgb colourOf(const uint8_t* p, int bits) {
    switch (bits) {
    case 8: return qRgb(p[0], p[0], p[0]);
    case 15:
    case 16: {
        const int v = p[0] | (p[1] << 8);
        // Five bits a channel, red highest, scaled to 0..255. A field of 16 gives 16*255/31 = 131,
        // and 31 gives 255. The top bit is ignored.
        return qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
    }
    case 24: return qRgb(p[2], p[1], p[0]);
    default: return qRgba(p[2], p[1], p[0], p[3]);
    }
}

}  // namespace

QSize tgaSize(const QByteArray& data) {
    TgaHeader h;
    return parse(data, h) ? QSize(h.width, h.height) : QSize();
}

QImage readTga(const QByteArray& data) {
    TgaHeader h;
    if (!parse(data, h)) return {};
    // The image ID after the header is skipped unread.
    int at = 18 + h.idLength;
    std::vector<QRgb> map;
    if (h.mapType == 1) {
        // Whole bytes an entry: 15 bits round up to 2, 24 to 3.
        const int entryBytes = (h.mapBits + 7) / 8;
        if (at + h.mapLength * entryBytes > data.size()) return {};
        for (int i = 0; i < h.mapLength; ++i)
            map.push_back(colourOf(reinterpret_cast<const uint8_t*>(data.constData()) + at + i * entryBytes, h.mapBits));
        at += h.mapLength * entryBytes;
    }
    const int pixelBytes = (h.bits + 7) / 8;
    // Computed in 64 bits, because width times height, each up to 65535, overflows an int.
    const qint64 total = static_cast<qint64>(h.width) * h.height;
    const int end = static_cast<int>(data.size());
    // The header is checked against the limit and against what the file can hold (a
    // run covers at most 128 pixels) before anything is allocated for its pixels.
    const qint64 leastBytes = h.rle() ? (total + 127) / 128 * (1 + pixelBytes) : total * pixelBytes;
    if (!withinPixelLimit(QSize(h.width, h.height)) || at + leastBytes > end) return {};
    std::vector<uint8_t> pixels;
    pixels.reserve(total * pixelBytes);
    const auto* in = reinterpret_cast<const uint8_t*>(data.constData());
    if (!h.rle()) {
        pixels.assign(in + at, in + at + total * pixelBytes);
    } else {
        while (static_cast<qint64>(pixels.size()) < total * pixelBytes) {
            if (at >= end) return {};
            const int packet = in[at++];
            // The low seven bits hold one less than the pixel count. 0x83 is a repeat packet of 4;
            // 0x05 is a raw packet of 6.
            const int count = (packet & 0x7F) + 1;
            if (packet & 0x80) {
                if (at + pixelBytes > end) return {};
                for (int i = 0; i < count; ++i) pixels.insert(pixels.end(), in + at, in + at + pixelBytes);
                at += pixelBytes;
            } else {
                if (at + count * pixelBytes > end) return {};
                pixels.insert(pixels.end(), in + at, in + at + count * pixelBytes);
                at += count * pixelBytes;
            }
        }
        // A last packet can run past the picture's end; the extra pixels are cut off.
        pixels.resize(total * pixelBytes);
    }
    // Only 32-bit pixels or 32-bit map entries carry alpha, so only those pictures get an ARGB32
    // image.
    const bool alpha = h.bits == 32 || (h.kind() == 1 && h.mapBits == 32);
    QImage image(h.width, h.height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) return {};
    // Without bit 5 the first stored row is the bottom one, placed on scan line height-1. Bit 4
    // stores each row right to left.
    const bool topDown = h.descriptor & 0x20;
    const bool rightToLeft = h.descriptor & 0x10;
    for (int row = 0; row < h.height; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(topDown ? row : h.height - 1 - row));
        for (int x = 0; x < h.width; ++x) {
            const uint8_t* p = pixels.data() + (static_cast<qint64>(row) * h.width + x) * pixelBytes;
            QRgb colour;
            if (h.kind() == 1) {
                // Indices count from the map's first entry; one outside the map gives black.
                const int index = p[0] - h.mapFirst;
                colour = index >= 0 && index < static_cast<int>(map.size()) ? map[index] : qRgb(0, 0, 0);
            } else {
                colour = colourOf(p, h.bits);
            }
            line[rightToLeft ? h.width - 1 - x : x] = colour;
        }
    }
    return image;
}

}  // namespace tresko
