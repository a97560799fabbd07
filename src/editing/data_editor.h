// The data editor DBeditor: walks the photos of rsPhotoAlbum one at a time and records
// each one's event, place, year, description and people with their marked positions.
#pragma once

#include <QWidget>

#include <optional>

#include "album/album_notifier.h"

#include "editing/people_lists.h"
#include "output/printing/printable_page.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tresko {

struct AppContext;

namespace db {
class BoundCombo;
class BoundTextBox;
class BoundTextEdit;
class DataList;
}  // namespace db

class DBeditor : public QWidget, public PrintablePage {
    Q_OBJECT

public:
    explicit DBeditor(AppContext& context, QWidget* parent = nullptr);
    ~DBeditor() override;

    // Left frame: event, place, people, names in the photo, audio, description, year.
    QGroupBox* Frame3;
    QLabel* Label2;
    db::BoundCombo* EventsDrp;
    QPushButton* Command10;  // Add event
    QPushButton* Command16;  // Delete event
    QLabel* Label1;
    db::BoundCombo* PlacesDrp;
    QPushButton* Command9;   // Add place
    QPushButton* Command17;  // Delete place
    QComboBox* Combo1;       // relation filter
    db::DataList* DataList1; // people
    QLabel* Label3;
    QListWidget* List2;      // names in the photo
    QPushButton* Command2;   // ">>"
    QPushButton* Command3;   // "<<"
    QPushButton* Command19;  // Add person
    QPushButton* Command11;  // Update person
    QPushButton* markName;
    QLabel* Label5;          // "Add Audio" / "Update Audio"
    QLabel* Image2;          // speaker
    QLabel* Label7;
    db::BoundTextEdit* Description;
    QLabel* Label6;
    db::BoundTextBox* Year;
    QPushButton* Command12;  // Find Year
    // Right frame: the photo.
    QGroupBox* Frame2;
    QLabel* Image1;
    QLabel* Label4;
    QLabel* Shape1;          // marker of a stored position
    // Navigation.
    QWidget* Picture1;
    QPushButton* Command6;   // "|<<"
    QPushButton* PrevPhoto;
    QLabel* NumRec;
    QPushButton* NextPhoto;
    QPushButton* Command8;   // ">>|"
    QWidget* Picture2;
    QPushButton* FindPhoto;
    QPushButton* Command18;  // Find Next Empty
    QPushButton* Command7;   // Go To
    QWidget* Picture3;
    QPushButton* Command13;  // Add From Scanner
    QPushButton* Command1;   // Add From File
    QPushButton* Command5;   // Delete
    QPushButton* Command14;  // Edit Image
    QPushButton* Command15;  // Add To Sub-Album
    QPushButton* Command4;   // Done

    // Shows the current row of rsPhotoAlbum.
    void ShowEditorRecord();
    // The controls the people editor rebuilds when it closes.
    PeopleListsCaller peopleListsCaller() const { return peopleLists_; }
    // The photo, its year, event and place and the names list, for the editor's print.
    PrintContent printContent() override;


protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void attachHelp();
    void updateButtons();
    void rebuildRelationFilter();
    void applyRelationFilter();
    void applyYearRule();

    void goFirst();
    void goLast();
    void goNext();
    void goPrevious();
    void goTo();
    void findNextEmpty();
    void deletePhoto();
    // Edit Image: the scan window on the current photo's picture; a photo on CD is refused.
    void editImage();

    void addPerson();
    void removePerson();
    // The row of the name selected in List2, or -1: a current row that was never
    // selected (the list tabbed into, or refilled) names no one.
    int selectedNameRow() const;
    void showMarkerOfSelected();
    void markPositionAt(QPoint imagePixels);
    void placeMarker(double x, double y);

    bool hasRow() const;
    // The PictureID of rsPhotoAlbum's current row, or nothing.
    QString currentPictureId() const;
    // When another window moved rsPhotoAlbum or read it again, the editor shows the row it
    // stands on, and says so when the photo it showed was deleted or left its photos.
    void followRowLater();
    void showRowChangedElsewhere();
    // Another window changed photos: the editor reads those photos again (all of them when the
    // notice names none), stays on the photo it shows, and shows what the album holds now.
    void readPhotosAgain(const QStringList& pictureIds);
    // Refills the names from the photo's own, for the people editor.
    void refreshNamesInPhoto();

    AppContext& context_;
    // The photos the editor adds, and the sub-albums it adds them to, reach the search and
    // the viewer with its own edits, as it closes. Only its own actions gather there: the
    // batch and sub-album editors opened beside it send theirs as they end. A photo it deletes
    // is announced at once: no window may go on showing, or open, a photo that is gone.
    std::optional<AlbumNotifier::Hold> hold_;
    PeopleListsCaller peopleLists_;
    QString shownPicture_;  // the file Image1 shows
    QString shownPictureId_;  // the photo shown, empty when none
    // The photo the editor stood on when it last read its photos again and found it no
    // longer among them, to be told as the editor follows; empty when none.
    QString leftPhotos_;
    bool followPending_ = false;
    // Its own deletion's notice: the editor has moved on from the photo already.
    bool deleting_ = false;
    bool unloaded_ = false;
};

}  // namespace tresko
