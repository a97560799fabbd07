#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tresko {

namespace {

const char* const kTwipsProperty = "twipsGeometry";
// The height of the screen the windows were drawn for.
constexpr double kDrawnForHeight = 768;

std::optional<double>& fixedScale() {
    static std::optional<double> scale;
    return scale;
}

}  // namespace

double screenScale() {
    if (fixedScale()) return *fixedScale();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Before the application has a screen nothing is shown yet: the drawn-for size stands in.
    if (!screen) return 1;
    fixedScale() = std::max(1.0, screen->availableGeometry().height() / kDrawnForHeight);
    return *fixedScale();
}

void setScreenScaleForTests(double scale) {
    fixedScale() = scale;
}

double twipsPerPixel() {
    return kTwipsPerPixel / screenScale();
}

int twipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips * screenScale() / kTwipsPerPixel));
}

double pixelsToTwips(int pixels) {
    return static_cast<double>(pixels) * kTwipsPerPixel / screenScale();
}

double shownPoints(double points) {
    return points * screenScale();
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
