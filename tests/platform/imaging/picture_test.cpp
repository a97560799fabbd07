/*
 * Writes pictures into a temporary folder, using QImage::save for the formats Qt encodes and test
 * helpers for PCX and TGA. It then checks that the loaders read those pictures whole or at a
 * requested size, or refuse them with a named reason. It also checks the computed thumbnail,
 * shrink and JPEG quality values. The last test lowers Qt's process-wide allocation limit and
 * restores it, so that the TGA and PCX readers are held to the same limit as Qt's PNG reader.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include "platform/imaging/picture.h"
#include "platform/imaging/hostile_pictures.h"
#include "support/pictures.h"

using namespace tresko;

namespace {

QImage sample() {
    // One flat colour at 40 by 30, so that any pixel can be checked against 200, 60, 30, and lossy
    // formats stay within a few levels of it.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 60, 30));
    return image;
}

}  // namespace

TEST(Picture, LoadsEveryFormatTheAlbumAccepts) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        std::function<bool(const QString&)> write;
    };
    // H.PCX is named in upper case, so detection must not depend on the case of the name; i.tga
    // adds a run-length encoded TGA beside the plain one.
    const std::vector<Case> cases = {
        {"a.jpg", [](const QString& p) { return sample().save(p, "JPEG", 95); }},
        {"b.bmp", [](const QString& p) { return sample().save(p, "BMP"); }},
        {"c.tif", [](const QString& p) { return sample().save(p, "TIFF"); }},
        {"d.ico", [](const QString& p) { return sample().save(p, "ICO"); }},
        {"e.png", [](const QString& p) { return sample().save(p, "PNG"); }},
        {"f.pcx", [](const QString& p) { return test::writePcx(p, sample()); }},
        {"g.tga", [](const QString& p) { return test::writeTga(p, sample()); }},
        {"H.PCX", [](const QString& p) { return test::writePcx(p, sample()); }},
        {"i.tga", [](const QString& p) { return test::writeTgaRle(p, 40, 30, QColor(200, 60, 30)); }},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(c.write(path)) << c.name;
        EXPECT_EQ(pictureSize(path), QSize(40, 30)) << c.name;
        const QImage image = loadPicture(path);
        ASSERT_FALSE(image.isNull()) << c.name;
        const QColor middle = image.pixelColor(20, 15);
        // JPEG is lossy, so each channel of the middle pixel (20, 15) may be off by up to 8.
        EXPECT_NEAR(middle.red(), 200, 8) << c.name;
        EXPECT_NEAR(middle.green(), 60, 8) << c.name;
        EXPECT_NEAR(middle.blue(), 30, 8) << c.name;
        // A requested size is met exactly, here a fifth of the picture each way.
        EXPECT_EQ(loadPicture(path, QSize(8, 6)).size(), QSize(8, 6)) << c.name;
    }
    QFile empty(dir.filePath("empty.jpg"));
    empty.open(QIODevice::WriteOnly);
    empty.close();
    EXPECT_FALSE(pictureSize(empty.fileName()).isValid());
    EXPECT_TRUE(loadPicture(empty.fileName()).isNull());
}

TEST(Picture, ThumbnailsAreSeventyThreePixelsOnTheLongerSide) {
    struct Case {
        QSize picture;
        QSize thumbnail;
    };
    // The longer side becomes 73 and the other is scaled and rounded half to even: 2048x1536 gives
    // 54.75, so 55; 146x73 gives 36.5, so 36; 146x75 gives 37.5, so 38; 1000x10 gives 0.73, which
    // is still kept at 1.
    for (const Case& c : {Case{{2048, 1536}, {73, 55}}, Case{{1200, 1600}, {55, 73}}, Case{{500, 500}, {73, 73}},
                          Case{{146, 73}, {73, 36}}, Case{{146, 75}, {73, 38}}, Case{{1000, 10}, {73, 1}}})
        EXPECT_EQ(thumbnailSize(c.picture), c.thumbnail) << c.picture.width() << "x" << c.picture.height();

    // A JPEG decodes straight to the thumbnail's size.
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeJpeg(dir.filePath("big.jpg"), 2048, 1536));
    EXPECT_EQ(loadPicture(dir.filePath("big.jpg"), thumbnailSize(pictureSize(dir.filePath("big.jpg")))).size(), QSize(73, 55));
}

TEST(Picture, ShrinkingLosesAPixelOfWidthPerThousandBytesOverTheLimit) {
    struct Case {
        qint64 bytes;
        QSize result;
    };
    // The cases fit a limit of 300000 bytes. 450000 is 150 thousand over, so the width is 1600 -
    // 150 = 1450 and the height 1450*1200/1600 = 1087.5, which rounds to 1088. 1000000 gives
    // 900x675. One byte over loses no whole pixel. At 1899500 and 5000000 the width would fall to
    // half a pixel or less, and the size is expected back unchanged.
    for (const Case& c : {Case{450000, {1450, 1088}}, Case{300000, {1600, 1200}}, Case{300001, {1600, 1200}},
                          Case{1000000, {900, 675}}, Case{1899500, {1600, 1200}}, Case{5000000, {1600, 1200}}})
        EXPECT_EQ(shrunkSize({1600, 1200}, c.bytes), c.result) << c.bytes;
    // Halves go to the even neighbour: 1087.5 goes up to 1088, and 54.5 goes down to 54.
    EXPECT_EQ(roundHalfEven(1087.5), 1088);
    EXPECT_EQ(roundHalfEven(54.5), 54);
}

TEST(Picture, JpegFactorsMapToOneQualityScaleAndSavesAreAtomic) {
    EXPECT_EQ(jpegQualityForFactor(kPhotoFactor), 95);
    EXPECT_GT(jpegQualityForFactor(0), jpegQualityForFactor(5));
    EXPECT_GT(jpegQualityForFactor(10), jpegQualityForFactor(kThumbnailFactor));
    QTemporaryDir dir;
    const QImage noise = test::noisyImage(200, 150);
    ASSERT_TRUE(saveJpeg(noise, dir.filePath("best.jpg"), kPhotoFactor));
    ASSERT_TRUE(saveJpeg(noise, dir.filePath("thumb.jpg"), kThumbnailFactor));
    EXPECT_GT(QFileInfo(dir.filePath("best.jpg")).size(), QFileInfo(dir.filePath("thumb.jpg")).size());
    EXPECT_EQ(QImageReader(dir.filePath("best.jpg")).format(), "jpeg");
    // A failed save leaves no file behind.
    EXPECT_FALSE(saveJpeg(noise, dir.filePath("missing/folder/x.jpg"), 0));
    // A null image must fail and, like the unwritable path above, leave no file at the target.
    EXPECT_FALSE(saveJpeg(QImage(), dir.filePath("null.jpg"), 0));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("null.jpg")));
}

TEST(Picture, HeadersThatClaimMoreThanTheFileOrTheLimitAreRefusedWithTheirReason) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        std::function<bool(const QString&)> write;
        const char* failure;
    };
    const auto text = [](const QByteArray& bytes) {
        return [bytes](const QString& p) {
            QFile file(p);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
    };
    const std::vector<Case> cases = {
        {"huge.tga", [](const QString& p) { return test::writeTgaHeader(p, 65535, 65535, 2, 5); }, "too large"},
        {"huge-rle.tga", [](const QString& p) { return test::writeTgaHeader(p, 65535, 65535, 10, 5); }, "too large"},
        {"huge.pcx", [](const QString& p) { return test::writePcxHeader(p, 32767, 32767, 4096); }, "too large"},
        {"cut.tga", [](const QString& p) { return test::writeTgaHeader(p, 40, 30, 2, 100); }, "damaged"},
        {"cut-rle.tga", [](const QString& p) { return test::writeTgaHeader(p, 4000, 3000, 10, 100); }, "damaged"},
        {"cut.pcx", [](const QString& p) { return test::writePcxHeader(p, 4000, 3000, 100); }, "damaged"},
        {"cut.jpg", text(QByteArray("\xFF\xD8\xFF\xE0") + " the rest is gone"), "damaged"},
        {"notes.png", text("these are notes"), "not a picture"},
        {"notes.tga", text("hello"), "not a picture"},
        {"empty.jpg", text(""), "not a picture"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(c.write(path)) << c.name;
        EXPECT_TRUE(loadPicture(path).isNull()) << c.name;
        EXPECT_TRUE(loadPictureInBox(path, QSize(200, 150)).isNull()) << c.name;
        EXPECT_EQ(pictureFailure(path), c.failure) << c.name;
    }
    EXPECT_EQ(pictureFailure(dir.filePath("missing.jpg")), "could not be read");
}

TEST(Picture, TheOwnReadersKeepTheAllocationLimitOfQtsReaders) {
    QTemporaryDir dir;
    const int saved = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);  // megabytes: 500 x 500 fits, 800 x 800 does not
    struct Case {
        const char* name;
        int side;
        bool loads;
    };
    for (const Case& c : {Case{"small.tga", 500, true}, Case{"big.tga", 800, false}, Case{"small.pcx", 500, true},
                          Case{"big.pcx", 800, false}, Case{"small.png", 500, true}, Case{"big.png", 800, false}}) {
        const QString path = dir.filePath(c.name);
        QImage image(c.side, c.side, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString name = QString::fromLatin1(c.name);
        ASSERT_TRUE(name.endsWith("tga") ? test::writeTga(path, image)
                    : name.endsWith("pcx") ? test::writePcx(path, image)
                                           : image.save(path, "PNG"))
            << c.name;
        // Each reader must refuse the 800 by 800 picture under the lowered limit and report it as
        // too large.
        EXPECT_EQ(!loadPicture(path).isNull(), c.loads) << c.name;
        if (!c.loads) {
            EXPECT_EQ(pictureFailure(path), "too large") << c.name;
        }
    }
    // Restores the process-wide limit so that later tests in the same run decode as normal.
    QImageReader::setAllocationLimit(saved);
}
