// The viewer: the photos of rsViewer four to a page, each beside a panel with its year,
// event and place, comment and sound icons and the people in it; a person clicked in
// the panel shows the marker at the point stored for him.
#pragma once

#include <QHash>
#include <QWidget>

#include <array>

#include "album/album_notifier.h"
#include "browsing/photo_info.h"
#include "output/printing/printable_page.h"
#include "output/mail/page_mail.h"

class QCloseEvent;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tresko {

struct BoxedPicture;
namespace db {
class Recordset;
}
struct AppContext;
class MediaDevice;

class Viewer : public QWidget, public PrintablePage {
    Q_OBJECT

public:
    explicit Viewer(AppContext& context, QWidget* parent = nullptr);

    std::array<QLabel*, 4> Image1{};
    std::array<QFrame*, 4> Shape1{};
    std::array<QWidget*, 4> Info{};
    std::array<QLabel*, 4> txtYear{};
    std::array<QLabel*, 4> txtPlace{};
    std::array<QLabel*, 4> Image2{};  // comment icon
    std::array<QLabel*, 4> Image3{};  // sound icon
    std::array<QTableWidget*, 4> gridNames{};
    QLabel* Picture1;  // the position marker
    QWidget* CommentsBox;
    QPlainTextEdit* lblComments;
    QPushButton* Command10;  // "X"
    QPushButton* Command7;   // first page
    QPushButton* Command2;   // previous page
    QLabel* PosLabel;
    QPushButton* Command1;   // next page
    QPushButton* Command8;   // last page
    QPushButton* Command6;   // Zoom
    QPushButton* Command3;   // Edit All / Edit Selected
    QPushButton* Command9;   // E-Mail
    QPushButton* Command5;   // Edit Sub-Album
    QPushButton* Command4;   // Done
    MediaDevice* MMControl1;  // the photo's sound
    MediaDevice* MMControl2;  // the album's background music

    // Shows rsViewer as its opener prepared it, from the page its Load starts at.
    void load();
    // The album shown ("0" the master album, empty for search results) and its name.
    void setAlbum(const QString& tag, const QString& name);
    QString tag() const { return tag_; }
    // The readable criteria of the search whose results it shows.
    void setSearchCriteria(const QString& criteria) { searchCriteria_ = criteria; }

    void FillViewerPage();
    void firstPage();
    void lastPage();
    void nextPage();
    void previousPage();
    void editPhotos();
    // What the page shows and the album it belongs to, as the e-mail window reads them.
    ViewerPage shownPage() const;
    // The slot selected (border width 3), -1 when none.
    int selectedSlot() const;
    void selectSlot(int slot);
    void showMarkerFor(int slot, int row);
    void showComments(int slot);
    // Opens the zoom window on the photo of a tile.
    void zoomInto(int slot);

    // Reads the photos again after the editors changed them and redraws the page shown
    // (or unloads itself).
    void refreshAfterEdits();
    // Reads the photos again and shows them from the first page (none left: unloads).
    void showFromFirstPage();
    // Draws again the tiles of these photos, whose pictures were replaced; no other tile is
    // decoded again.
    void drawPicturesAgain(const QStringList& pictureIds);

    // Plays a photo's sound; the album's music pauses meanwhile and goes on from where
    // it stopped when the photo's sound ends.
    void playPhotoSound(const QString& path);
    // Ends the photo's sound; the album's music goes on from where it stopped.
    void stopPhotoSound();
    // Ends the photo's sound when it is this one.
    void endPhotoSound(const QString& path);

    // The page's tiles as shown, names grids as pictures, for the viewer's print.
    PrintContent printContent() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void startFromSelection();
    // Narrows photos (rsViewer as the viewer starts, the editor's photos it opens) to the
    // search's selected photos, when the viewer shows only those; reading them again keeps it.
    void keepSelection(db::Recordset& photos) const;
    void setPageLabel();
    void clearSelectionFrames();
    // Shows a tile's picture, fitted and centred in its box.
    void showSlotPicture(int slot, const BoxedPicture& picture);
    // Reads the photos again and shows the page that begins this many rows from the first.
    void showAgainFrom(int offset);
    // Every person's name by number; empty, with the reason in problem, when they cannot be read.
    QHash<int, QString> peopleNames(QString& problem);
    void fillSlotNames(int slot, const QHash<int, QString>& people);
    // The people of the photos shown, named again after a person was added or renamed.
    void showNamesAgain();

    AppContext& context_;
    QString tag_;
    QString albumName_;
    QString searchCriteria_;
    std::array<QStringList, 4> slotCords_;  // the viewer's own marked positions
    std::array<PhotoPeople, 4> slotPeople_;  // as stored, to name them again when names change
    std::array<QString, 4> slotIds_;
    std::array<QString, 4> slotDescriptions_;
    QStringList selectionKeys_;
    qint64 musicPosition_ = 0;
    QString musicPath_;  // the photos shown when the search handed over a selection
};

}  // namespace tresko
