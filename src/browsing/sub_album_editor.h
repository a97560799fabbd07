// The sub-album editor AddSubAlbum: a dialog in which the user creates, renames,
// describes and deletes sub-albums, adds photos to them from the data editor or the
// search results, and orders their photos in a thumbnail grid, by hand or by year,
// event, place or scan order. Its Tag names the window that opened it.
#pragma once

#include <QDialog>

#include <array>
#include <vector>

#include "album/sub_album_rows.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tresko {

namespace db {
class BoundTextBox;
class BoundTextEdit;
class DataList;
}  // namespace db
struct AppContext;
class MDIForm1;
class ModalHelpFrame;
class SubAlbumGrid;

class AddSubAlbum : public QDialog {
    Q_OBJECT

public:
    AddSubAlbum(AppContext& context, MDIForm1* mainWindow, QWidget* parent = nullptr);

    QLabel* Label1;
    db::DataList* SubAlbumList;
    QPushButton* Command1;  // Create Sub-Album
    QPushButton* Command2;  // Delete
    QFrame* Shape2;
    QLabel* Label2;         // the hint while no album is chosen
    QGroupBox* frmProperties;
    std::array<QLabel*, 2> lblFieldLabel{};
    db::BoundTextBox* txtAlbumName;
    QLabel* lblCount;
    db::BoundTextEdit* txtDescription;
    QPushButton* Command3;  // Add / Update Background Audio
    ModalHelpFrame* Help;
    QLabel* lblWait;
    QPushButton* OKButton;  // Add Photos To Selected Album
    QComboBox* Combo1;      // Auto Arrange
    QPushButton* CancelButton;  // Done
    SubAlbumGrid* Picture1;
    QLabel* imgNotFound;

    // True while the grid's order is to be written back.
    bool varChange = false;

    // The opener: "DBeditor", "Search" or "Viewer".
    void setTag(const QString& tag) { tag_ = tag; }
    QString tag() const { return tag_; }

    void modalHelp(const QString& helpID);
    // Builds the grid from the chosen album's rows in their current order; the grid holds
    // pictures for the rows in view only, so a rebuild costs as little as a refill.
    void setThumbs();
    // Writes the grid's order into the album when it changed.
    void UpdateAlbum();

    // The handlers of the window's controls.
    void chooseAlbum();
    void createAlbum();
    void renameAlbum();
    void saveDescription();
    void deleteAlbum();
    void arrange(int entry);
    void addPhotos();
    // Remove From Sub-Album: the photo right-clicked last leaves the chosen album.
    void removeRightClickedPhoto();

    static const QString kStatusFromEditor;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void attachHelp();
    void activate();
    bool albumChosen() const;
    void openAlbumRows(int albumId, int order);
    void refillAndChoose(int albumId);
    void showStatusLine();
    void showSoundCaption();
    void emptyGrid();
    bool postProperties();
    QPixmap thumbnailOf(const QString& tag) const;
    void warn(const QString& text, const QString& title);

    AppContext& context_;
    MDIForm1* mainWindow_;
    QString tag_;
    int shownAlbum_ = 0;  // the AlbumID shown in the grid, 0 when none
    std::vector<SubAlbumPhoto> albumPhotos_;  // read by openAlbumRows, handed to the grid by setThumbs
    bool albumChanged_ = false;  // photos added, removed or reordered during this visit
    bool unloaded_ = false;
};

// Shows the editor modally for one of its openers: the data editor ("DBeditor"), the
// search window ("Search") or the viewer ("Viewer", which shows one album only).
void openSubAlbumEditor(AppContext& context, MDIForm1& mainWindow, const QString& opener, QWidget* parent);

// Connects the data editor's button, the search window's and the viewer's to the
// editor, and the main window's Remove From Sub-Album.
void wireSubAlbumEditor(AppContext& context, MDIForm1& mainWindow);

}  // namespace tresko
