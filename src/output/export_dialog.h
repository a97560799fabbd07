// The Export Sub-Album dialog Export: the user picks a sub-album, a destination drive and
// folder and a picture optimisation, and writes the sub-album there as a web album.
#pragma once

#include <QDialog>
#include <QString>

#include <atomic>

#include "platform/volumes.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tresko {

namespace db {
class DataList;
}  // namespace db
struct AppContext;
class DriveList;
class FolderList;
struct WebAlbumProgress;
struct WebAlbumResult;

class Export : public QDialog {
    Q_OBJECT

public:
    explicit Export(AppContext& context, QWidget* parent = nullptr, VolumeLister volumes = mountedVolumes);

    QGroupBox* Frame1;
    db::DataList* SubAlbumList;
    QGroupBox* Frame2;
    DriveList* Drive1;
    FolderList* Dir1;
    QGroupBox* Frame4;
    QComboBox* Combo1;  // the optimisation
    QGroupBox* Frame3;
    QPushButton* Command2;  // Close
    QProgressBar* ProgressBar1;
    QLabel* Label1;         // the export's status line
    QPushButton* Command1;  // Export; Cancel while exporting
    QLabel* ImgX1;          // the photo being worked, over the folder list while exporting

    // The album title made from a sub-album's name, written back into text too.
    QString CleanAlbumTitle(QString& text) const;
    // The chosen optimisation's place in Combo1's list; -1 once the user typed into it.
    int optimisation() const;
    bool exporting() const { return exporting_; }

    static const QString kTitle;

protected:
    void reject() override;

private:
    // Puts the folder list back on the program's Export folder, and the drive list on its drive.
    void showExportFolder();
    void driveChanged(const QString& root);
    void exportAlbum();
    void showProgress(const WebAlbumProgress& progress);
    // Tells the user how the export ended; on success offers to open the album.
    void reportExport(const WebAlbumResult& result);
    void setExporting(bool exporting);

    AppContext& context_;
    VolumeLister volumes_;
    bool typed_ = false;
    bool exporting_ = false;
    bool closeWhenStopped_ = false;  // the user closed the dialog while it exported
    std::atomic<bool> cancel_{false};
};

}  // namespace tresko
