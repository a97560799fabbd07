// An opaque PNG saved as a JPEG and reduced on the way, a row at a time: a picture of
// tens of megabytes passes through in a few hundred kilobytes.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "platform/saved_file.h"

namespace tresko {

// The sizes a picture of the given size is to be reduced to.
using Reductions = std::function<std::vector<QSize>(QSize picture)>;

struct PngAsJpeg {
    WriteFailure writeFailure;    // none when the JPEG is written
    std::vector<QImage> reduced;  // the source reduced as `imaging::reduce` does, one a size asked
};

// Whether pngAsJpeg can take `source` row by row: an opaque PNG, not interlaced, large
// enough for each reduction to average blocks of pixels.
bool passesRowByRow(const QString& source, const Reductions& reductions);

// Saves the PNG at `source` as a JPEG of `quality` at `jpegPath` and reduces it on the way.
// Nothing, and nothing written, when it cannot be done row by row (see passesRowByRow, or
// damage found on the way): the caller then decodes the picture whole, which tells what is
// wrong with it.
std::optional<PngAsJpeg> pngAsJpeg(const QString& source, const QString& jpegPath, int quality, const Reductions& reductions);

}  // namespace tresko
