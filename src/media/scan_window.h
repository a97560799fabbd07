// The scan window Scan: a picture acquired from a scanner, or the picture of the photo the
// data editor shows, with one region of it marked by the user, zoomed at will.
#pragma once

#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QPushButton;

namespace tresko {

struct AppContext;
class ScanView;

namespace overlay {
class ScanPicture;
class ScanSelection;
class SelectionOverlay;
struct ViewLayout;
enum class Correction;
enum class Turn;
}  // namespace overlay

namespace scanner {
class Session;
}

// Scan acquires new pictures; Edit reworks the picture file that gPicPath names.
enum class ScanMode { Scan, Edit };
// The data editor's tag names the mode: "edit", or anything else ("Scan") for scanning.
ScanMode scanModeOfTag(const QString& tag);

class Scan : public QDialog {
    Q_OBJECT

public:
    // Loads the window: button faces, the overlay's layers and hidden button, then the
    // picture. A picture that cannot be had is reported and leaves only Scan Again and Close usable.
    Scan(AppContext& context, ScanMode mode, QWidget* parent = nullptr);
    ~Scan() override;

    QFrame* Shape1;       // grey backdrop behind the view
    ScanView* ImgX1;      // the view
    overlay::SelectionOverlay* NotX1;
    QPushButton* Command10;  // Auto Levels
    QPushButton* Command11;  // Brighter
    QPushButton* Command12;  // Darken
    QPushButton* Command13;  // Soften
    QPushButton* Command14;  // Sharpen
    QPushButton* Command15;  // Zoom In
    QPushButton* Command9;   // Original Size
    QPushButton* Command16;  // Zoom Out
    QPushButton* BtnClose;
    QPushButton* Command3;   // Flip
    QPushButton* Command4;   // Rotate Right
    QPushButton* Command5;   // Rotate Left
    QPushButton* Command6;   // Crop To Selection
    QPushButton* Command7;   // Cut And Save As New
    QPushButton* Command2;   // Scan Again
    QPushButton* Command1;   // Save Selected / Update Photo

    ScanMode mode() const { return mode_; }
    overlay::ScanSelection& selection() { return *selection_; }

    // Runs when the window closes, however it closes (the data editor shows its current row).
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

protected:
    void done(int result) override;

private:
    void buildControls();
    // Connects a button's click to a guarded handler; a "Command" button so connected goes on
    // and off with the others.
    void onClick(QPushButton* button, std::function<void()> handler);
    // Runs a handler; a failure inside it is reported with the window's title and the window stays.
    void guarded(const std::function<void()>& handler);
    void setCommandsEnabled(bool enabled);

    // The scanner to use: the only one, or the one the user picks, once a window. False with
    // the reason added to `failure`, or with `failure` emptied when the user picked none.
    bool chooseDevice(QString* failure);
    // A picture from the scanner. Null with `failure` set when there is none; null with
    // `failure` empty when the user cancelled.
    QImage acquire(QString* failure);
    // The picture of the photo the editor shows, from gPicPath; null with `failure` set when unreadable.
    QImage readPhotoPicture(QString* failure) const;
    // A new picture in the view, fitted into it at its current size.
    void showPicture(const QImage& picture);
    void reportFailure(const QString& failure);

    // The picture and its saved marks, as they stand after a button's work, in the view.
    void showEdited();

    void scanAgain();
    void correct(overlay::Correction correction);
    void turn(overlay::Turn turn);
    void cropToSelection();
    // Save Selected and Cut And Save As New: the marked region becomes the album's next photo.
    void saveSelected();
    // Update Photo: the picture replaces the edited photo's files and the window closes.
    void updatePhoto();
    void zoomTo(double factor, const overlay::ViewLayout& layout);
    void zoomIn();
    void zoomOut();
    void originalSize();

    AppContext& context_;
    const ScanMode mode_;
    overlay::ScanSelection* selection_ = nullptr;
    std::unique_ptr<overlay::ScanPicture> picture_;
    QString editedId_;  // edit mode: the PictureID of the photo the editor showed at the opening
    std::unique_ptr<scanner::Session> session_;
    QString device_;  // chosen once a window
    std::vector<QPushButton*> commands_;
    std::function<void()> onClose_;
};

}  // namespace tresko
