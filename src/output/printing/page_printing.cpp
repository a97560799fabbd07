/*
 * Prints one PageDrawing on a paged device in three stages: setPaper applies the paper,
 * orientation and zero margins; every picture that names a file is decoded at the device-pixel
 * size of its place, with the decodes running side by side; only then does a QPainter, scaled so
 * that one unit is one twip, draw the items in order. Progress goes through the optional callback
 * at the start, at each picture, when drawing begins and at the end. A paper or picture failure
 * returns its message before the painter begins.
 */
#include "output/printing/page_printing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>
#include <future>
#include <vector>

#include "platform/imaging/background_decoding.h"
#include "platform/imaging/picture.h"

namespace tresko {

namespace {

constexpr double kTwipsPerInch = 1440;

// A layout size is set upright (short side first), and its own shape then decides the orientation,
// overriding the dialog's choice: 8640 x 5760 twips asks for 4 x 6 inches, landscape. Without one,
// letter false leaves the device's paper as it is.
QString setPaper(QPagedPaintDevice& device, const PageDrawing& page, const PageChoices& choices) {
    QPageLayout::Orientation orientation = choices.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (page.pageSize) {
        const QSizeF twips = *page.pageSize;
        const QSizeF upright(std::min(twips.width(), twips.height()), std::max(twips.width(), twips.height()));
        if (!device.setPageSize(QPageSize(upright / kTwipsPerInch, QPageSize::Inch)))
            return QStringLiteral("The printer does not take paper of %1 x %2 inches.")
                .arg(upright.width() / kTwipsPerInch)
                .arg(upright.height() / kTwipsPerInch);
        orientation = twips.width() > twips.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    } else if (choices.letter && !device.setPageSize(QPageSize(QPageSize::Letter))) {
        return QStringLiteral("The printer does not take Letter paper.");
    }
    if (!device.setPageOrientation(orientation)) return QStringLiteral("The printer refused the page's orientation.");
    // Zero margins make twip coordinates count from the paper's corner, which every layout
    // assumes.
    if (!device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point))
        return QStringLiteral("The printer refused to print from the paper's edge.");
    return {};
}

// The size in device pixels of a place given in twips.
QSize devicePixels(const QSizeF& twips, const QPagedPaintDevice& device) {
    // Rounds up and keeps at least one pixel, so an empty place still asks for a valid box: 1440
    // twips at 300 dpi gives 300 pixels.
    return QSize(std::max(1, static_cast<int>(std::ceil(twips.width() * device.logicalDpiX() / kTwipsPerInch))),
                 std::max(1, static_cast<int>(std::ceil(twips.height() * device.logicalDpiY() / kTwipsPerInch))));
}

}  // namespace

QString printPage(QPagedPaintDevice& device, const PageDrawing& page, const PageChoices& choices,
                  const PrintProgress& progress) {
    // Negative values are skipped, so items marked -1, such as the viewer's names grids, leave the
    // bar where it is.
    const auto report = [&](int value) {
        if (progress && value >= 0) progress(value, page.progress.maximum);
    };
    report(page.progress.start);
    if (QString refused = setPaper(device, page, choices); !refused.isEmpty()) return refused;

    // Each picture is decoded from its file for the size it prints at, never larger than the
    // file holds; the page's pictures decode side by side.
    std::vector<QImage> images(page.items.size());
    {
        PictureDecoder decoder(4);
        // One future per item; text items and pictures without a file keep an empty future, which
        // the second loop never reads.
        std::vector<std::future<BoxedPicture>> decoding(page.items.size());
        for (size_t i = 0; i < page.items.size(); ++i) {
            const auto* picture = std::get_if<PlacedPicture>(&page.items[i]);
            if (picture && !picture->file.isEmpty())
                decoding[i] = decoder.inBox(picture->file, devicePixels(picture->place.size(), device), false);
        }
        // Waits for the pictures in item order; the bar moves as each is collected, not as each
        // decode finishes.
        for (size_t i = 0; i < page.items.size(); ++i) {
            const auto* picture = std::get_if<PlacedPicture>(&page.items[i]);
            if (!picture) continue;
            if (picture->file.isEmpty()) {
                images[i] = picture->image;
            } else {
                images[i] = decoding[i].get().image;
                // A null result means the decode failed; the early return comes before the painter
                // begins, so nothing has reached the printer.
                if (images[i].isNull())
                    return QStringLiteral("The picture %1 cannot be printed: %2.").arg(picture->file, pictureFailure(picture->file));
            }
            report(picture->progress);
        }
    }

    report(page.progress.drawing);
    QPainter painter;
    if (!painter.begin(&device)) return QStringLiteral("The printer could not begin the page.");
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // From here on, painter units are twips: at 600 dpi each unit is 600/1440 of a device pixel.
    painter.scale(device.logicalDpiX() / kTwipsPerInch, device.logicalDpiY() / kTwipsPerInch);
    QFont font(QStringLiteral("Liberation Sans"));
    // 200 units in twip space, i.e. 10 points on paper once the scale applies.
    font.setPixelSize(static_cast<int>(kPrintedTextSize));
    painter.setFont(font);
    painter.setPen(Qt::black);
    // drawText places text by its baseline, so the device's ascent is added to turn PlacedText's
    // top-left into one.
    const double ascent = QFontMetricsF(font, &device).ascent();
    for (size_t i = 0; i < page.items.size(); ++i) {
        if (const auto* picture = std::get_if<PlacedPicture>(&page.items[i])) {
            if (!images[i].isNull()) painter.drawImage(picture->place, images[i]);
        } else {
            const auto& text = std::get<PlacedText>(page.items[i]);
            painter.drawText(QPointF(text.topLeft.x(), text.topLeft.y() + ascent), text.text);
        }
    }
    // Ending the painter ends the document, which sends the page.
    if (!painter.end()) return QStringLiteral("The printer could not finish the page.");
    report(page.progress.end);
    return {};
}

}  // namespace tresko
