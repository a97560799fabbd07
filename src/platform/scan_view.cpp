/*
 * ScanView paints a picture at a zoom factor, with saved marks and two overlay layers on top. It
 * turns left-button drags on its viewport into calls on the SelectionOverlay of the ScanSelection
 * it is given. A picture pixel maps to a view pixel as picture × zoom − scroll offset; toView and
 * toPicture are the two directions. The scroll ranges are recomputed whenever the picture, zoom,
 * bars or size change. A press records dragStart_ and draggedItem_ (0 for a rectangle being
 * drawn), and moves only repaint a preview. Only the release changes the model.
 */
#include "platform/scan_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/imaging/picture.h"
#include "platform/overlay/scan_selection.h"

namespace tresko {

namespace {

using overlay::Bounds;
using overlay::Item;
using overlay::Tool;

constexpr int kHandle = 6;          // side of a selected item's handles, in view pixels
constexpr int kHighlightAlpha = 110;  // a highlight fill lets the picture show through

}  // namespace

ScanView::ScanView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setScrollBars(overlay::ScrollBars::None);
    // Without tracking, move events reach mouseMoveEvent only while a button is held, which is all
    // the drag preview needs.
    viewport()->setMouseTracking(false);
    viewport()->setAutoFillBackground(false);
}

void ScanView::setSelection(overlay::ScanSelection* selection) {
    if (selection_) disconnect(selection_, nullptr, this, nullptr);
    selection_ = selection;
    if (selection) {
        // The viewport repaints on any model change, and the cursor follows the selection's state.
        connect(&selection->overlay(), &overlay::SelectionOverlay::changed, viewport(), qOverload<>(&QWidget::update));
        connect(selection, &overlay::ScanSelection::stateChanged, this, &ScanView::updatePointer);
    }
    updatePointer();
    viewport()->update();
}

overlay::SelectionOverlay* ScanView::overlay() const {
    return selection_ ? &selection_->overlay() : nullptr;
}

void ScanView::setPicture(const QImage& picture) {
    picture_ = picture;
    updateScrollRanges();
    viewport()->update();
}

void ScanView::setSavedMarks(std::vector<overlay::SavedMark> marks) {
    marks_ = std::move(marks);
    viewport()->update();
}

void ScanView::setZoom(double factor) {
    // Rejects zero, negatives and NaN, since positions are divided by zoom_.
    if (!(factor > 0)) return;
    zoom_ = factor;
    updateScrollRanges();
    viewport()->update();
}

double ScanView::fitPicture() {
    // With the bars off, the viewport fills the frameless widget, so size() is the room the
    // picture gets. The smaller ratio fits both sides: for example, 1600×900 in 800×600 gives
    // min(0.5, 0.667) = 0.5.
    setScrollBars(overlay::ScrollBars::None);
    if (picture_.isNull()) return zoom_;
    const QSize room = size();
    setZoom(std::min(static_cast<double>(room.width()) / picture_.width(),
                     static_cast<double>(room.height()) / picture_.height()));
    return zoom_;
}

void ScanView::setScrollBars(overlay::ScrollBars bars) {
    bars_ = bars;
    const auto policy = [bars](overlay::ScrollBars side) {
        return (static_cast<int>(bars) & static_cast<int>(side)) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    };
    setHorizontalScrollBarPolicy(policy(overlay::ScrollBars::Horizontal));
    setVerticalScrollBarPolicy(policy(overlay::ScrollBars::Vertical));
    updateScrollRanges();
}

QPoint ScanView::scrollOffset() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QPointF ScanView::toPicture(QPointF viewPixel) const {
    return (viewPixel + QPointF(scrollOffset())) / zoom_;
}

QRect ScanView::toView(const Bounds& bounds) const {
    const QPoint offset = scrollOffset();
    const int left = roundHalfEven(zoom_ * bounds.left - offset.x());
    const int top = roundHalfEven(zoom_ * bounds.top - offset.y());
    const int right = roundHalfEven(zoom_ * bounds.right - offset.x());
    const int bottom = roundHalfEven(zoom_ * bounds.bottom - offset.y());
    // QRect's right and bottom are inclusive while those of Bounds are exclusive, hence the minus
    // one. For example, left 10 and right 20 at zoom 2 without scroll give view columns 20 to 39,
    // which is 20 wide.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void ScanView::updateScrollRanges() {
    const QSize shown = picture_.isNull() ? QSize()
                                          : QSize(static_cast<int>(std::ceil(picture_.width() * zoom_)),
                                                  static_cast<int>(std::ceil(picture_.height() * zoom_)));
    const QSize room = viewport()->size();
    // The range is how far the zoomed picture overhangs the viewport. For example, 1000 picture
    // pixels at zoom 1.5 shown in 800 allow scrolling from 0 to 700, while a picture that fits
    // allows none.
    horizontalScrollBar()->setRange(0, std::max(0, shown.width() - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    verticalScrollBar()->setRange(0, std::max(0, shown.height() - room.height()));
    verticalScrollBar()->setPageStep(room.height());
}

void ScanView::updatePointer() {
    const bool cross = selection_ && selection_->pointer() == overlay::Pointer::Cross;
    viewport()->setCursor(cross ? Qt::CrossCursor : Qt::ArrowCursor);
}

void ScanView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRanges();
}

void ScanView::scrollContentsBy(int, int) {
    // Nothing is blitted: paintEvent reads the scroll bars' values and redraws everything.
    viewport()->update();
}

void ScanView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    if (!picture_.isNull()) {
        const QPointF offset(scrollOffset());
        const QRectF target(QPointF(0, 0), QSizeF(viewport()->size()));
        // Only the part of the picture under the viewport is drawn: the viewport translated to
        // picture pixels, cut to the picture rect so that no edge reads outside it.
        const QRectF source(offset / zoom_, target.size() / zoom_);
        const QRectF shownSource = source.intersected(QRectF(picture_.rect()));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ < 1);
        painter.drawImage(QRectF(shownSource.topLeft() * zoom_ - offset, shownSource.size() * zoom_), picture_, shownSource);
    }
    for (const overlay::SavedMark& mark : marks_) {
        QColor tint = mark.colour;
        tint.setAlpha(kHighlightAlpha);
        painter.fillRect(toView(mark.bounds), tint);
    }
    if (overlay()) {
        paintLayer(painter, selection_->backupLayer());
        paintLayer(painter, selection_->selectionLayer());
    }
    // A drag with no item is the rectangle tool's rubber band, drawn in view pixels between the
    // press and the current point.
    if (dragStart_ && draggedItem_ == 0) {
        // The rectangle being drawn, as the layer's defaults will draw it.
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(*dragStart_, dragNow_).normalized());
    }
}

void ScanView::paintLayer(QPainter& painter, int layer) {
    if (layer <= 0) return;
    // Drag preview: the dragged item is drawn shifted by the mouse's travel until the release
    // moves it in the model.
    const QPoint moved = dragStart_ && draggedItem_ ? dragNow_ - *dragStart_ : QPoint();
    const bool current = overlay()->currentLayer() == layer;
    for (const Item& item : overlay()->items(layer)) {
        if (item.bounds.isEmpty()) continue;  // the hidden button
        QRect place = toView(item.bounds);
        // Sequence numbers repeat across layers and draggedItem_ belongs to the current layer,
        // hence the layer check.
        if (current && item.sequence == draggedItem_) place.translate(moved);
        paintItem(painter, item, place);
    }
}

void ScanView::paintItem(QPainter& painter, const Item& item, QRect place) {
    painter.save();
    switch (item.type) {
        case Tool::Image:
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(place, item.image);
            break;
        case Tool::Button: {
            QStyleOptionButton option;
            option.initFrom(viewport());
            option.rect = place;
            option.text = item.text;
            option.state |= QStyle::State_Raised | QStyle::State_Enabled;
            QFont font(QStringLiteral("Arial"));
            // Its size is given for zoom 1: at any zoom it shows as large on the screen.
            font.setPointSizeF(std::max(1.0, item.fontPoints * zoom_));
            option.fontMetrics = QFontMetrics(font);
            painter.setFont(font);
            style()->drawControl(QStyle::CE_PushButton, &option, &painter, viewport());
            break;
        }
        default: {
            if (item.highlightFill) {
                QColor fill = item.fillColor;
                fill.setAlpha(kHighlightAlpha);
                painter.fillRect(place, fill);
            } else if (!item.transparent) {
                painter.fillRect(place, item.fillColor);
            }
            if (item.penWidth > 0) {
                QPen pen(item.penColor, item.penWidth);
                pen.setJoinStyle(Qt::MiterJoin);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                // The outline lies inside the item's bounds.
                const int w = item.penWidth;
                // The pen is centred on the path, so the rectangle is pulled in by half the width.
                // For example, width 3 gives adjusted(1, 1, −2, −2) and width 1 gives adjusted(0,
                // 0, −1, −1).
                painter.drawRect(place.adjusted(w / 2, w / 2, -(w + 1) / 2, -(w + 1) / 2));
            }
            break;
        }
    }
    // Eight handles at the corners and edge midpoints, each a kHandle square centred on its point;
    // buttons get none.
    if (item.selected && item.type != Tool::Button) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        const QPoint c = place.center();
        for (const QPoint at : {place.topLeft(), QPoint(c.x(), place.top()), place.topRight(), QPoint(place.right(), c.y()),
                                place.bottomRight(), QPoint(c.x(), place.bottom()), place.bottomLeft(), QPoint(place.left(), c.y())})
            painter.drawRect(QRect(at - QPoint(kHandle / 2, kHandle / 2), QSize(kHandle, kHandle)));
    }
    painter.restore();
}

void ScanView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !overlay() || picture_.isNull()) return;
    const QPoint at = event->position().toPoint();
    draggedItem_ = 0;
    // With the pointer tool, only an item under the press with non-empty bounds starts a drag.
    // itemAt works in picture pixels, hence the conversion.
    if (overlay()->tool() == Tool::Pointer) {
        const QPointF onPicture = toPicture(at);
        const int item = overlay()->itemAt(onPicture.x(), onPicture.y());
        const Item* found = item ? overlay()->item(overlay()->currentLayer(), item) : nullptr;
        if (!found || found->bounds.isEmpty()) return;  // nothing there to point at
        draggedItem_ = item;
    } else if (overlay()->tool() != Tool::Rectangle) {
        return;
    }
    dragStart_ = at;
    dragNow_ = at;
}

void ScanView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragStart_) return;
    dragNow_ = event->position().toPoint();
    viewport()->update();
}

void ScanView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragStart_) return;
    const QPoint start = *dragStart_;
    const QPoint end = event->position().toPoint();
    const int item = draggedItem_;
    // The drag state is cleared and a repaint is requested before the model is told, so every
    // return below leaves no rubber band or shifted item drawn.
    dragStart_.reset();
    draggedItem_ = 0;
    viewport()->update();
    overlay::SelectionOverlay* model = overlay();
    if (!model) return;
    // Travel shorter than the platform's drag distance, measured as Manhattan length in view
    // pixels, counts as a click.
    const bool dragged = (end - start).manhattanLength() >= QApplication::startDragDistance();
    if (item == 0) {
        if (!dragged) return;  // a click draws no rectangle
        const QPointF a = toPicture(start);
        const QPointF b = toPicture(end);
        // Both corners are converted to picture pixels and rounded; min and max normalize the
        // bounds whichever way the user dragged.
        const Bounds drawn{roundHalfEven(std::min(a.x(), b.x())), roundHalfEven(std::min(a.y(), b.y())),
                           roundHalfEven(std::max(a.x(), b.x())), roundHalfEven(std::max(a.y(), b.y()))};
        if (!drawn.isEmpty()) model->userDrewRectangle(drawn);
    } else if (!dragged) {
        model->userClickedItem(item);
    } else if (const Item* moved = model->item(model->currentLayer(), item)) {
        // The travel in view pixels divided by zoom gives picture pixels. For example, 30 view
        // pixels to the right at zoom 2 moves an item at left 100 to 115.
        const QPointF by = QPointF(end - start) / zoom_;
        model->userMovedItem(item, moved->bounds.left + roundHalfEven(by.x()), moved->bounds.top + roundHalfEven(by.y()));
    }
}

}  // namespace tresko
