#include "output/designer/region_mark.h"

#include <cmath>

namespace tresko {

void RegionMark::start(QSizeF boxSize) {
    rect_ = QRectF(QPointF(10, 10), boxSize);
    handle_ = rect_.bottomRight();
    dragging_ = false;
    lastH_ = 0;
    lastV_ = 0;
}

void RegionMark::press(QPointF onPhoto) {
    const QRectF shown = this->onPhoto();
    const bool inside = shown.left() < onPhoto.x() && onPhoto.x() < shown.right() && shown.top() < onPhoto.y() &&
                        onPhoto.y() < shown.bottom();
    if (!inside) return;
    grip_ = QPointF(std::round(onPhoto.x() - rect_.left()), std::round(onPhoto.y() - rect_.top()));
    dragging_ = true;
}

void RegionMark::moveTo(QPointF onPhoto) {
    if (!dragging_) return;
    // The rectangle may leave the photo: the part outside copies as empty.
    rect_.moveTopLeft(onPhoto - grip_);
    handle_ = rect_.bottomRight();
}

void RegionMark::resizeTo(double xOnPhoto) {
    const double x = xOnPhoto - lastH_;
    if (x <= rect_.left() || rect_.width() <= 0) return;
    // The line through the rectangle's top left corner and the handle: the handle slides
    // along it, so the rectangle keeps the proportions it started with.
    const double slope = rect_.height() / rect_.width();
    handle_ = QPointF(x, rect_.top() + (x - rect_.left()) * slope);
    rect_.setBottomRight(handle_);
}

void RegionMark::scrollTo(double horizontal, double vertical) {
    rect_.translate(-(horizontal - lastH_), -(vertical - lastV_));
    handle_ = rect_.bottomRight();
    lastH_ = horizontal;
    lastV_ = vertical;
}

}  // namespace tresko
