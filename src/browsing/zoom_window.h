// The zoom window: one photo of rsZoom as large as its view box allows, beside the
// viewer's info panel; stepping, zooming in and out, panning by scroll bars or by
// dragging, and a timed slide show.
#pragma once

#include <QWidget>

#include "browsing/photo_info.h"
#include "output/printing/printable_page.h"
#include "platform/imaging/background_decoding.h"

class QCheckBox;
class QCloseEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTableWidget;
class QTimer;

namespace tresko {

struct AppContext;

class Zoom : public QWidget, public PrintablePage {
    Q_OBJECT

public:
    explicit Zoom(AppContext& context, QWidget* parent = nullptr);

    QWidget* Picture2;  // the view box
    QLabel* Image1;
    QScrollBar* VScroll1;
    QScrollBar* HScroll1;
    QLabel* Picture1;  // the position marker
    QWidget* Info;
    QLabel* txtYear;
    QLabel* txtPlace;
    QLabel* Image2;  // comment icon
    QLabel* Image3;  // sound icon
    QTableWidget* gridNames;
    QWidget* CommentsBox;
    QPlainTextEdit* lblComments;
    QLabel* Label1;  // "n Of N"
    QPushButton* Command6;  // first
    QPushButton* Command3;  // previous
    QPushButton* Command2;  // next
    QPushButton* Command7;  // last
    QPushButton* Command1;  // Done
    QPushButton* Command4;  // Zoom +
    QPushButton* Command5;  // Zoom -
    QPushButton* Command8;  // Full [  ]
    QCheckBox* Check1;      // Slide
    QScrollBar* VScroll2;   // seconds between slides
    QLabel* Label2;
    QTimer* Timer1;
    class MediaDevice* MMControl1;  // the photo's sound when no viewer is open

    // Shows rsZoom's current row and moves it to the next row.
    void ShowZoomRecord();
    void next();
    void previous();
    void first();
    void last();
    void zoomIn();
    void zoomOut();
    void slideTick();
    void showMarkerFor(int row);
    // The full-screen view of the photo shown, until a key brings it back here.
    void showFullScreen();
    // Whether the photo after the one shown is decoded already, so that ">>" shows it at once.
    bool nextPhotoDecoded() const { return nextPicture_.decoded(); }
    // The photo at the size shown, its captions and its names grid, for the zoom print.
    PrintContent printContent() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    // Decodes the photo after the one shown while it is looked at, for ">>" and the slide show.
    void prepareNext();
    class FullScreen* fullScreen_ = nullptr;
    // Shows a photo just loaded at this size, at the view's start.
    void placePhoto(const QSizeF& twips);
    // Shows the photo's picture fitted to the view, at the view's start: the one decoded ahead
    // when decodedAhead and that is still the file's picture, else decoded here.
    void showPicture(const QString& pictureId, bool decodedAhead);
    // Its photo's picture was replaced: it is decoded again and shown as it is now.
    void drawPictureAgain(const QStringList& pictureIds);
    // Puts the photo at corner (twips) on each side where it is larger than the view.
    void movePhoto(const QPointF& corner);
    void setScrollBars();
    void scrollTo();
    // The people of the photo shown, named again after a person was added or renamed.
    void showNamesAgain();
    // Another window changed photos: the zoom reads them again and shows its photo as it is
    // now or, when it was deleted, the photo that followed it.
    void followAlbumChange(const QStringList& pictureIds);
    // Says where the photo under the cursor stands among the zoom's photos, as the one shown.
    void showPosition();

    AppContext& context_;
    QStringList cords_;  // the zoom window's own marked positions
    PhotoPeople people_;  // as stored, to name them again when names change
    QString description_;
    QString pictureId_;
    int shownPosition_ = 1;  // of pictureId_ in the zoom's photos, when it was shown
    QString handedSound_;  // the photo's sound this window gave the viewer to play
    QSizeF photoTwips_;
    QSizeF fittedTwips_;  // the size the photo was first shown at
    QPoint dragStart_;
    bool dragging_ = false;
    // Last of the members: destroyed first, it waits for its decoding before the window goes.
    PreparedPicture nextPicture_;
};

}  // namespace tresko
