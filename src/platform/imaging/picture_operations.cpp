#include "platform/imaging/picture_operations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/imaging/picture.h"
#include "platform/imaging/picture_bands.h"

namespace tresko::imaging {

namespace {

// Every operation works on 32 bits a pixel, read as four bytes that are treated alike
// (blue, green, red and alpha in memory on the machines we build for); other formats,
// grayscale and indexed ones among them, are converted first.
QImage working(const QImage& picture) {
    if (picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32) return picture;
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// Row pointers taken once, before the bands start: QImage::scanLine() detaches, which
// threads must not do at the same time.
struct Pixels {
    explicit Pixels(const QImage& image) : base(image.constBits()), stride(image.bytesPerLine()) {}
    const uchar* row(int y) const { return base + stride * y; }
    const uchar* base;
    qsizetype stride;
};
struct OutPixels {
    explicit OutPixels(QImage& image) : base(image.bits()), stride(image.bytesPerLine()) {}
    uchar* row(int y) const { return base + stride * y; }
    uchar* base;
    qsizetype stride;
};

qint64 pixelCount(const QImage& image) {
    return qint64(image.width()) * image.height();
}

// One table for each byte of a pixel.
using Tables = std::array<std::array<quint8, 256>, 4>;

std::array<quint8, 256> identityTable() {
    std::array<quint8, 256> table{};
    for (int v = 0; v < 256; ++v) table[v] = quint8(v);
    return table;
}

QImage applyTables(const QImage& in, const Tables& tables) {
    QImage out(in.size(), in.format());
    if (out.isNull()) return out;
    // Each table placed at its byte, so that a pixel is four look-ups or-ed together.
    std::array<std::array<quint32, 256>, 4> placed{};
    for (int c = 0; c < 4; ++c)
        for (int v = 0; v < 256; ++v) placed[c][v] = quint32(tables[c][v]) << (8 * c);
    const Pixels source(in);
    const OutPixels target(out);
    const int width = in.width();
    forEachBand(in.height(), pixelCount(in), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const auto* s = reinterpret_cast<const quint32*>(source.row(y));
            auto* t = reinterpret_cast<quint32*>(target.row(y));
            for (int x = 0; x < width; ++x) {
                const quint32 p = s[x];
                t[x] = placed[0][p & 0xff] | placed[1][(p >> 8) & 0xff] | placed[2][(p >> 16) & 0xff] | placed[3][p >> 24];
            }
        }
    });
    return out;
}

using Histograms = std::array<std::array<qint64, 256>, 3>;

Histograms colourHistograms(const QImage& in) {
    Histograms total{};
    std::mutex merging;
    const Pixels source(in);
    const int width = in.width();
    forEachBand(in.height(), pixelCount(in), [&](int first, int end) {
        Histograms band{};
        for (int y = first; y < end; ++y) {
            const auto* s = reinterpret_cast<const quint32*>(source.row(y));
            for (int x = 0; x < width; ++x) {
                const quint32 p = s[x];
                ++band[0][p & 0xff];
                ++band[1][(p >> 8) & 0xff];
                ++band[2][(p >> 16) & 0xff];
            }
        }
        // Sums of whole numbers: the order the bands arrive in does not change them.
        const std::lock_guard lock(merging);
        for (int c = 0; c < 3; ++c)
            for (int v = 0; v < 256; ++v) total[c][v] += band[c][v];
    });
    return total;
}

// The stretch of one channel: the values below the darkest and above the lightest half
// percent go to 0 and 255, the rest spread linearly between.
std::array<quint8, 256> stretchTable(const std::array<qint64, 256>& histogram, qint64 pixels) {
    const qint64 ignored = pixels / 200;
    int low = 0;
    for (qint64 seen = histogram[0]; seen <= ignored && low < 255; seen += histogram[++low]) {
    }
    int high = 255;
    for (qint64 seen = histogram[255]; seen <= ignored && high > 0; seen += histogram[--high]) {
    }
    // A channel of one value (or nearly) has nothing to stretch.
    if (high <= low) return identityTable();
    std::array<quint8, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[v] = quint8(std::clamp((2 * 255 * (v - low) + (high - low)) / (2 * (high - low)), 0, 255));
    return table;
}

// The weights of a Gaussian of deviation sigma out to three deviations, in 1/65536ths
// that add up to exactly 65536, so that a flat area stays exactly as it was.
std::vector<quint32> gaussianWeights(double sigma) {
    const int radius = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
    std::vector<double> shape(2 * radius + 1);
    double sum = 0;
    for (int k = -radius; k <= radius; ++k) sum += shape[k + radius] = std::exp(-k * k / (2 * sigma * sigma));
    std::vector<quint32> weights(shape.size());
    quint32 given = 0;
    for (size_t k = 0; k < shape.size(); ++k) given += weights[k] = static_cast<quint32>(std::lround(shape[k] / sum * 65536));
    weights[radius] += 65536 - given;
    return weights;
}

// A Gaussian blur of the picture's bytes, row by row: down the columns first into a row
// of 16-bit values (the blurred byte times 256), then along that row; `finish` turns each
// blurred row, held as (value times 256) times 65536 sums, into the output row.
template <typename Finish>
QImage blurred(const QImage& in, double sigma, Finish finish) {
    QImage out(in.size(), in.format());
    if (out.isNull()) return out;
    const std::vector<quint32> weights = gaussianWeights(sigma);
    const int radius = static_cast<int>(weights.size() / 2);
    const int width = in.width();
    const int height = in.height();
    const int bytes = 4 * width;
    const Pixels source(in);
    const OutPixels target(out);
    forEachBand(height, pixelCount(in), [&](int first, int end) {
        std::vector<quint32> sums(bytes);
        // The column pass's row with `radius` copies of its end pixels at either side, so
        // the row pass needs no test at the edges.
        std::vector<quint16> padded(4 * (width + 2 * radius));
        quint16* middle = padded.data() + 4 * radius;
        for (int y = first; y < end; ++y) {
            // The kernel is symmetric: rows at equal distances above and below share a weight.
            const uchar* centre = source.row(y);
            for (int i = 0; i < bytes; ++i) sums[i] = weights[radius] * centre[i];
            for (int k = 1; k <= radius; ++k) {
                const uchar* above = source.row(std::max(y - k, 0));
                const uchar* below = source.row(std::min(y + k, height - 1));
                const quint32 w = weights[radius + k];
                for (int i = 0; i < bytes; ++i) sums[i] += w * quint32(above[i] + below[i]);
            }
            for (int i = 0; i < bytes; ++i) middle[i] = quint16((sums[i] + 128) >> 8);
            for (int p = 0; p < radius; ++p)
                for (int c = 0; c < 4; ++c) {
                    padded[4 * p + c] = middle[c];
                    middle[bytes + 4 * p + c] = middle[bytes - 4 + c];
                }
            for (int i = 0; i < bytes; ++i) sums[i] = weights[radius] * middle[i];
            for (int k = 1; k <= radius; ++k) {
                const quint16* left = middle - 4 * k;
                const quint16* right = middle + 4 * k;
                const quint32 w = weights[radius + k];
                for (int i = 0; i < bytes; ++i) sums[i] += w * (quint32(left[i]) + right[i]);
            }
            finish(source.row(y), sums.data(), target.row(y), bytes);
        }
    });
    return out;
}

// A quarter turn; `counterClockwise` tells which way.
QImage quarterTurn(const QImage& in, bool counterClockwise) {
    QImage out(in.height(), in.width(), in.format());
    if (out.isNull()) return out;
    const Pixels source(in);
    const OutPixels target(out);
    const int outWidth = out.width();
    const int inWidth = in.width();
    const int inHeight = in.height();
    // Output rows go in groups of 16, so that every 64 bytes read from a source row are
    // used at once: one pixel for each of the 16 rows.
    constexpr int kGroup = 16;
    forEachBand(out.height(), pixelCount(out), [&](int first, int end) {
        for (int top = first; top < end; top += kGroup) {
            const int rows = std::min(kGroup, end - top);
            quint32* lines[kGroup];
            for (int r = 0; r < rows; ++r) lines[r] = reinterpret_cast<quint32*>(target.row(top + r));
            for (int x = 0; x < outWidth; ++x) {
                // Output (x, y) comes from (width - 1 - y, x) turning left, from
                // (y, height - 1 - x) turning right.
                const auto* s = reinterpret_cast<const quint32*>(source.row(counterClockwise ? x : inHeight - 1 - x));
                if (counterClockwise)
                    for (int r = 0; r < rows; ++r) lines[r][x] = s[inWidth - 1 - (top + r)];
                else
                    for (int r = 0; r < rows; ++r) lines[r][x] = s[top + r];
            }
        }
    });
    return out;
}

QImage halfTurn(const QImage& in) {
    QImage out(in.size(), in.format());
    if (out.isNull()) return out;
    const Pixels source(in);
    const OutPixels target(out);
    const int width = in.width();
    const int height = in.height();
    forEachBand(height, pixelCount(in), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const auto* s = reinterpret_cast<const quint32*>(source.row(height - 1 - y));
            std::reverse_copy(s, s + width, reinterpret_cast<quint32*>(target.row(y)));
        }
    });
    return out;
}

}  // namespace

QImage autoLevels(const QImage& picture) {
    const QImage in = working(picture);
    if (in.isNull()) return {};
    const Histograms histograms = colourHistograms(in);
    const Tables tables{stretchTable(histograms[0], pixelCount(in)), stretchTable(histograms[1], pixelCount(in)),
                        stretchTable(histograms[2], pixelCount(in)), identityTable()};
    return applyTables(in, tables);
}

QImage brightness(const QImage& picture, int amount) {
    const QImage in = working(picture);
    if (in.isNull()) return {};
    const int offset = static_cast<int>(std::lround(std::clamp(amount, -100, 100) * 255 / 100.0));
    std::array<quint8, 256> shifted{};
    for (int v = 0; v < 256; ++v) shifted[v] = quint8(std::clamp(v + offset, 0, 255));
    return applyTables(in, {shifted, shifted, shifted, identityTable()});
}

// Strength s blurs with a Gaussian of deviation s pixels.
QImage soften(const QImage& picture, int strength) {
    const QImage in = working(picture);
    if (in.isNull() || strength <= 0) return in;
    // Past this the kernel costs more than any picture gains from it.
    constexpr int kStrongest = 100;
    return blurred(in, std::min(strength, kStrongest), [](const uchar*, const quint32* sums, uchar* out, int bytes) {
        for (int i = 0; i < bytes; ++i) out[i] = uchar((sums[i] + (1u << 23)) >> 24);
    });
}

// Strength s adds s times the difference between the picture and its blur of deviation
// one pixel: 1 is the usual unsharp mask of 100 percent.
QImage sharpen(const QImage& picture, int strength) {
    const QImage in = working(picture);
    if (in.isNull() || strength <= 0) return in;
    // Stronger than this only turns every edge into full black and white.
    constexpr int kStrongest = 20;
    const int amount = std::min(strength, kStrongest);
    return blurred(in, 1.0, [amount](const uchar* original, const quint32* sums, uchar* out, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int blur = static_cast<int>((sums[i] + (1u << 15)) >> 16);
            const int detail = (original[i] << 8) - blur;
            out[i] = uchar(std::clamp(original[i] + ((amount * detail + 128) >> 8), 0, 255));
        }
    });
}

QImage rotate(const QImage& picture, int degrees) {
    const QImage in = working(picture);
    if (in.isNull()) return {};
    // Angles between quarter turns go to the nearest one.
    const int quarters = ((static_cast<int>(std::lround(degrees / 90.0)) % 4) + 4) % 4;
    switch (quarters) {
    case 1: return quarterTurn(in, true);
    case 2: return halfTurn(in);
    case 3: return quarterTurn(in, false);
    default: return in;
    }
}

QImage crop(const QImage& picture, const QRect& area) {
    // In 64 bits from the corners: a rectangle far off the picture must not wrap round onto
    // it, and one wider than an int holds has a width() that overflows.
    const qint64 left = std::max<qint64>(area.left(), 0);
    const qint64 top = std::max<qint64>(area.top(), 0);
    const qint64 right = std::min<qint64>(qint64(area.right()) + 1, picture.width());
    const qint64 bottom = std::min<qint64>(qint64(area.bottom()) + 1, picture.height());
    if (right <= left || bottom <= top) return {};
    const QImage in = working(picture);
    QImage out(int(right - left), int(bottom - top), in.format());
    if (out.isNull()) return out;
    const Pixels source(in);
    const OutPixels target(out);
    const size_t rowBytes = size_t(4) * out.width();
    forEachBand(out.height(), pixelCount(out), [&](int first, int end) {
        for (int y = first; y < end; ++y) std::memcpy(target.row(y), source.row(int(top) + y) + 4 * left, rowBytes);
    });
    return out;
}

QImage resize(const QImage& picture, QSize size) {
    if (picture.isNull() || size.isEmpty()) return {};
    return working(picture).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

RowReducer::RowReducer(QSize source, QSize target, QImage::Format format)
    : source_(source),
      target_(target),
      bytes_(format == QImage::Format_RGB888                                          ? 3
             : format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ? 4
                                                                                   : 0),
      block_(target.isEmpty() ? 0 : std::min(source.width() / (2 * target.width()), source.height() / (2 * target.height()))) {
    if (!averages()) return;
    averaged_ = QImage((source.width() + block_ - 1) / block_, (source.height() + block_ - 1) / block_, format);
    sums_.assign(std::size_t(averaged_.width()) * bytes_, 0);
}

// Smooth scaling holds the whole picture again at four bytes a pixel, in another format
// than 32 bits even twice: worth avoiding only for the large reductions.
bool RowReducer::averages() const { return bytes_ != 0 && block_ >= 2; }

void RowReducer::addRow(const uchar* in) {
    if (averaged_.isNull() || row_ >= source_.height()) return;
    const int width = averaged_.width();
    for (int x = 0; x < width; ++x) {
        quint32* sum = sums_.data() + std::size_t(x) * bytes_;
        const uchar* end = in + std::size_t(std::min(block_, source_.width() - x * block_)) * bytes_;
        for (; in < end; in += bytes_)
            for (int c = 0; c < bytes_; ++c) sum[c] += in[c];
    }
    ++row_;
    if (row_ % block_ != 0 && row_ != source_.height()) return;
    // A block's rows are all in: its averages make one row of the averaged picture.
    const int y = (row_ - 1) / block_;
    const int rows = row_ - y * block_;
    uchar* out = averaged_.scanLine(y);
    for (int x = 0; x < width; ++x) {
        const quint32 count = quint32(rows) * quint32(std::min(block_, source_.width() - x * block_));
        for (int c = 0; c < bytes_; ++c) out[x * bytes_ + c] = uchar((sums_[std::size_t(x) * bytes_ + c] + count / 2) / count);
    }
    std::fill(sums_.begin(), sums_.end(), 0);
}

QImage RowReducer::result() const {
    if (averaged_.isNull() || row_ != source_.height()) return {};
    return averaged_.scaled(target_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage reduce(const QImage& picture, QSize size) {
    if (picture.isNull() || size.isEmpty()) return {};
    if (picture.size() == size) return picture;
    RowReducer reducer(picture.size(), size, picture.format());
    if (!reducer.averages()) return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int y = 0; y < picture.height(); ++y) reducer.addRow(picture.constScanLine(y));
    return reducer.result();
}

int jpegQualityForFactors(int luminance, int chrominance) {
    return jpegQualityForFactor(std::max(luminance, chrominance));
}

}  // namespace tresko::imaging
