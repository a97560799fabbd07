/*
 * Draws a sub-album's photos as a six-column grid on a canvas child widget, measuring in twips and
 * converting to pixels, and lets the user reorder them by dragging. setPhotos replaces the list
 * and resets the scroll bar. Moving the bar calls scrolled, which sets topRow_ and calls
 * syncPictures, so pictures_ holds pictures only for the three rows in view. The canvas hands
 * mouse events to pressed, dragTo and released, and drop shifts photos_ and pictures_ together
 * before emitting photoMoved. While a drag rests on an edge strip, two one-shot timers each scroll
 * one row, and scrolled calls dragTo again so the scrolling continues.
 */
#include "browsing/sub_album_grid.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

#include "platform/imaging/picture.h"
#include "platform/twips.h"

namespace tresko {

namespace {

const QColor kGrey(192, 192, 192);
const QColor kDarkCell(128, 128, 128);
const QColor kLightCell(224, 224, 224);
const QColor kMarkerRed(255, 0, 0);
// The height of the grey strips at the top and bottom of the view, in twips; a drag held over one
// of them scrolls the grid.
constexpr int kEdgeStrip = 120;
// The scroll bar's height in twips; the 1000 and 3000 thresholds in dragTo are measured from its
// top.
constexpr int kScrollBarHeight = 3915;

void paintGrey(QWidget* widget) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kGrey);
    widget->setPalette(palette);
}

// Rows needed, rounded up: 13 photos give (13 + 5) / 6 = 3 rows, and 0 photos give 0.
int rowsFor(int photos) {
    return (photos + SubAlbumGrid::kColumns - 1) / SubAlbumGrid::kColumns;
}

}  // namespace

// The canvas hands its painting and mouse handling to the grid that owns it.
class SubAlbumCanvas : public QWidget {
public:
    explicit SubAlbumCanvas(SubAlbumGrid* grid) : QWidget(grid), grid_(grid) {
        setObjectName(QStringLiteral("Picture2"));
        setMouseTracking(true);
    }

protected:
    // The canvas does no drawing of its own; the grid paints it, using its own topRow_ and
    // pictures.
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        grid_->paintCanvas(painter, event->rect());
    }
    void mousePressEvent(QMouseEvent* event) override { grid_->pressed(event); }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Moves only matter during a left-button drag, which pressed starts by setting dragFrom_.
        if (grid_->dragFrom_ >= 0) grid_->dragTo(event->globalPosition().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Only the left button ends a drag; a right-button release changes nothing.
        if (event->button() == Qt::LeftButton) grid_->released(event->globalPosition().toPoint());
    }
    // The wheel over the photos scrolls them as the scroll bar does.
    void wheelEvent(QWheelEvent* event) override { QApplication::sendEvent(grid_->VScroll1, event); }
    // Each tooltip comes from the photo under the cursor. Returning true for every tooltip event
    // keeps the base handler from showing anything else, even between cells.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const int cell = grid_->cellAt(help->pos());
            if (cell >= 0 && !grid_->photos_[cell].toolTip.isEmpty()) QToolTip::showText(help->globalPos(), grid_->photos_[cell].toolTip, this);
            else QToolTip::hideText();
            return true;
        }
        return QWidget::event(event);
    }

private:
    SubAlbumGrid* grid_;
};

SubAlbumGrid::SubAlbumGrid(ThumbnailLoader loader, QWidget* parent) : QFrame(parent), loader_(std::move(loader)) {
    setObjectName(QStringLiteral("Picture1"));
    paintGrey(this);
    Picture2 = new SubAlbumCanvas(this);
    // The canvas keeps this fixed size. Rows below the view are reached by shifting every drawn
    // rectangle by canvasTop, not by moving the widget.
    setTwipsGeometry(Picture2, QRectF(0, 0, 7875, 3975));
    VScroll1 = makeControl<QScrollBar>(this, "VScroll1", QRectF(7890, 0, 255, kScrollBarHeight));
    VScroll1->setOrientation(Qt::Vertical);
    // A step and a page are both one row, so the bar's value is always the index of the top row in
    // view.
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(1);
    // The bar stays disabled with an empty range until setPhotos finds more rows than fit in the
    // view.
    VScroll1->setEnabled(false);
    VScroll1->setRange(0, 0);
    // The strips lie over the top and bottom 120 twips of the canvas. dropCellAt rejects points on
    // them, and dragTo treats those points as requests to scroll.
    Picture3 = makeControl<QWidget>(this, "Picture3", QRectF(0, 0, 7880, kEdgeStrip));
    Picture4 = makeControl<QWidget>(this, "Picture4", QRectF(0, 3790, 7880, kEdgeStrip));
    for (QWidget* strip : {Picture3, Picture4}) {
        paintGrey(strip);
        // Raised so that the strips lie above the canvas created before them.
        strip->raise();
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    // During a held drag, the grid scrolls one row every 200 ms.
    for (QTimer* timer : {Timer1, Timer2}) timer->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // Each timer fires once and stops. scrolled then calls dragTo, which starts it again while
        // the mouse is still on the strip.
        Timer1->stop();
        VScroll1->setValue(VScroll1->value() + 1);
    });
    connect(Timer2, &QTimer::timeout, this, [this] {
        Timer2->stop();
        VScroll1->setValue(VScroll1->value() - 1);
    });
    // Every change of the bar's value, from the user or from a timer, goes through scrolled.
    connect(VScroll1, &QScrollBar::valueChanged, this, &SubAlbumGrid::scrolled);
}

QImage SubAlbumGrid::cellPicture(const QString& path) {
    // The side of a cell, in pixels, is the largest a decoded picture may be.
    const int side = twipsToPixels(kCell);
    return loadPictureInBox(path, QSize(side, side), nullptr, false);
}

void SubAlbumGrid::setPhotos(std::vector<Photo> photos) {
    // The marker's position refers to the old cells, so it is hidden before they are replaced.
    hideMarker();
    photos_ = std::move(photos);
    // Every picture starts null, so syncPictures loads only the cells in view.
    pictures_.assign(photos_.size(), QPixmap());
    elements_.clear();
    // Each element starts as its whole cell; setPos narrows it to the picture's size once that
    // picture loads.
    for (int i = 0; i < count(); ++i) elements_.push_back(cellGeometry(i));
    topRow_ = 0;
    const int rows = rowsFor(count());
    if (rows > kRowsInView) {
        VScroll1->setEnabled(true);
        // Signals are blocked so that setting the range and value does not call scrolled;
        // syncPictures below does the loading once. For example, 20 photos make 4 rows and a range
        // of 0 to 1.
        const QSignalBlocker quiet(VScroll1);
        VScroll1->setRange(0, rows - kRowsInView);
        VScroll1->setValue(0);
    } else {
        const QSignalBlocker quiet(VScroll1);
        VScroll1->setRange(0, 0);
        VScroll1->setEnabled(false);
    }
    syncPictures();
    Picture2->update();
}

void SubAlbumGrid::scrollToEnd() {
    // The maximum is the row count minus three, so the last row sits at the bottom of the view.
    if (VScroll1->isEnabled()) VScroll1->setValue(VScroll1->maximum());
}

QStringList SubAlbumGrid::tags() const {
    QStringList tags;
    tags.reserve(count());
    for (const Photo& photo : photos_) tags << photo.tag;
    return tags;
}

int SubAlbumGrid::picturesHeld() const {
    // The number of non-null pictures; after each sync it is at most the 18 cells of the rows in
    // view.
    return static_cast<int>(std::count_if(pictures_.begin(), pictures_.end(), [](const QPixmap& p) { return !p.isNull(); }));
}

QRectF SubAlbumGrid::cellGeometry(int cell) {
    // For example, cell 7 is in column 1 and row 1, so it lies at (1275 + 120, 1275 + 120) =
    // (1395, 1395) and is 1155 twips square. That leaves a gap of 120 twips between cells.
    return QRectF((cell % kColumns) * kPitch + kMargin, (cell / kColumns) * kPitch + kMargin, kCell, kCell);
}

int SubAlbumGrid::canvasHeight() const {
    // For example, 20 photos make 4 rows, so the height is 4 × 1275 + 120 = 5220 twips.
    return rowsFor(count()) * kPitch + kMargin;
}

void SubAlbumGrid::setPos(int xx) {
    // A cell without a picture keeps its element's current size, which is at first the whole cell.
    QSizeF size = elements_[xx].size();
    if (!pictures_[xx].isNull()) size = QSizeF(pixelsToTwips(pictures_[xx].width()), pixelsToTwips(pictures_[xx].height()));
    const QRectF cell = cellGeometry(xx);
    // For example, in cell 0 a picture 1155 twips wide and 800 tall gets left 120 and top 120 +
    // 177.5 = 297.5.
    const float left = cell.left() + (kCell - static_cast<float>(size.width())) / 2;
    const float top = cell.top() + (kCell - static_cast<float>(size.height())) / 2;
    elements_[xx] = QRectF(left, top, size.width(), size.height());
}

QPoint SubAlbumGrid::cellCentre(int cell) const {
    // The shift by canvasTop makes the result match what the user sees after scrolling.
    const QRectF place = cellGeometry(cell).translated(0, canvasTop());
    return twipsToPixels(place).center();
}

int SubAlbumGrid::cellAt(QPoint canvasPixel) const {
    // The point is turned into canvas twips by undoing the scroll offset and the margin before the
    // cell is worked out.
    const double x = pixelsToTwips(canvasPixel.x()) - kMargin;
    const double y = pixelsToTwips(canvasPixel.y()) - canvasTop() - kMargin;
    if (x < 0 || y < 0) return -1;
    const int column = static_cast<int>(x) / kPitch;
    const int row = static_cast<int>(y) / kPitch;
    // Points in the 120-twip gap after a cell, or to the right of the sixth column, hit no cell.
    // For example, x = 1200 twips falls in column 0 with remainder 1200 ≥ 1155, so the result is
    // -1.
    if (column >= kColumns || static_cast<int>(x) % kPitch >= kCell || static_cast<int>(y) % kPitch >= kCell) return -1;
    const int cell = row * kColumns + column;
    // In a last row that is only partly filled, the places after the final photo return -1.
    return cell < count() ? cell : -1;
}

bool SubAlbumGrid::inView(int cell) const {
    const int row = cell / kColumns;
    return row >= topRow_ && row < topRow_ + kRowsInView;
}

void SubAlbumGrid::loadCellPicture(int cell) {
    // Without a loader the cell stays empty, but setPos still places its element using the size it
    // already has.
    pictures_[cell] = loader_ ? loader_(photos_[cell].tag) : QPixmap();
    setPos(cell);
}

void SubAlbumGrid::syncPictures() {
    // Pictures are held for the rows in view only: those leaving it are freed, those
    // entering it loaded.
    for (int cell = 0; cell < count(); ++cell) {
        if (!inView(cell)) pictures_[cell] = QPixmap();
    }
    const auto [first, last] = cellsInView();
    for (int cell = first; cell < last; ++cell) {
        if (pictures_[cell].isNull()) loadCellPicture(cell);
    }
}

std::pair<int, int> SubAlbumGrid::cellsInView() const {
    const int first = topRow_ * kColumns;
    // For example, with topRow_ 2 the cells run from 12 up to 30, with the end limited to count.
    return {first, std::min(count(), first + kRowsInView * kColumns)};
}

void SubAlbumGrid::drawPicturesAgain(const QStringList& tags) {
    bool drawn = false;
    const auto [first, last] = cellsInView();
    for (int cell = first; cell < last; ++cell) {
        // Only cells in view are loaded; cells out of view get their new pictures from
        // syncPictures once they are scrolled in.
        if (!tags.contains(photos_[cell].tag)) continue;
        loadCellPicture(cell);
        drawn = true;
    }
    // The canvas is redrawn only when at least one cell was loaded again.
    if (drawn) Picture2->update();
}

void SubAlbumGrid::scrolled(int value) {
    topRow_ = value;
    syncPictures();
    // The timers are stopped here because the row has already moved. If the drag is still at an
    // edge, dragTo below starts the right timer again.
    Timer1->stop();
    Timer2->stop();
    Picture2->update();
    // Held still at an edge, the drag goes on scrolling as if the mouse had moved.
    if (dragFrom_ >= 0) dragTo(lastDragPosition_);
}

void SubAlbumGrid::paintCanvas(QPainter& painter, const QRect& exposed) {
    painter.fillRect(exposed, kGrey);
    const int first = topRow_ * kColumns;
    // The row just below the view is painted too. Its cells are shaded, but it has no pictures,
    // because syncPictures freed them.
    const int last = std::min(count(), first + (kRowsInView + 1) * kColumns);
    const int top = canvasTop();
    for (int cell = first; cell < last; ++cell) {
        // The shade changes every four cells.
        painter.fillRect(twipsToPixels(cellGeometry(cell).translated(0, top)), (cell / 4) % 2 ? kDarkCell : kLightCell);
        if (!pictures_[cell].isNull()) painter.drawPixmap(twipsToPixels(elements_[cell].translated(0, top)), pictures_[cell]);
    }
    // The marker is in canvas twips and is shifted by the same canvasTop as the cells.
    if (markerShown_) painter.fillRect(twipsToPixels(marker_.translated(0, top)), kMarkerRed);
}

void SubAlbumGrid::pressed(QMouseEvent* event) {
    const int cell = cellAt(event->position().toPoint());
    // A press in a gap or past the last photo does nothing.
    if (cell < 0) return;
    if (event->button() == Qt::RightButton) {
        // A right-button press asks the owner for the context menu; it starts no drag.
        emit photoRightClicked(cell, event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton) {
        dragFrom_ = cell;
        // The press position is kept so that scrolled can call dragTo again while the mouse stays
        // still.
        lastDragPosition_ = event->globalPosition().toPoint();
        Picture2->setCursor(Qt::ClosedHandCursor);
    }
}

int SubAlbumGrid::dropCellAt(QPoint globalPosition) const {
    const QPoint here = mapFromGlobal(globalPosition);
    // The strips and the scroll bar overlap the canvas, so they are tested first. A point on them
    // means scrolling, not a drop.
    if (VScroll1->geometry().contains(here) || Picture3->geometry().contains(here) || Picture4->geometry().contains(here))
        return -1;
    if (!Picture2->geometry().contains(here)) return -1;
    // cellAt works in the canvas's own pixels, so the point is mapped into the canvas.
    return cellAt(Picture2->mapFromGlobal(globalPosition));
}

void SubAlbumGrid::dragTo(QPoint globalPosition) {
    lastDragPosition_ = globalPosition;
    const int over = dropCellAt(globalPosition);
    if (over >= 0) {
        Picture2->setCursor(Qt::DragMoveCursor);
        // The marker shows on which side of the target cell the dragged photo will land.
        showMarker(over, dragFrom_);
        return;
    }
    Picture2->setCursor(Qt::ForbiddenCursor);
    hideMarker();
    // Outside every cell, the position decides which timer to start, if any.
    const QPoint here = mapFromGlobal(globalPosition);
    const int value = VScroll1->value();
    const bool enabled = VScroll1->isEnabled();
    if (Picture3->geometry().contains(here)) {
        if (value > 0 && enabled) arm(Timer2);
    } else if (Picture4->geometry().contains(here)) {
        if (value < VScroll1->maximum() && enabled) arm(Timer1);
    } else if (VScroll1->geometry().contains(here)) {
        const double y = pixelsToTwips(here.y() - VScroll1->y());
        // On the scroll bar, a point more than 3000 twips below its top scrolls down and a point
        // less than 1000 twips below it scrolls up; the middle does nothing. Unlike the strips,
        // this case does not check whether the bar is enabled.
        if (y > 3000 && value < VScroll1->maximum()) arm(Timer1);
        else if (y < 1000 && value > 0) arm(Timer2);
    }
}

void SubAlbumGrid::arm(QTimer* timer) {
    // A timer that is already running is left alone, so repeated moves do not keep delaying its
    // next row.
    if (!timer->isActive()) timer->start();
}

void SubAlbumGrid::released(QPoint globalPosition) {
    if (dragFrom_ < 0) return;
    const int from = dragFrom_;
    // dragFrom_ is cleared before the drop, so mouse moves after the release no longer drag.
    dragFrom_ = -1;
    Picture2->unsetCursor();
    const int to = dropCellAt(globalPosition);
    // The drop happens only when the dragged cell index is still within the current list.
    if (to >= 0 && from < count()) drop(from, to);
    hideMarker();
}

void SubAlbumGrid::drop(int from, int to) {
    if (from == to) return;
    // The photos between the two cells move one cell towards the gap the dragged one left.
    const Photo moved = photos_[from];
    const QPixmap picture = pictures_[from];
    // For example, moving from 5 to 2 shifts the photos in cells 2, 3 and 4 into cells 3, 4 and 5,
    // and the moved photo lands in cell 2.
    if (from > to) {
        for (int j = from; j > to; --j) {
            photos_[j] = photos_[j - 1];
            pictures_[j] = pictures_[j - 1];
            setPos(j);
        }
    } else {
        for (int j = from; j < to; ++j) {
            photos_[j] = photos_[j + 1];
            pictures_[j] = pictures_[j + 1];
            setPos(j);
        }
    }
    // Pictures travel with their photos, so no picture needs to be loaded again inside the view.
    photos_[to] = moved;
    pictures_[to] = picture;
    setPos(to);
    // A neighbour that was scrolled out of view during the drag had no picture to pass on.
    syncPictures();
    // The canvas is redrawn once, after all the shifts, so the user never sees a partly shifted
    // grid.
    Picture2->update();
    emit photoMoved();
}

void SubAlbumGrid::showMarker(int over, int from) {
    const QRectF cell = cellGeometry(over);
    // The bar sits 60 twips into the gap next to the target: before it when the photo moves back,
    // after it when the photo moves forward.
    const double left = over < from ? cell.left() - 60 : cell.left() + kCell + 60;
    marker_ = QRectF(left, cell.top(), kMarkerWidth, kCell);
    markerShown_ = true;
    Picture2->update();
}

void SubAlbumGrid::hideMarker() {
    if (!markerShown_) return;
    markerShown_ = false;
    Picture2->update();
}

}  // namespace tresko
