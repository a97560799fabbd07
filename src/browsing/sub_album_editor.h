// The sub-album editor AddSubAlbum: a dialog in which the user creates, renames,
// describes and deletes sub-albums, adds photos to them from the data editor or the
// search results, and orders their photos in a thumbnail grid, by hand or by year,
// event, place or scan order. Its Tag names the window that opened it.
#pragma once

#include <QDialog>

#include <array>
#include <optional>
#include <vector>

#include "album/sub_album_rows.h"

#include "album/album_notifier.h"

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace tresko {

namespace db {
class BoundTextBox;
class BoundTextEdit;
class DataList;
}  // namespace db
struct AppContext;
class ModalHelpFrame;
class SubAlbumGrid;

class AddSubAlbum : public QDialog {
    Q_OBJECT

public:
    // photoMenu: the thumbnails' context menu, whose removePhoto item removes the photo
    // right-clicked last.
    AddSubAlbum(AppContext& context, QMenu* photoMenu, QAction* removePhoto, QWidget* parent = nullptr);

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
    // The opener, and the album the viewer shows when it is the viewer.
    void setTag(const QString& tag, int albumShown = 0) {
        tag_ = tag;
        albumShown_ = albumShown;
    }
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
    void showStatusLine();
    void showSoundCaption();
    void emptyGrid();
    bool postProperties();
    QPixmap thumbnailOf(const QString& tag) const;
    void warn(const QString& text, const QString& title);

    AppContext& context_;
    // The sub-album notices wait until the editor closes: the viewer below shows its album
    // again once, not at every change.
    std::optional<AlbumNotifier::Hold> hold_;
    QString tag_;
    int albumShown_ = 0;  // the viewer's album, when the viewer opened the editor
    int shownAlbum_ = 0;  // the AlbumID shown in the grid, 0 when none
    std::vector<SubAlbumPhoto> albumPhotos_;  // read by openAlbumRows, handed to the grid by setThumbs
    bool unloaded_ = false;
};

}  // namespace tresko
