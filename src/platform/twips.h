// Geometry in twips, the unit the windows were drawn in: 15 twips to a pixel.
#pragma once

#include <QRectF>

class QWidget;

namespace tresko {

inline constexpr int kTwipsPerPixel = 15;

int twipsToPixels(double twips);
double pixelsToTwips(int pixels);
QRect twipsToPixels(const QRectF& twips);

// Places a widget by twips. The exact twips are kept with the widget so that
// repeated computations on them do not drift through rounding to pixels.
void setTwipsGeometry(QWidget* widget, const QRectF& twips);
QRectF twipsGeometry(const QWidget* widget);

}  // namespace tresko
