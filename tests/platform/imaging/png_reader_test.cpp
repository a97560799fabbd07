/*
 * Checks that readOpaquePng decodes opaque PNGs of several pixel formats into three-byte RGB888
 * images equal to Qt's own decode. It must give a null image for anything it cannot hold at three
 * bytes a pixel, and the translucent case shows loadPicture still loading such a file with its
 * alpha.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include "platform/imaging/picture.h"
#include "platform/imaging/png_reader.h"

using namespace tresko;

namespace {

// A picture with something different in every pixel, so that a row or channel out of place shows.
QImage gradient(QImage::Format format) {
    // Every channel stays within a byte at 37x23: x*7 tops out at 252 and y*11 at 242, so no value
    // wraps and neighbouring pixels differ.
    QImage image(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 7, y * 11, (x * y) % 256));
    return image.convertToFormat(format);
}

}  // namespace

TEST(PngReader, ReadsOpaquePngsAsQtDoesAtThreeBytesAPixel) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QImage image;
    };
    QImage palette = gradient(QImage::Format_Indexed8);
    const std::vector<Case> cases = {
        {"rgb", gradient(QImage::Format_RGB32)},
        {"gray", gradient(QImage::Format_Grayscale8)},
        {"palette", palette},
        {"sixteen bits", gradient(QImage::Format_RGBX64)},
        {"one bit", gradient(QImage::Format_Mono)},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name) + ".png");
        ASSERT_TRUE(c.image.save(path, "PNG")) << c.name;
        const QImage read = readOpaquePng(path);
        ASSERT_FALSE(read.isNull()) << c.name;
        EXPECT_EQ(read.format(), QImage::Format_RGB888) << c.name;
        // Comparing against Qt's decode converted to RGB888 checks the row order and the channel
        // order together.
        EXPECT_EQ(read, QImageReader(path).read().convertToFormat(QImage::Format_RGB888)) << c.name;
        // What every caller gets at full size.
        EXPECT_EQ(loadPicture(path), read) << c.name;
    }
}

TEST(PngReader, LeavesToQtWhatItDoesNotHoldAtThreeBytes) {
    QTemporaryDir dir;
    QImage translucent = gradient(QImage::Format_ARGB32);
    // One translucent pixel is enough to give the saved file alpha.
    translucent.setPixel(3, 4, qRgba(10, 20, 30, 40));
    QImage keyed = gradient(QImage::Format_Indexed8);
    // Makes palette entry 0 fully transparent, which the opaque reader must refuse just as it
    // refuses alpha.
    keyed.setColor(0, qRgba(0, 0, 0, 0));
    struct Case {
        const char* name;
        std::function<bool(const QString&)> write;
    };
    const std::vector<Case> cases = {
        {"alpha", [&](const QString& p) { return translucent.save(p, "PNG"); }},
        {"transparent palette entry", [&](const QString& p) { return keyed.save(p, "PNG"); }},
        {"a JPEG named .png", [](const QString& p) { return gradient(QImage::Format_RGB32).save(p, "JPEG"); }},
        {"damaged", [](const QString& p) {
             QByteArray bytes;
             {
                 QFile source(p);
                 gradient(QImage::Format_RGB32).save(p, "PNG");
                 if (!source.open(QIODevice::ReadOnly)) return false;
                 bytes = source.readAll();
             }
             QFile file(p);
             if (!file.open(QIODevice::WriteOnly)) return false;
             // Keeping only the first half leaves a PNG whose data ends early.
             return file.write(bytes.left(bytes.size() / 2)) > 0;
         }},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name) + ".png");
        ASSERT_TRUE(c.write(path)) << c.name;
        EXPECT_TRUE(readOpaquePng(path).isNull()) << c.name;
    }
    // A translucent PNG still loads, through Qt's reader, with its alpha.
    EXPECT_TRUE(loadPicture(dir.filePath("alpha.png")).hasAlphaChannel());
    // A missing file also gives a null image.
    EXPECT_TRUE(readOpaquePng(dir.filePath("missing.png")).isNull());
}
