// Opaque PNGs passed to a JPEG a row at a time: the same files and reductions as when the
// picture is decoded whole, and anything that cannot pass so left to the whole decode.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <png.h>
#include <vector>

#include "platform/imaging/picture.h"
#include "platform/imaging/picture_operations.h"
#include "platform/imaging/png_reader.h"
#include "platform/imaging/png_to_jpeg.h"
#include "support/file_bytes.h"

using namespace tresko;

namespace {

// Different in every pixel, so that a row or a channel out of place shows.
QImage gradient(QSize size, QImage::Format format) {
    // The channels wrap with % 256 because the 800-pixel width and 600 rows exceed a byte.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x % 256, (y * 3) % 256, (x * y) % 256));
    return image.convertToFormat(format);
}

// Qt writes no interlaced PNG: libpng does.
bool writeInterlacedPng(const QString& path, const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    // Eight-bit RGB with Adam7 interlacing, matching the RGB888 rows converted above.
    png_set_IHDR(png, info, rgb.width(), rgb.height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Every row is handed over once per pass and libpng takes from each row the pixels that pass
    // needs, so the whole image goes through passes times.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < rgb.height(); ++y) png_write_row(png, rgb.constScanLine(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

const QSize kPicture(800, 600);
// For 800x600 these are the 73x55 thumbnail and a 160x120 preview, and the results keep this
// order.
const Reductions kThumbnailAndPreview = [](QSize picture) {
    return std::vector<QSize>{thumbnailSize(picture), picture.scaled(QSize(160, 160), Qt::KeepAspectRatio)};
};

}  // namespace

TEST(PngAsJpeg, WritesWhatTheWholePictureWouldGiveRowByRow) {
    QTemporaryDir dir;
    const std::vector<std::pair<const char*, QImage::Format>> kinds = {
        {"rgb", QImage::Format_RGB32}, {"gray", QImage::Format_Grayscale8}, {"palette", QImage::Format_Indexed8},
        {"sixteen bits", QImage::Format_RGBX64}};
    for (const auto& [name, format] : kinds) {
        SCOPED_TRACE(name);
        const QString source = dir.filePath(QString::fromLatin1(name) + ".png");
        ASSERT_TRUE(gradient(kPicture, format).save(source, "PNG"));
        const QImage whole = readOpaquePng(source);
        ASSERT_FALSE(whole.isNull());
        // The check on the file must pass for every opaque kind, including gray, palette and
        // sixteen bits.
        ASSERT_TRUE(passesRowByRow(source, kThumbnailAndPreview));

        const QString streamed = dir.filePath(QString::fromLatin1(name) + "-rows.jpg");
        const std::optional<PngAsJpeg> written = pngAsJpeg(source, streamed, jpegQualityForFactor(kPhotoFactor), kThumbnailAndPreview);
        ASSERT_TRUE(written.has_value());
        EXPECT_FALSE(written->writeFailure.failed()) << written->writeFailure.reason.toStdString();
        const std::vector<QSize> sizes = kThumbnailAndPreview(kPicture);
        ASSERT_EQ(written->reduced.size(), sizes.size());
        // Each reduction made while streaming must equal reducing the whole decoded picture, in
        // the order the reductions list them.
        for (std::size_t i = 0; i < sizes.size(); ++i) EXPECT_EQ(written->reduced[i], imaging::reduce(whole, sizes[i])) << i;

        // The very file Qt's writer makes of the whole picture.
        const QString saved = dir.filePath(QString::fromLatin1(name) + "-whole.jpg");
        ASSERT_TRUE(saveJpeg(whole, saved, kPhotoFactor));
        // Byte-for-byte equality with saveJpeg of the whole picture at the same photo factor is
        // what lets the row-by-row path stand in for the whole decode.
        EXPECT_EQ(test::bytesOf(streamed), test::bytesOf(saved));
        EXPECT_EQ(pictureSize(streamed), kPicture);
    }
}

TEST(PngAsJpeg, WhatCannotPassRowByRowIsLeftToTheWholeDecodeWithNothingWritten) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        std::function<bool(const QString&)> write;
        Reductions reductions = kThumbnailAndPreview;
        bool foundOnTheWay = false;  // the header alone does not tell
    };
    QImage translucent = gradient(kPicture, QImage::Format_ARGB32);
    translucent.setPixel(3, 4, qRgba(10, 20, 30, 40));
    // Only the file cut off half way passes the header check and fails later, during decoding;
    // passesRowByRow already refuses the others. A 640x480 preview, 0.8 of the picture, is refused
    // as a reduction this path does not take.
    const std::vector<Case> cases = {
        {"interlaced", [](const QString& p) { return writeInterlacedPng(p, gradient(kPicture, QImage::Format_RGB32)); }},
        {"translucent", [&](const QString& p) { return translucent.save(p, "PNG"); }},
        {"a JPEG named .png", [](const QString& p) { return gradient(kPicture, QImage::Format_RGB32).save(p, "JPEG"); }},
        {"cut off half way",
         [](const QString& p) {
             if (!gradient(kPicture, QImage::Format_RGB32).save(p, "PNG")) return false;
             const QByteArray bytes = test::bytesOf(p);
             return test::writeBytes(p, bytes.left(bytes.size() / 2));
         },
         kThumbnailAndPreview, true},
        {"a preview nearly as large as the picture",
         [](const QString& p) { return gradient(kPicture, QImage::Format_RGB32).save(p, "PNG"); },
         [](QSize picture) { return std::vector<QSize>{picture * 0.8}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = dir.filePath(QString::fromLatin1(c.name) + ".png");
        ASSERT_TRUE(c.write(source));
        const QString target = dir.filePath(QString::fromLatin1(c.name) + ".jpg");
        EXPECT_EQ(passesRowByRow(source, c.reductions), c.foundOnTheWay);
        // Whether it is refused early or late, pngAsJpeg returns no value and must leave no target
        // file, so the caller can fall back to the whole decode.
        EXPECT_FALSE(pngAsJpeg(source, target, 90, c.reductions).has_value());
        EXPECT_FALSE(QFile::exists(target));
    }
}

TEST(PngAsJpeg, AFileThatCannotBeWrittenIsNamedWithTheSystemsReason) {
    QTemporaryDir dir;
    const QString source = dir.filePath("picture.png");
    ASSERT_TRUE(gradient(kPicture, QImage::Format_RGB32).save(source, "PNG"));
    // The folder does not exist, so opening the target fails with ENOENT.
    const QString target = dir.filePath("no such folder/picture.jpg");
    const std::optional<PngAsJpeg> written = pngAsJpeg(source, target, 90, kThumbnailAndPreview);
    // A failed write still returns a value, because the source itself could pass. It carries the
    // system's text and errno, returns no reductions and leaves no file.
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->writeFailure.reason, "No such file or directory");
    EXPECT_EQ(written->writeFailure.systemError, ENOENT);
    EXPECT_TRUE(written->reduced.empty());
    EXPECT_FALSE(QFile::exists(target));
}
