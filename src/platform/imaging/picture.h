// Pictures as the album handles them: loading any supported file (JPEG, BMP, TIFF, ICO,
// PNG, PCX, TGA), decoding at the size that is needed, and saving as JPEG with the
// album's compression factors.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "platform/saved_file.h"

namespace tresko {

// The file patterns the album accepts, matched without regard to case.
QStringList pictureFilePatterns();

// The picture's size in pixels, read from its header; invalid when unreadable.
QSize pictureSize(const QString& path);
inline QSizeF pictureSizeInTwips(QSize pixels) { return QSizeF(pixels.width() * 15.0, pixels.height() * 15.0); }

// Loads a picture, decoded directly at `size` when one is given (JPEG decoders then
// scale while decoding). A null image when the file cannot be read.
QImage loadPicture(const QString& path, QSize size = {});

// Why a picture file could not be loaded, in a few words for a list of failures: "could
// not be read", "not a picture", "too large" (over the pixel limit) or "damaged".
QString pictureFailure(const QString& path);

// Loads a picture scaled in proportion to fill a box on its longer side, decoded at that
// size; with enlarge false a picture that fits is loaded at its own size. natural, when
// given, receives the picture's own size (invalid when unreadable). A null image when
// the file cannot be read.
QImage loadPictureInBox(const QString& path, QSize box, QSize* natural = nullptr, bool enlarge = true);

// A JPEG compression factor: 0 keeps the most detail (photos), 15 compresses hard
// (thumbnails). Every caller goes through this one mapping.
int jpegQualityForFactor(int factor);

// Writes the image as a JPEG beside path and renames it into place. False on failure;
// the existing file is then untouched, and *failure (when given) says why in the system's
// words with its error number (a full disk, a folder that cannot be written), without the
// file's name.
bool saveJpeg(const QImage& image, const QString& path, int factor, WriteFailure* failure = nullptr);

// The thumbnail of a picture: 73 pixels on its longer side (width when landscape,
// height otherwise), the other side in proportion, halves rounded to even.
QSize thumbnailSize(QSize picture);
inline constexpr int kThumbnailSide = 73;
inline constexpr int kThumbnailFactor = 15;
inline constexpr int kPhotoFactor = 0;

// "Reduce size for images over 300k": the width loses one pixel per 1000 bytes above
// 300000 and the height keeps the proportion. The picture's own size when the file is
// not over the limit or the width would fall below one pixel.
QSize shrunkSize(QSize picture, qint64 fileBytes);
inline constexpr qint64 kShrinkLimit = 300000;

// Rounds to the nearest whole number, halves to the even neighbour.
int roundHalfEven(double value);

}  // namespace tresko
