// Real picture files drawn by the tests.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdlib>

namespace tresko::test {

// Writes a JPEG of the given size: a colour field with a diagonal, so that it is a real photo.
inline bool writeJpeg(const QString& path, int width, int height, QColor colour = QColor(90, 140, 200)) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawLine(0, 0, width, height);
    painter.end();
    return image.save(path, "JPEG", 90);
}

// The colour writeJpeg filled a picture with, read where its diagonal is not; invalid for no picture.
inline QColor drawnColour(const QImage& image) {
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 4, image.height() * 3 / 4);
}

// Whether a colour read back from a JPEG is the one drawn, within its compression's error.
inline bool nearColour(const QColor& shown, const QColor& drawn) {
    return shown.isValid() && std::abs(shown.red() - drawn.red()) < 12 && std::abs(shown.green() - drawn.green()) < 12 &&
           std::abs(shown.blue() - drawn.blue()) < 12;
}

}  // namespace tresko::test

#include <QFile>

namespace tresko::test {

// An uncompressed 24-bit TGA file (Qt reads TGA but does not write it).
inline bool writeTga(const QString& path, const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QByteArray data(18, '\0');
    data[2] = 2;  // true colour, uncompressed
    data[12] = static_cast<char>(image.width() & 0xff);
    data[13] = static_cast<char>(image.width() >> 8);
    data[14] = static_cast<char>(image.height() & 0xff);
    data[15] = static_cast<char>(image.height() >> 8);
    data[16] = 24;
    data[17] = 0;  // rows from the bottom up, the common layout
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            data.append(static_cast<char>(qBlue(pixel))).append(static_cast<char>(qGreen(pixel))).append(static_cast<char>(qRed(pixel)));
        }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A run-length encoded 24-bit TGA of one colour, as many older programs wrote them.
inline bool writeTgaRle(const QString& path, int width, int height, QColor colour) {
    QByteArray data(18, '\0');
    data[2] = 10;
    data[12] = static_cast<char>(width & 0xff);
    data[13] = static_cast<char>(width >> 8);
    data[14] = static_cast<char>(height & 0xff);
    data[15] = static_cast<char>(height >> 8);
    data[16] = 24;
    for (int left = width * height; left > 0; left -= 128) {
        const int run = std::min(left, 128);
        data.append(static_cast<char>(0x80 | (run - 1)));
        data.append(static_cast<char>(colour.blue())).append(static_cast<char>(colour.green())).append(static_cast<char>(colour.red()));
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A PCX file: 8 bits with three planes (true colour), run-length encoded byte by byte.
inline bool writePcx(const QString& path, const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int bytesPerLine = width + (width % 2);
    QByteArray data(128, '\0');
    data[0] = 0x0A;
    data[1] = 5;
    data[2] = 1;
    data[3] = 8;
    data[8] = static_cast<char>((width - 1) & 0xff);
    data[9] = static_cast<char>((width - 1) >> 8);
    data[10] = static_cast<char>((image.height() - 1) & 0xff);
    data[11] = static_cast<char>((image.height() - 1) >> 8);
    data[65] = 3;
    data[66] = static_cast<char>(bytesPerLine & 0xff);
    data[67] = static_cast<char>(bytesPerLine >> 8);
    for (int y = 0; y < image.height(); ++y)
        for (int plane = 0; plane < 3; ++plane)
            for (int x = 0; x < bytesPerLine; ++x) {
                const QRgb pixel = x < width ? image.pixel(x, y) : 0;
                const int value = plane == 0 ? qRed(pixel) : plane == 1 ? qGreen(pixel) : qBlue(pixel);
                if ((value & 0xC0) == 0xC0) data.append(static_cast<char>(0xC1));
                data.append(static_cast<char>(value));
            }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A picture whose JPEG stays large: noise does not compress.
inline QImage noisyImage(int width, int height, unsigned seed = 7) {
    QImage image(width, height, QImage::Format_RGB32);
    unsigned state = seed;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            line[x] = qRgb((state >> 16) & 0xff, (state >> 8) & 0xff, state & 0xff);
        }
    }
    return image;
}

}  // namespace tresko::test
