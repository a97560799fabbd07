// The bytes a SANE device sends, frame by frame, put into one picture.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <sane/sane.h>

namespace tresko::scanner {

// Adds one frame to `picture`: a gray or RGB frame becomes the whole picture (8-bit gray or
// 24-bit colour); each frame of a three-pass scan fills its channel of one colour picture.
// Samples of 16 bits keep their high byte; a 1-bit gray sample of 1 is black. When the
// parameters give no line count (a hand scanner) the lines are as many as arrived. Returns why
// the frame cannot be used, or an empty text.
QString addFrame(QImage& picture, const SANE_Parameters& parameters, const QByteArray& bytes);

// Why a frame of this many lines cannot be held (its picture or its bytes past the limit
// the picture readers keep to), or an empty text. Asked before anything is taken for it.
QString frameSizeProblem(const SANE_Parameters& parameters, qint64 lines);

// The picture a single 8-bit gray or colour frame of known size is read into line by line,
// when the device's lines are exactly the picture's; null for every other frame.
QImage directPicture(const SANE_Parameters& parameters);

}  // namespace tresko::scanner
