// The region the user marks on a photo for a template's photo box: a rectangle with the
// box's proportions that is dragged, resized along its diagonal by a handle at its lower
// right corner, and scrolled with the photo. Places are in twips of the view that shows
// the photo; the photo lies at minus the scroll values in it.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace tresko {

class RegionMark {
public:
    // Starts the rectangle at 10, 10 with the box's size, the photo unscrolled.
    void start(QSizeF boxSize);

    QRectF rect() const { return rect_; }
    // The handle's top left corner: the rectangle's lower right corner.
    QPointF handle() const { return handle_; }
    QPointF scroll() const { return QPointF(lastH_, lastV_); }
    bool dragging() const { return dragging_; }

    // A press at a point of the photo: inside the rectangle it starts a drag.
    void press(QPointF onPhoto);
    // The pointer moved to a point of the photo: a drag moves the rectangle there.
    void moveTo(QPointF onPhoto);
    void release() { dragging_ = false; }

    // The handle was dragged to this horizontal place on the photo: it slides along the
    // rectangle's diagonal and the rectangle follows, keeping its proportions. Nothing
    // happens left of the rectangle's left edge.
    void resizeTo(double xOnPhoto);

    // The photo scrolled to these values: the rectangle stays on the same part of it.
    void scrollTo(double horizontal, double vertical);

    // The part of the photo under the rectangle, in the photo's twips.
    QRectF onPhoto() const { return rect_.translated(lastH_, lastV_); }

private:
    QRectF rect_;
    QPointF handle_;
    QPointF grip_;  // the pointer's offset inside the rectangle while it is dragged
    bool dragging_ = false;
    double lastH_ = 0;
    double lastV_ = 0;
};

}  // namespace tresko
