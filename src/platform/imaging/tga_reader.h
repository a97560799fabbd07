// TGA pictures of every common kind, including the many older files without the
// version 2 footer that Qt's own reader refuses: colour-mapped, true-colour and grey,
// uncompressed or run-length encoded.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace tresko {

// The picture's size from its header; invalid when it is not a TGA picture we read.
QSize tgaSize(const QByteArray& data);
// A null image when the data is not a readable TGA picture.
QImage readTga(const QByteArray& data);

}  // namespace tresko
