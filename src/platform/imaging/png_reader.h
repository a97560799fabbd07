// Opaque PNG files decoded at three bytes a pixel: a quarter less memory than Qt's reader,
// which holds every picture at four, so two large pictures added side by side fit beside the album;
// and, when not interlaced, row by row, so that a picture can be passed on without ever being whole.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace tresko {

// The rows of an opaque PNG (gray, palette and 16-bit files included, without alpha or
// transparency) as 8-bit RGB, top to bottom. An interlaced file comes in several passes
// over all the rows, each row written over the last pass's.
class PngRows {
public:
    PngRows();
    ~PngRows();
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    // False when the file is no such PNG, is too large, or cannot be read: the caller then
    // reads it as any other picture, through Qt's reader, which tells the user why it fails.
    bool open(const QString& path);
    QSize size() const { return size_; }
    int passes() const { return passes_; }
    // Reads the next row into `rgb` (width x 3 bytes); false when the file turns out damaged.
    bool readRow(uchar* rgb);
    // Reads what follows the last row; false when it is damaged.
    bool finish();

private:
    struct File;
    std::unique_ptr<File> file_;
    QSize size_;
    int passes_ = 0;
};

// The whole of an opaque PNG as an 8-bit RGB picture; null when PngRows cannot read it.
QImage readOpaquePng(const QString& path);

}  // namespace tresko
