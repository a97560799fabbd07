// The full-screen view: the zoom window's photo at its own size on a black screen; the
// arrow keys step through the photos, Space starts and stops the slide show, and any
// other key goes back to the zoom window on the photo shown last. It is the zoom window's
// own view: it knows rsZoom, and tells the zoom window what the keys ask by its signals.
#pragma once

#include <QDialog>

class QLabel;

namespace tresko {

struct AppContext;

class FullScreen : public QDialog {
    Q_OBJECT

public:
    // parent: the zoom window, whose screen the view fills.
    FullScreen(AppContext& context, QWidget* parent);

    QLabel* Image1;

    // Places the photo: centred on a side where it fits, pannable where it does not.
    void makeFull();
    // Shows the photo of rsZoom's current row without moving the cursor.
    void LoadFullScreenPhoto();
    // Shows a photo at size, or, without one, fitted to the screen when larger than it
    // and at its own size otherwise.
    void showPhoto(const QString& pictureId, QSize size = {});
    // Shows the current row's photo and moves on to the next row.
    void stepForward();

signals:
    // Space: the slide show starts or stops.
    void slideShowToggled();
    // Another key: rsZoom is back on the photo shown last, for the zoom window to show it.
    void backToZoom();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leave();

    AppContext& context_;
    QPoint grab_;
    bool panX_ = false;
    bool panY_ = false;
};

}  // namespace tresko
