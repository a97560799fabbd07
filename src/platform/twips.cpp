#include "platform/twips.h"

#include <QVariant>
#include <QWidget>

#include <cmath>

namespace tresko {

namespace {
const char* const kTwipsProperty = "twipsGeometry";
}

int twipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

double pixelsToTwips(int pixels) {
    return static_cast<double>(pixels) * kTwipsPerPixel;
}

QRect twipsToPixels(const QRectF& twips) {
    const int left = twipsToPixels(twips.left());
    const int top = twipsToPixels(twips.top());
    return QRect(left, top, twipsToPixels(twips.left() + twips.width()) - left,
                 twipsToPixels(twips.top() + twips.height()) - top);
}

void setTwipsGeometry(QWidget* widget, const QRectF& twips) {
    widget->setProperty(kTwipsProperty, twips);
    widget->setGeometry(twipsToPixels(twips));
}

QRectF twipsGeometry(const QWidget* widget) {
    const QVariant kept = widget->property(kTwipsProperty);
    // Trust the kept twips only while the widget still sits where they put it.
    if (kept.isValid() && twipsToPixels(kept.toRectF()) == widget->geometry()) return kept.toRectF();
    const QRect pixels = widget->geometry();
    return QRectF(pixelsToTwips(pixels.left()), pixelsToTwips(pixels.top()), pixelsToTwips(pixels.width()),
                  pixelsToTwips(pixels.height()));
}

}  // namespace tresko
