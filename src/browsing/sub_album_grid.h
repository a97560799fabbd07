// The sub-album editor's thumbnail grid: the album's photos six to a row in the album's
// order, three rows in view with a scroll bar. A photo dragged onto another takes its
// cell, a red bar showing where it will land; held at the upper or lower edge, the grid
// scrolls by itself. Only the rows in view hold pictures, so an album of any size
// builds and scrolls at once.
#pragma once

#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRectF>

#include <functional>
#include <utility>
#include <vector>

#include "album/sub_album_rows.h"

class QScrollBar;
class QTimer;

namespace tresko {

class SubAlbumGrid : public QFrame {
    Q_OBJECT

public:
    using Photo = SubAlbumPhoto;
    // The thumbnail a cell shows for a photo; a null pixmap leaves the cell empty.
    using ThumbnailLoader = std::function<QPixmap(const QString& tag)>;

    explicit SubAlbumGrid(ThumbnailLoader loader, QWidget* parent = nullptr);

    QWidget* Picture2;     // the canvas the cells are drawn on
    QScrollBar* VScroll1;  // one step a row
    QWidget* Picture3;     // the upper edge strip
    QWidget* Picture4;     // the lower edge strip
    QTimer* Timer1;        // scrolls one row down while a drag is held at the lower edge
    QTimer* Timer2;        // one row up at the upper edge

    // Geometry in twips.
    static constexpr int kColumns = 6;
    static constexpr int kRowsInView = 3;
    static constexpr int kPitch = 1275;
    static constexpr int kMargin = 120;
    static constexpr int kCell = 1155;
    static constexpr int kMarkerWidth = 45;

    // A picture file decoded no larger than a cell; null when it cannot be read.
    static QImage cellPicture(const QString& path);

    // Shows these photos from the top row; the rows in view get their pictures.
    void setPhotos(std::vector<Photo> photos);
    void clear() { setPhotos({}); }
    // Scrolls to the last rows (nothing when all rows are in view).
    void scrollToEnd();
    // Loads again the pictures of the cells in view that show these photos (their pictures
    // were replaced); no other cell's is loaded.
    void drawPicturesAgain(const QStringList& tags);

    int count() const { return static_cast<int>(photos_.size()); }
    const Photo& photo(int cell) const { return photos_[cell]; }
    // The photos' tags in cell order.
    QStringList tags() const;
    bool hasPicture(int cell) const { return !pictures_[cell].isNull(); }
    int picturesHeld() const;

    // Centres the photo's picture in its cell.
    void setPos(int xx);
    // Where the photo's picture lies on the canvas, in twips.
    QRectF elementGeometry(int cell) const { return elements_[cell]; }
    static QRectF cellGeometry(int cell);
    // The canvas's top against the view (0 or below) and its height, in twips.
    int canvasTop() const { return -topRow_ * kPitch; }
    int canvasHeight() const;
    // A cell's centre in Picture2's pixels, as the user sees it now.
    QPoint cellCentre(int cell) const;
    // The cell under a point of Picture2, -1 between or past the cells.
    int cellAt(QPoint canvasPixel) const;
    // The insertion bar, in canvas twips, and whether it is shown.
    bool markerShown() const { return markerShown_; }
    QRectF markerGeometry() const { return marker_; }

signals:
    // A drop moved a photo to another cell.
    void photoMoved();
    // The right button was pressed on a photo.
    void photoRightClicked(int cell, QPoint globalPosition);

private:
    friend class SubAlbumCanvas;

    void scrolled(int value);
    void syncPictures();
    void loadCellPicture(int cell);
    bool inView(int cell) const;
    // The cells of the rows in view: the first, and the one after the last.
    std::pair<int, int> cellsInView() const;
    void paintCanvas(QPainter& painter, const QRect& exposed);
    void pressed(QMouseEvent* event);
    void dragTo(QPoint globalPosition);
    void released(QPoint globalPosition);
    // The cell under a point while dragging, -1 over the edges, the scroll bar or a gap.
    int dropCellAt(QPoint globalPosition) const;
    void drop(int from, int to);
    void showMarker(int over, int from);
    void hideMarker();
    void arm(QTimer* timer);

    ThumbnailLoader loader_;
    std::vector<Photo> photos_;
    std::vector<QPixmap> pictures_;
    std::vector<QRectF> elements_;
    int topRow_ = 0;
    int dragFrom_ = -1;
    QPoint lastDragPosition_;
    QRectF marker_;
    bool markerShown_ = false;
};

}  // namespace tresko
