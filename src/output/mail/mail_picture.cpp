#include "output/mail/mail_picture.h"

#include <algorithm>

#include "platform/imaging/picture.h"

namespace tresko {

namespace {

// The largest side a picture's size holds.
constexpr double kLargestSide = 32767;

}  // namespace

std::optional<QSize> mailPictureSize(QSize picture) {
    const double w = picture.width();
    const double h = picture.height();
    double width = w;
    double height = h;
    if (w > kMailPictureWidth && h != 0) {
        width = kMailPictureWidth;
        height = kMailPictureWidth * h / w;
    } else if (h > kMailPictureHeight && w != 0) {
        width = kMailPictureHeight * w / h;
        height = kMailPictureHeight;
    } else {
        return picture;
    }
    if (width > kLargestSide || height > kLargestSide) return std::nullopt;
    // A sliver of a picture keeps one pixel of its short side.
    return QSize(std::max(1, roundHalfEven(width)), std::max(1, roundHalfEven(height)));
}

QImage loadMailPicture(const QString& path) {
    const QSize natural = pictureSize(path);
    if (!natural.isValid() || natural.isEmpty()) return {};
    const std::optional<QSize> size = mailPictureSize(natural);
    return size ? loadPicture(path, *size) : QImage();
}

}  // namespace tresko
