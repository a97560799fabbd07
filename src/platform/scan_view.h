// The scan window's view: shows a picture at a zoom factor with the selection overlay over it,
// and turns the user's drags and clicks into the overlay's calls.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QPointer>

#include <optional>
#include <vector>

#include "platform/overlay/scan_picture.h"
#include "platform/overlay/scan_view_zoom.h"
#include "platform/overlay/selection_overlay.h"

namespace tresko {

namespace overlay {
class ScanSelection;
}

class ScanView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit ScanView(QWidget* parent = nullptr);

    // The selection whose layers the view paints (backup layer under the selection layer)
    // and whose pointer it shows; it must outlive the view or be set again.
    void setSelection(overlay::ScanSelection* selection);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    bool hasPicture() const { return !picture_.isNull(); }

    // The areas already saved as photos, tinted over the picture (never into it).
    void setSavedMarks(std::vector<overlay::SavedMark> marks);

    // View pixels per picture pixel (positive).
    double zoom() const { return zoom_; }
    void setZoom(double factor);
    // The largest factor that shows the whole picture in the view as it is now, without
    // scroll bars; the view takes it and shows no bars. Returns it (the zoom as it was, without a picture).
    double fitPicture();

    void setScrollBars(overlay::ScrollBars bars);
    overlay::ScrollBars scrollBars() const { return bars_; }
    QPoint scrollOffset() const;

    // Picture pixels under a view pixel: (view pixel + scroll offset) / zoom.
    QPointF toPicture(QPointF viewPixel) const;
    // The view rectangle of picture bounds: zoom x picture pixel - scroll offset, halves to even.
    QRect toView(const overlay::Bounds& bounds) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollRanges();
    void updatePointer();
    void paintLayer(QPainter& painter, int layer);
    void paintItem(QPainter& painter, const overlay::Item& item, QRect place);
    overlay::SelectionOverlay* overlay() const;

    QPointer<overlay::ScanSelection> selection_;
    QImage picture_;
    std::vector<overlay::SavedMark> marks_;
    double zoom_ = 1.0;
    overlay::ScrollBars bars_ = overlay::ScrollBars::None;

    // The drag under way: its start in view pixels, where the mouse is now, and the item
    // being moved (0 while a rectangle is drawn).
    std::optional<QPoint> dragStart_;
    QPoint dragNow_;
    int draggedItem_ = 0;
};

}  // namespace tresko
