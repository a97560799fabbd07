#include "platform/imaging/picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/imaging/pcx_reader.h"
#include "platform/imaging/jpeg_row_writer.h"
#include "platform/imaging/png_reader.h"
#include "platform/imaging/pixel_limit.h"
#include "platform/imaging/tga_reader.h"
#include "platform/saved_file.h"

namespace tresko {

namespace {

// Pictures Qt does not read (PCX) or reads only in part (TGA without its version 2
// footer) go through readers of our own, chosen by the file's name.
enum class OwnFormat { None, Pcx, Tga };

OwnFormat ownFormatOf(const QString& path) {
    if (path.endsWith(QLatin1String(".pcx"), Qt::CaseInsensitive)) return OwnFormat::Pcx;
    if (path.endsWith(QLatin1String(".tga"), Qt::CaseInsensitive)) return OwnFormat::Tga;
    return OwnFormat::None;
}

QByteArray readAll(const QString& path, qint64 limit = -1) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return limit < 0 ? file.readAll() : file.read(limit);
}

QImage readOwn(OwnFormat format, const QString& path) {
    const QByteArray data = readAll(path);
    return format == OwnFormat::Pcx ? readPcx(data) : readTga(data);
}

}  // namespace

QStringList pictureFilePatterns() {
    return {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.jpe"), QStringLiteral("*.bmp"),
            QStringLiteral("*.tif"), QStringLiteral("*.tiff"), QStringLiteral("*.ico"), QStringLiteral("*.png"),
            QStringLiteral("*.pcx"), QStringLiteral("*.tga")};
}

int roundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

namespace {

bool turnsSideways(const QImageReader& reader) {
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
}

// The picture's size as shown, turned as its EXIF says; invalid when the header does not
// tell it without decoding.
QSize headerSize(const QImageReader& reader) {
    QSize size = reader.size();
    if (size.isValid() && turnsSideways(reader)) size.transpose();
    return size;
}

// Decodes the reader's picture at `size` as shown, or at its own size when `size` is
// invalid; `natural` is its size as shown, when already known.
QImage readAtSize(QImageReader& reader, QSize size, QSize natural = QSize()) {
    if (size.isValid()) {
        if (!natural.isValid()) natural = headerSize(reader);
        // The reader scales before turning the picture, so ask for the stored orientation;
        // at the picture's own size it is not asked to scale at all.
        if (size != natural) {
            QSize stored = size;
            if (turnsSideways(reader)) stored.transpose();
            reader.setScaledSize(stored);
        }
    }
    QImage image = reader.read();
    if (!image.isNull() && size.isValid() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

}  // namespace

QSize pictureSize(const QString& path) {
    switch (ownFormatOf(path)) {
    case OwnFormat::Pcx: return pcxSize(readAll(path, 128));
    case OwnFormat::Tga: return tgaSize(readAll(path, 18));
    case OwnFormat::None: break;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = headerSize(reader);
    // Readers that cannot tell the size without decoding (some TGA files) decode it.
    if (!size.isValid() && reader.canRead()) {
        QImage image = reader.read();
        return image.size();
    }
    return size;
}

QString pictureFailure(const QString& path) {
    if (!QFile(path).open(QIODevice::ReadOnly)) return QStringLiteral("could not be read");
    QSize claimed;
    if (ownFormatOf(path) != OwnFormat::None) {
        claimed = pictureSize(path);
    } else {
        QImageReader reader(path);
        if (!reader.canRead()) return QStringLiteral("not a picture");
        claimed = reader.size();
        // A known format whose header gives no size is damaged, not foreign.
        if (!claimed.isValid()) return QStringLiteral("damaged");
    }
    if (!claimed.isValid()) return QStringLiteral("not a picture");
    return withinPixelLimit(claimed) ? QStringLiteral("damaged") : QStringLiteral("too large");
}

QImage loadPictureInBox(const QString& path, QSize box, QSize* natural, bool enlarge) {
    // One reader tells the size and decodes: a page of thumbnails opens each file once.
    std::optional<QImageReader> reader;
    QSize size;
    if (ownFormatOf(path) == OwnFormat::None) {
        reader.emplace(path);
        reader->setAutoTransform(true);
        size = headerSize(*reader);
    }
    if (!size.isValid()) {
        reader.reset();
        size = pictureSize(path);
    }
    if (natural) *natural = size;
    if (!size.isValid() || size.isEmpty()) return {};
    const bool fits = size.width() <= box.width() && size.height() <= box.height();
    const QSize shown = fits && !enlarge ? size : size.scaled(box, Qt::KeepAspectRatio);
    return reader ? readAtSize(*reader, shown, size) : loadPicture(path, shown);
}

QImage loadPicture(const QString& path, QSize size) {
    if (const OwnFormat format = ownFormatOf(path); format != OwnFormat::None) {
        QImage image = readOwn(format, path);
        return size.isValid() && !image.isNull() ? image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                                 : image;
    }
    if (!size.isValid() && path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        QImage png = readOpaquePng(path);
        if (!png.isNull()) return png;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return readAtSize(reader, size);
}

int jpegQualityForFactor(int factor) {
    // Factor 0 gives 95, factor 15 gives 65: two points of quality per step.
    return std::clamp(95 - 2 * factor, 10, 95);
}

bool saveJpeg(const QImage& image, const QString& path, int factor, WriteFailure* failure) {
    WriteFailure dropped;
    if (!failure) failure = &dropped;  // the caller names the failure in its own words
    if (image.isNull()) {
        *failure = {QStringLiteral("there is no picture")};
        return false;
    }
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(jpegQualityForFactor(factor));
    writer.setOptimizedWrite(optimizedCodingPays(image.size()));
    if (!writer.write(image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_RGB32) : image)) {
        *failure = {writer.errorString()};
        return false;
    }
    return saveWholeFile(path, encoded, failure);
}

QSize thumbnailSize(QSize picture) {
    const double w = picture.width();
    const double h = picture.height();
    if (w <= 0 || h <= 0) return {};
    if (w > h) return QSize(kThumbnailSide, std::max(1, roundHalfEven(kThumbnailSide / w * h)));
    return QSize(std::max(1, roundHalfEven(kThumbnailSide / h * w)), kThumbnailSide);
}

QSize shrunkSize(QSize picture, qint64 fileBytes) {
    if (fileBytes <= kShrinkLimit || picture.width() <= 0) return picture;
    const double over = (fileBytes - kShrinkLimit) / 1000.0;
    const double width = picture.width();
    const double newWidth = width - over;
    const int roundedWidth = roundHalfEven(newWidth);
    const int roundedHeight = roundHalfEven(picture.height() * newWidth / width);
    if (roundedWidth < 1 || roundedHeight < 1) return picture;
    return QSize(roundedWidth, roundedHeight);
}

}  // namespace tresko
