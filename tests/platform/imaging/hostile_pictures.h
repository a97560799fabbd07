// Picture files whose headers lie: sizes far beyond what the file holds or memory allows.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include "support/pictures.h"

namespace tresko::test {

// A TGA header of the given size and kind (2 true colour, 10 run-length encoded), 24 bits,
// followed by `payload` bytes.
inline bool writeTgaHeader(const QString& path, int width, int height, int imageType, int payload) {
    QByteArray data(18, '\0');
    data[2] = static_cast<char>(imageType);
    data[12] = static_cast<char>(width & 0xff);
    data[13] = static_cast<char>(width >> 8);
    data[14] = static_cast<char>(height & 0xff);
    data[15] = static_cast<char>(height >> 8);
    data[16] = 24;
    data.append(QByteArray(payload, '\x7f'));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A PCX header (8 bits, three planes) of the given size, followed by `payload` bytes: the
// header of a small real file with its size words rewritten.
inline bool writePcxHeader(const QString& path, int width, int height, int payload) {
    QImage small(2, 2, QImage::Format_RGB32);
    small.fill(Qt::gray);
    if (!writePcx(path, small)) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    QByteArray data = file.read(128);
    const auto setWord = [&data](int at, int value) {
        data[at] = static_cast<char>(value & 0xff);
        data[at + 1] = static_cast<char>(value >> 8);
    };
    setWord(8, width - 1);
    setWord(10, height - 1);
    setWord(66, width + (width % 2));
    data.append(QByteArray(payload, '\x7f'));
    return file.resize(0) && file.seek(0) && file.write(data) == data.size();
}

}  // namespace tresko::test
