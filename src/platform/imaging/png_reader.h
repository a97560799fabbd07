// Opaque PNG files decoded at three bytes a pixel: a quarter less memory than Qt's reader,
// which holds every picture at four, so two large pictures added side by side fit beside the album.
#pragma once

#include <QImage>
#include <QString>

namespace tresko {

// An 8-bit RGB picture of an opaque PNG (gray, palette and 16-bit files included, without
// alpha or transparency). Null when the file is no such PNG, is too large, or cannot be read:
// the caller then reads it as any other picture.
QImage readOpaquePng(const QString& path);

}  // namespace tresko
