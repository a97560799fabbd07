// PCX pictures, which Qt cannot read: 1, 4 and 8 bits with one plane, 1 bit with four
// planes (16 colours) and 8 bits with three planes (true colour), run-length encoded.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace tresko {

bool looksLikePcx(const QByteArray& header);
// The picture's size from its header; invalid when it is not a PCX file.
QSize pcxSize(const QByteArray& data);
// A null image when the data is not a readable PCX picture.
QImage readPcx(const QByteArray& data);

}  // namespace tresko
