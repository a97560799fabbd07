/*
 * Turns the dialog's optimisation choice into a size limit and writes each photo's picture for the
 * album. A photo goes out as a JPEG resized to that limit when a limit applies and the picture
 * decodes; otherwise it is copied unchanged. Either way, a preview is made when a valid box is
 * given.
 */
#include "output/export/web_album_photo.h"

#include <QDir>

#include "output/export/folder_copy.h"
#include "platform/imaging/picture.h"
#include "platform/imaging/picture_operations.h"

namespace tresko {

std::optional<SizeLimit> sizeLimitFor(int optimisation) {
    // Any index outside the enum's values, -1 included, matches no case and yields no limit.
    switch (static_cast<WebOptimisation>(optimisation)) {
    case WebOptimisation::Screen800: return SizeLimit{620, 400, 0};
    case WebOptimisation::WebUpload: return SizeLimit{500, 320, 10};
    case WebOptimisation::Screen1024: return SizeLimit{760, 510, 0};
    case WebOptimisation::None: break;
    }
    return std::nullopt;
}

QSize exportedSize(QSize picture, const SizeLimit& limit) {
    const double w = picture.width();
    const double h = picture.height();
    // With Screen800, 1600x1200 becomes 620x465 and 1200x1600 becomes 300x400; a square 1000x1000
    // matches neither branch.
    if (picture.width() > limit.width && w > h) return QSize(limit.width, roundHalfEven(limit.width / w * h));
    if (picture.height() > limit.height && h > w) return QSize(roundHalfEven(limit.height / h * w), limit.height);
    return picture;
}

bool exportPhoto(const QString& source, const QString& target, const std::optional<SizeLimit>& limit, QSize previewBox,
                 QImage* preview, QString* error) {
    QImage picture;
    if (limit) {
        const QSize size = pictureSize(source);
        if (size.isValid() && !size.isEmpty()) {
            const QSize saved = exportedSize(size, *limit);
            // An invalid size is passed when no resize is needed.
            picture = loadPicture(source, saved == size ? QSize() : saved);
        }
    }
    // The picture stays null without a limit, with an unreadable size, or when decoding fails, and
    // in each case the file is copied instead.
    if (picture.isNull()) {
        if (!copyReplacing(source, target, error)) return false;
        // The photo as the dialog shows it while it is copied.
        if (previewBox.isValid()) *preview = loadPictureInBox(source, previewBox, nullptr, false);
        return true;
    }
    if (!saveJpeg(picture, target, limit->jpegFactor)) {
        *error = QStringLiteral("Could not write %1.").arg(QDir::toNativeSeparators(target));
        return false;
    }
    if (previewBox.isValid()) {
        // The preview is never larger than the saved picture: 620x465 in a 200x200 box gives
        // 200x150, while 100x75 stays 100x75.
        const QSize fitted = picture.size().boundedTo(picture.size().scaled(previewBox, Qt::KeepAspectRatio));
        *preview = imaging::reduce(picture, fitted);
    }
    return true;
}

}  // namespace tresko
