// Real picture files drawn by the tests.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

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

}  // namespace tresko::test
