// The corrections and geometry operations of the scan window, on whole pictures held as
// QImage values. Each returns the new picture and leaves its argument as it was; pictures
// of many pixels are worked on by all cores.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <vector>

namespace tresko::imaging {

// Stretches each colour channel so that its darkest and lightest values (ignoring the
// rarest half percent at either end) span 0 to 255.
QImage autoLevels(const QImage& picture);
// Adds `amount` percent of full scale to every channel (negative darkens), clamped.
QImage brightness(const QImage& picture, int amount);
// Blurs with a kernel that widens with `strength` (1 a little, higher more).
QImage soften(const QImage& picture, int strength);
// Unsharp mask whose weight grows with `strength`.
QImage sharpen(const QImage& picture, int strength);
// Turns by a multiple of 90 degrees; positive turns counter-clockwise. At +-90 the width
// and the height swap.
QImage rotate(const QImage& picture, int degrees);
// The part of the picture inside `area` (cut to the picture first); null when nothing is left.
QImage crop(const QImage& picture, const QRect& area);
// Resampled to `size` (smooth).
QImage resize(const QImage& picture, QSize size);
// Reduced to a much smaller `size` (a thumbnail, a preview) without a copy of the whole
// picture: blocks of pixels are averaged first, down to about twice the size asked, and
// smooth scaling does the rest. Any size works; a reduction of less than four times is
// smooth scaling alone.
QImage reduce(const QImage& picture, QSize size);

// The reduction `reduce` makes, of a picture handed over a row at a time, top to bottom,
// so that the whole picture is never needed.
class RowReducer {
public:
    // `format` is the rows' format: 8-bit RGB or 32-bit.
    RowReducer(QSize source, QSize target, QImage::Format format);
    // False when the reduction is too small for averaging blocks, or the format is another:
    // the whole picture is needed then.
    bool averages() const;
    void addRow(const uchar* row);
    // Null until every row is in.
    QImage result() const;

private:
    QSize source_;
    QSize target_;
    int bytes_;
    int block_;
    int row_ = 0;
    QImage averaged_;
    std::vector<quint32> sums_;  // one block row's sums, a channel each
};

// The JPEG quality for the two compression factors the callers set (0, 5, 10 or 15; higher
// compresses more). They are set alike; the larger one counts.
int jpegQualityForFactors(int luminance, int chrominance);

}  // namespace tresko::imaging
