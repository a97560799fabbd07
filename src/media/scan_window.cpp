/*
 * Runs a modal window that takes a picture from a scanner, or in edit mode from the current
 * photo's file, and shows it in a zoomable view under a selection overlay. The picture being
 * edited lives in picture_, selection_ ties the overlay NotX1 to the view ImgX1, and showEdited
 * copies picture_'s state into the view after each change. Corrections, turns and crops change
 * picture_ in place, and a marked region is saved as a new album photo. In edit mode, Update Photo
 * writes the whole picture back to the row that was current when the window opened. Each button
 * handler runs inside guarded, so a thrown memory, database or standard error becomes a message
 * box and the window stays open.
 */
#include "media/scan_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QInputDialog>
#include <QListView>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

#include "album/photo_from_picture.h"
#include "platform/button_face.h"
#include "platform/db/db_error.h"
#include "platform/db/save_failure.h"
#include "platform/imaging/picture.h"
#include "platform/imaging/pixel_limit.h"
#include "platform/message_box.h"
#include "platform/overlay/scan_picture.h"
#include "platform/overlay/scan_selection.h"
#include "platform/overlay/scan_view_zoom.h"
#include "platform/overlay/selection_overlay.h"
#include "platform/scan_view.h"
#include "platform/scanner/scanner.h"
#include "platform/twips.h"
#include "platform/wait_cursor.h"
#include "shell/app_context.h"

namespace tresko {

namespace {

// The view at its design size: the largest the zoom makes it.
const QRectF kViewPlace(120, 120, 10215, 6735);
// Grey shown around the picture. Shape1 starts 15 twips before the view and ends 15 twips after
// it, so this grey forms a thin frame.
const QColor kBackdrop(0x80, 0x80, 0x80);
const QColor kCorrectionFace(0xE0, 0xE0, 0xE0);
// Photos laid on the glass anywhere, kept sharp enough to print at their own size.
const scanner::Settings kScanSettings{.dpi = 300, .colour = true, .wholeBed = true};

// The zoom layouts take this pixel size as the upper bound on the view's size.
QSizeF largestView() {
    return QSizeF(twipsToPixels(kViewPlace.width()), twipsToPixels(kViewPlace.height()));
}

}  // namespace

// Only the exact tag "edit" opens the editor. Any other tag, including an empty one, scans.
ScanMode scanModeOfTag(const QString& tag) {
    return tag == QLatin1String("edit") ? ScanMode::Edit : ScanMode::Scan;
}

Scan::Scan(AppContext& context, ScanMode mode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), context_(context), mode_(mode) {
    setObjectName(QStringLiteral("Scan"));
    setWindowTitle(QStringLiteral("Scan Photos"));
    setModal(true);
    // The fixed size is given in twips, like every control's place, and converted to pixels. The
    // window is centred only when a primary screen exists.
    setFixedSize(twipsToPixels(11730), twipsToPixels(7425));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The controls come first because ImgX1 must exist before it is given the selection. The
    // overlay is made before the selection that wraps it, and the selection before the picture
    // that needs it.
    buildControls();

    // The layers, their rectangle defaults, the hidden button and the rectangle tool.
    NotX1 = new overlay::SelectionOverlay(this);
    NotX1->setObjectName(QStringLiteral("NotX1"));
    selection_ = new overlay::ScanSelection(*NotX1, this);
    picture_ = std::make_unique<overlay::ScanPicture>(*selection_);
    ImgX1->setSelection(selection_);
    if (mode_ == ScanMode::Edit) {
        // Saving a region as a new photo moves the editor's cursor: the photo to update is the one opened.
        try {
            const db::Recordset& album = context_.data.rsPhotoAlbum;
            // When the album has no current row, editedId_ stays empty.
            if (!album.bof() && !album.eof()) editedId_ = album.value(QStringLiteral("PictureID")).toString();
        } catch (const db::DbError&) {
            // No row to read: Update Photo then reports that it has no photo to write.
        }
    }

    // Cut And Save As New is shown only in edit mode.
    Command7->setVisible(mode_ == ScanMode::Edit);
    // The first load runs inside guarded so that a failure while scanning or reading becomes a
    // message instead of escaping the constructor. An empty failure text means the user cancelled,
    // so no message is shown.
    guarded([this] {
        QString failure;
        const QImage picture = mode_ == ScanMode::Edit ? readPhotoPicture(&failure) : acquire(&failure);
        if (!picture.isNull()) {
            showPicture(picture);
            setCommandsEnabled(true);
            return;
        }
        // Without a picture only Scan Again and Close have anything to work on.
        setCommandsEnabled(false);
        Command2->setEnabled(true);
        if (!failure.isEmpty()) reportFailure(failure);
    });
}

Scan::~Scan() = default;

void Scan::buildControls() {
    // The design places are in twips. Shape1 at 105,105 measuring 10245 by 6765 surrounds the view
    // at 120,120 measuring 10215 by 6735.
    Shape1 = makeControl<QFrame>(this, "Shape1", QRectF(105, 105, 10245, 6765));
    Shape1->setAutoFillBackground(true);
    QPalette backdrop = Shape1->palette();
    backdrop.setColor(QPalette::Window, kBackdrop);
    Shape1->setPalette(backdrop);
    ImgX1 = makeControl<ScanView>(this, "ImgX1", kViewPlace);

    // Each entry holds a reference to a member pointer, so the loop below fills the member fields
    // themselves.
    struct Button {
        QPushButton*& button;
        const char* name;
        const char* caption;
        QRectF place;
        bool enabled;
    };
    // The twip column for the side buttons. It starts just past the view's right edge at 10335.
    constexpr double right = 10440;
    // These enabled states last only until the constructor's load calls setCommandsEnabled, which
    // overrides every Command button. They stay as given only if that load throws first.
    const Button buttons[] = {
        {Command10, "Command10", "Auto Levels", {right, 120, 1215, 375}, false},
        {Command11, "Command11", "Brighter", {right, 600, 1215, 375}, false},
        {Command12, "Command12", "Darken", {right, 1080, 1215, 375}, false},
        {Command13, "Command13", "Soften", {right, 1560, 1215, 375}, false},
        {Command14, "Command14", "Sharpen", {right, 2040, 1215, 375}, false},
        {Command15, "Command15", "(+)  Zoom In", {right, 5400, 1215, 375}, true},
        {Command9, "Command9", "Original Size", {right, 5880, 1215, 375}, false},
        {Command16, "Command16", "(--)  Zoom Out", {right, 6360, 1215, 375}, true},
        {BtnClose, "BtnClose", "Close", {right, 6960, 1215, 375}, true},
        {Command3, "Command3", "Flip", {120, 6960, 615, 375}, false},
        {Command4, "Command4", "Rotate Right", {840, 6960, 1215, 375}, false},
        {Command5, "Command5", "Rotate Left", {2160, 6960, 1215, 375}, false},
        {Command6, "Command6", "Crop To Selection", {3480, 6960, 1575, 375}, true},
        {Command7, "Command7", "Cut And Save As New", {5160, 6960, 2055, 375}, true},
        {Command2, "Command2", "Scan Again", {7320, 6960, 1335, 375}, true},
        {Command1, "Command1", "Save Selected", {8760, 6960, 1575, 375}, false},
    };
    for (const Button& b : buttons) {
        b.button = makeCaptioned<QPushButton>(this, b.name, QString::fromLatin1(b.caption), b.place);
        b.button->setEnabled(b.enabled);
    }
    for (QPushButton* correction : {Command10, Command11, Command12, Command13, Command14}) {
        QPalette face = correction->palette();
        face.setColor(QPalette::Button, kCorrectionFace);
        correction->setPalette(face);
    }
    // The faces are loaded from the Media folder.
    const QString media = context_.folder.path(QStringLiteral("Media")) + u'/';
    setButtonFace(Command1, media + QStringLiteral("Btn_Grn.jpg"));
    setButtonFace(BtnClose, media + QStringLiteral("Btn_Org.jpg"));
    QFont bold = BtnClose->font();
    bold.setBold(true);
    BtnClose->setFont(bold);

    onClick(BtnClose, [this] { accept(); });
    onClick(Command2, [this] { scanAgain(); });
    onClick(Command15, [this] { zoomIn(); });
    onClick(Command16, [this] { zoomOut(); });
    onClick(Command9, [this] { originalSize(); });
    using overlay::Correction;
    // Each correction button is paired with its kind, so one handler serves all five.
    for (const auto& [button, correction] :
         {std::pair{Command10, Correction::AutoLevels}, std::pair{Command11, Correction::Brighter},
          std::pair{Command12, Correction::Darken}, std::pair{Command13, Correction::Soften},
          std::pair{Command14, Correction::Sharpen}})
        onClick(button, [this, correction] { correct(correction); });
    using overlay::Turn;
    for (const auto& [button, turning] : {std::pair{Command3, Turn::Flip}, std::pair{Command4, Turn::RotateRight},
                                          std::pair{Command5, Turn::RotateLeft}})
        onClick(button, [this, turning] { turn(turning); });
    onClick(Command6, [this] { cropToSelection(); });
    onClick(Command7, [this] { saveSelected(); });
    // The opener captions the button for edit mode after the window is made: any caption but
    // the one given above updates the photo.
    onClick(Command1, [this] { Command1->text() == QLatin1String("Save Selected") ? saveSelected() : updatePhoto(); });
}

// Only buttons whose object name contains "Command" are recorded. BtnClose is therefore never
// switched off by setCommandsEnabled, and Close stays usable after a failed scan.
void Scan::onClick(QPushButton* button, std::function<void()> handler) {
    if (button->objectName().contains(QLatin1String("Command"))) commands_.push_back(button);
    connect(button, &QPushButton::clicked, this, [this, handler = std::move(handler)] { guarded(handler); });
}

// bad_alloc derives from std::exception, so it has to be caught before the general handler, or it
// would show its bare what() text. An exception of any type not listed here leaves this function.
void Scan::guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::bad_alloc&) {
        showMessage(this, QStringLiteral("There is not enough memory for this picture."), windowTitle(), MessageButtons::Ok,
                    MessageIcon::Critical);
    } catch (const db::DbError& error) {
        showMessage(this, db::saveFailureText(QStringLiteral("The photo"), error), windowTitle(), MessageButtons::Ok,
                    MessageIcon::Warning);
    } catch (const std::exception& error) {
        showMessage(this, QString::fromLocal8Bit(error.what()), windowTitle(), MessageButtons::Ok, MessageIcon::Critical);
    }
}

void Scan::setCommandsEnabled(bool enabled) {
    for (QPushButton* command : commands_) command->setEnabled(enabled);
}

// The chosen device is kept in device_, so later scans do not ask again. The session is made once,
// on first use. Each reason for failing is appended to the caller's headline after a blank line.
bool Scan::chooseDevice(QString* failure) {
    if (!device_.isEmpty()) return true;
    if (!session_) session_ = std::make_unique<scanner::Session>();
    if (!session_->ok()) {
        *failure += QStringLiteral("\n\n") + session_->error();
        return false;
    }
    QString why;
    const std::vector<scanner::Device> devices = session_->devices(&why);
    if (devices.empty()) {
        *failure += QStringLiteral("\n\n") + (why.isEmpty() ? QStringLiteral("No scanner was found.") : why);
        return false;
    }
    // With a single scanner, it is used without asking.
    if (devices.size() == 1) {
        device_ = devices.front().name;
        return true;
    }
    QStringList labels;
    // Two scanners of one model differ only in their names.
    for (const scanner::Device& device : devices) labels << QStringLiteral("%1 (%2)").arg(device.label, device.name);
    QInputDialog choice(this);
    choice.setObjectName(QStringLiteral("ScannerChoice"));
    choice.setWindowTitle(windowTitle());
    choice.setLabelText(QStringLiteral("Scan with:"));
    choice.setComboBoxItems(labels);
    choice.setOption(QInputDialog::UseListViewForComboBoxItems);
    // Every entry whole: scanners of one model differ only at the end of theirs.
    if (auto* list = choice.findChild<QListView*>()) {
        int widest = 0;
        for (const QString& label : labels) widest = std::max(widest, list->fontMetrics().horizontalAdvance(label));
        // The list is sized so the widest label shows whole. For example, a 300 px label with a 7
        // px average character and a 17 px scroll bar gives 300 + 28 + 17 = 345 px.
        list->setMinimumWidth(widest + list->fontMetrics().averageCharWidth() * 4 + list->verticalScrollBar()->sizeHint().width());
    }
    if (choice.exec() != QDialog::Accepted) {
        failure->clear();  // the user chose not to scan
        return false;
    }
    // If the chosen text is not found, indexOf gives -1, which is clamped to 0, so the first
    // device is used. With duplicate labels the first match wins.
    device_ = devices[static_cast<size_t>(std::max<qsizetype>(0, labels.indexOf(choice.textValue())))].name;
    return true;
}

// The failure text is preset to the headline so that each reason added later follows it. The job
// reports asynchronously: a nested event loop waits for its finished signal while the progress
// dialog forwards Cancel to the job.
QImage Scan::acquire(QString* failure) {
    *failure = QStringLiteral("Scanner Error! Please make sure your scanner is working.");
    if (!chooseDevice(failure)) return {};
    scanner::Job job(*session_);
    QProgressDialog progress(QStringLiteral("Scanning..."), QStringLiteral("Cancel"), 0, 100, this);
    progress.setObjectName(QStringLiteral("ScanProgress"));
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::ApplicationModal);
    // Without these, reaching the maximum value would hide or reset the dialog before the result
    // arrives.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    scanner::Result result;
    bool finished = false;
    QEventLoop waiting;
    connect(&job, &scanner::Job::progress, &progress, &QProgressDialog::setValue);
    connect(&job, &scanner::Job::finished, &waiting, [&](const scanner::Result& arrived) {
        result = arrived;
        finished = true;
        waiting.quit();
    });
    connect(&progress, &QProgressDialog::canceled, &job, &scanner::Job::cancel);
    job.start(device_, kScanSettings);
    // start may deliver the result at once. In that case no dialog is shown.
    if (!finished) progress.show();
    // Showing the dialog may deliver the result already: the loop must not wait for it then.
    if (!finished) waiting.exec();
    // A cancel clears the failure text, so callers see a null picture with no text and treat it as
    // a choice, not an error.
    if (result.cancelled) {
        failure->clear();
        return {};
    }
    // A null picture without an error text leaves only the headline. When a picture arrives, the
    // headline stays in failure, so callers must test the picture first.
    if (result.picture.isNull() && !result.error.isEmpty()) *failure += QStringLiteral("\n\n") + result.error;
    return result.picture;
}

// If pictureSize gives an invalid size, the pixel check is skipped and loadPicture is left to
// fail, with its reason added to the path.
QImage Scan::readPhotoPicture(QString* failure) const {
    const QString path = context_.state.gPicPath;
    *failure = QStringLiteral("The Image Could Not Be Displayed");
    // A picture too large to hold is refused before any memory is taken for it.
    const QSize size = pictureSize(path);
    if (size.isValid() && !withinPixelLimit(size)) {
        *failure += QStringLiteral("\n\nThe picture is too large: %1 x %2 pixels.").arg(size.width()).arg(size.height());
        return {};
    }
    QImage picture = loadPicture(path);
    if (picture.isNull()) *failure += QStringLiteral("\n\n") + path + QStringLiteral(": ") + pictureFailure(path);
    return picture;
}

void Scan::reportFailure(const QString& failure) {
    // The message title depends on the mode.
    showMessage(this, failure,
                mode_ == ScanMode::Edit ? QStringLiteral("Edit Image") : QStringLiteral("Scan Photo"), MessageButtons::Ok,
                MessageIcon::Critical);
}

void Scan::showPicture(const QImage& picture) {
    picture_->setPicture(picture);
    showEdited();
    // The zoom that fits the picture is passed on to the selection so that overlay coordinates
    // match the view. The button is repositioned for a selection that already exists.
    selection_->setZoom(ImgX1->fitPicture());
    if (selection_->hasSelection()) selection_->placeButton(true);
}

// The saved marks show which regions have already been saved as photos.
void Scan::showEdited() {
    ImgX1->setPicture(picture_->picture());
    ImgX1->setSavedMarks(picture_->savedMarks());
}

void Scan::correct(overlay::Correction correction) {
    // Without a picture this does nothing. The wait cursor lasts only for the correction.
    if (!ImgX1->hasPicture()) return;
    const WaitCursor wait;
    picture_->correct(correction);
    showEdited();
}

void Scan::turn(overlay::Turn turn) {
    if (!ImgX1->hasPicture()) return;
    const WaitCursor wait;
    // turn reports whether the view needs a new layout. The current zoom is kept, and only the
    // view size and scroll bars are refitted.
    const bool refit = picture_->turn(turn);
    showEdited();
    if (refit)
        zoomTo(ImgX1->zoom(), overlay::refitLayout(ImgX1->zoom(), QSizeF(ImgX1->picture().size()), largestView()));
}

void Scan::cropToSelection() {
    if (!ImgX1->hasPicture()) return;
    const WaitCursor wait;
    picture_->cropToSelection();
    showEdited();
}

// The wait cursor is scoped to the save, so it ends before any message is shown. The picture is
// told about the outcome even when the save failed.
void Scan::saveSelected() {
    const auto askForSelection = [this] {
        showMessage(this, QStringLiteral("Please Make A Selection\r\nBy Draging Your Mouse On The Image."),
                    QStringLiteral("Save Selected Image"));
    };
    if (!selection_->hasSelection()) return askForSelection();
    AddedPhoto added;
    bool marked = false;
    {
        const WaitCursor wait;
        const QImage region = picture_->regionToSave();
        // A rectangle beside a smaller rescanned picture marks nothing of it and is dropped.
        marked = !region.isNull();
        if (marked) {
            added = addPhotoFromPicture(context_.data, context_.paths, region);
            picture_->regionSaved(added.ok());
            // A selection that remains after the save has the overlay's tool set back to the
            // pointer.
            if (selection_->hasSelection()) NotX1->setTool(overlay::Tool::Pointer);
        }
        showEdited();
    }
    if (!marked) {
        askForSelection();
    } else if (!added.ok()) {
        // A refusal of the album is no fault of the scan: the marked part stays, to be saved again.
        const QString headline = added.refusedByAlbum
                                     ? QStringLiteral("The marked part was not added: %1")
                                     : QStringLiteral("File Could Not Be Saved, Please Scan Photo Again\n\nReason: %1");
        showMessage(this, headline.arg(added.failure) + QStringLiteral("\n\nNo photo was added, and nothing else is lost."),
                    QStringLiteral("Save Selected"), MessageButtons::Ok, MessageIcon::Warning);
    }
}

void Scan::updatePhoto() {
    if (!ImgX1->hasPicture()) return;
    QString failure;
    {
        const WaitCursor wait;
        // The row written is the one captured at opening, not the album's current row.
        failure = updatePhotoFromPicture(context_.data, context_.paths, editedId_, picture_->pictureToUpdate());
    }
    // On success the window closes at once.
    if (failure.isEmpty()) {
        accept();
        return;
    }
    showMessage(this,
                QStringLiteral("The photo could not be updated.\n\nReason: %1%2")
                    .arg(failure, failure == kOnlyPhotoUpdated ? QString()
                                                               : QStringLiteral("\n\nIts picture and thumbnail are as they were.")),
                windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
}

void Scan::scanAgain() {
    QString failure;
    const QImage picture = acquire(&failure);
    if (picture.isNull() && failure.isEmpty()) return;  // cancelled: the window stays as it was
    // A failed rescan shows no message (the reason in `failure` is dropped): only Close is left usable.
    // A region kept on the selection layer loses its copy rectangle.
    NotX1->deleteAll(selection_->backupLayer());
    if (!picture.isNull()) showPicture(picture);
    // The commands are enabled only when a new picture arrived.
    setCommandsEnabled(!picture.isNull());
}

// The view takes the new zoom before it is resized and given its bars. The selection then follows
// the same factor, and its button moves to match.
void Scan::zoomTo(double factor, const overlay::ViewLayout& layout) {
    ImgX1->setZoom(factor);
    ImgX1->resize(layout.view.toSize());
    ImgX1->setScrollBars(layout.bars);
    selection_->setZoom(factor);
    if (selection_->hasSelection()) selection_->placeButton(true);
}

void Scan::zoomIn() {
    if (!ImgX1->hasPicture()) return;
    // When no next factor is given, the zoom and layout stay as they were.
    if (const auto factor = overlay::zoomedIn(ImgX1->zoom()))
        zoomTo(*factor, overlay::zoomedLayout(*factor, QSizeF(ImgX1->picture().size()), largestView()));
}

void Scan::zoomOut() {
    if (!ImgX1->hasPicture()) return;
    if (const auto factor = overlay::zoomedOut(ImgX1->zoom()))
        zoomTo(*factor, overlay::zoomedLayout(*factor, QSizeF(ImgX1->picture().size()), largestView()));
}

void Scan::originalSize() {
    if (!ImgX1->hasPicture()) return;
    // Factor 1.0 shows the picture pixel for pixel, in a view at its largest size.
    zoomTo(1.0, overlay::originalSizeLayout(largestView()));
}

// accept and reject both end here, so onClose_ runs after every close, once the dialog's result is
// set.
void Scan::done(int result) {
    QDialog::done(result);
    if (onClose_) onClose_();
}

}  // namespace tresko
