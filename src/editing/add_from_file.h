// The Add From File dialog PickaPic: picture files chosen from a drive, a folder and a
// file list become new photos of the album.
#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace tresko {

struct AppContext;
class DriveList;
class FileList;
class FolderList;
class ModalHelpFrame;

class PickaPic : public QDialog {
    Q_OBJECT

public:
    explicit PickaPic(AppContext& context, QWidget* parent = nullptr);

    QLabel* Label1;
    DriveList* Drive1;
    FolderList* Dir1;
    FileList* File1;
    QGroupBox* Frame2;
    QLabel* ImgX1;
    QGroupBox* Frame1;
    QRadioButton* Option1;  // Copy Files
    QRadioButton* Option2;  // Move Files
    QCheckBox* chkSize;
    QGroupBox* frmProgress;
    QProgressBar* ProgressBar1;
    QPushButton* Cancel;
    QPushButton* OK;
    ModalHelpFrame* Help;

    void modalHelp(const QString& key);

    // Runs when the dialog closes (the data editor shows its current row).
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

protected:
    void done(int result) override;

private:
    // Where the dialog opens: the folder last shown, else the user's Pictures folder.
    QString startFolder() const;
    void driveChanged(const QString& root);
    void folderChanged(const QString& folder);
    void selectionChanged();
    void showPreview();
    void insert();

    AppContext& context_;
    std::function<void()> onClose_;
};

}  // namespace tresko
