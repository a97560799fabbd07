/*
 * Draws the position marker from Media/MarkerIcon.ico. markerPicture paints the icon, scaled, into
 * a transparent pixmap of the marker's size so that its bottom-middle tip lands on the marked
 * point. markerCursor uses the same icon with that tip as hot spot. A missing icon gives an empty
 * marker and a cross cursor.
 */
#include "shell/position_marker.h"

#include <QPainter>

#include "platform/program_folder.h"
#include "platform/twips.h"

namespace tresko {

namespace {

QPixmap markerIcon(const ProgramFolder& folder) {
    return QPixmap(folder.path(QStringLiteral("Media/MarkerIcon.ico")));
}

}  // namespace

QPixmap markerPicture(const ProgramFolder& folder) {
    const QPixmap icon = markerIcon(folder);
    QPixmap marker(twipsToPixels(kMarkerWidth), twipsToPixels(kMarkerHeight));
    marker.fill(Qt::transparent);
    if (icon.isNull()) return marker;
    // The icon's tip is at the middle of its bottom edge; bring it onto the point.
    const double scale = 0.6 * screenScale();
    const QSizeF size(icon.width() * scale, icon.height() * scale);
    // The marked point lies kMarkerLeftOfPoint and kMarkerAbovePoint twips inside the pixmap,
    // turned into pixels; the icon is drawn centred above it.
    const QPointF tip(kMarkerLeftOfPoint / twipsPerPixel(), kMarkerAbovePoint / twipsPerPixel());
    QPainter painter(&marker);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(QPointF(tip.x() - size.width() / 2, tip.y() - size.height()), size), icon,
                       QRectF(icon.rect()));
    return marker;
}

QCursor markerCursor(const ProgramFolder& folder) {
    const QPixmap icon = markerIcon(folder);
    if (icon.isNull()) return QCursor(Qt::CrossCursor);
    return QCursor(icon, icon.width() / 2, icon.height() - 1);
}

}  // namespace tresko
