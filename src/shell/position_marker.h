// The marker of a person's stored position on a photo, and the cursor used to mark one.
#pragma once

#include <QCursor>
#include <QPixmap>
#include <QRectF>

namespace tresko {

class ProgramFolder;

// The marker is drawn with its top-left corner this far left of and above the point.
inline constexpr double kMarkerLeftOfPoint = 100;  // twips
inline constexpr double kMarkerAbovePoint = 288;   // twips
inline constexpr double kMarkerWidth = 285;
inline constexpr double kMarkerHeight = 360;
// Positions are stored on the data editor's picture, whose longer side is this long.
inline constexpr double kMarkedPictureSide = 5760;  // twips

// Where the marker goes for a position stored at (x, y) on a photo placed at photo
// (twips), shown scale times the size it is stored at.
inline QRectF markerPlace(const QRectF& photo, double x, double y, double scale = 1) {
    return QRectF(photo.left() + x * scale - kMarkerLeftOfPoint, photo.top() + y * scale - kMarkerAbovePoint, kMarkerWidth,
                  kMarkerHeight);
}

// The marker picture, 285 x 360 twips, its tip at the marked point.
QPixmap markerPicture(const ProgramFolder& folder);
// The cursor over a photo while names are being marked: Media/MarkerIcon.ico, tip as hot spot.
QCursor markerCursor(const ProgramFolder& folder);

}  // namespace tresko
