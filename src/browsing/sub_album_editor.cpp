/*
 * A modal editor for sub-albums: a list bound to rsSubAlbums chooses the album, two bound boxes
 * edit its name and description, and a SubAlbumGrid shows its photos, which can be dragged into
 * order, auto-arranged, or taken out through a right-click menu. Choosing, creating or arranging
 * an album first runs UpdateAlbum, which writes the grid's order for the album still shown when
 * varChange is set; the new rows are then read into albumPhotos_ and handed to the grid by
 * setThumbs. Photos come from the search results or from the data editor's current photo, as tag_
 * says. The name and description are written when their box loses focus and again in done, which
 * also writes the order and releases hold_.
 */
#include "browsing/sub_album_editor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

#include <utility>

#include "album/selected_search_rows.h"
#include "browsing/sub_album_grid.h"
#include "album/sub_album_rows.h"
#include "platform/bound/bound_text.h"
#include "platform/db/criteria.h"
#include "platform/bound/data_list.h"
#include "platform/db/db_error.h"
#include "platform/message_box.h"
#include "platform/save_or_tell.h"
#include "platform/twips.h"
#include "platform/wait_cursor.h"
#include "shell/app_context.h"
#include "shell/modal_help_frame.h"
#include "album/picture_id.h"

namespace tresko {

namespace {

const QString kTitle = QStringLiteral("Sub-Album Editor");
const QString kAddTitle = QStringLiteral("Add To Sub-Album");
const QString kDeleteTitle = QStringLiteral("Delete Selected Sub-Album");
const QString kAskName = QStringLiteral("Please Enter Sub-Album Name (up to 20 characters):");
const QString kPleaseWait = QStringLiteral("Generate Preview, Please Wait...");
// Used both as txtAlbumName's maximum length and as the limit createAlbum checks a typed name
// against.
constexpr int kMaxName = 20;
// The textChanged handler cuts the description back to this many characters.
constexpr int kMaxDescription = 1000;
// The entries of the Auto Arrange list.
enum ArrangeEntry { kPrompt = 0, kByYear, kByEvent, kByPlace, kByScanOrder, kManually };

// For example, 12 gives "12 photos in sub-album".
QString photosInAlbum(int count) {
    return QString::number(count) + QStringLiteral(" photos in sub-album");
}

}  // namespace

// The status line shown while tag_ is "DBeditor", spaces included.
const QString AddSubAlbum::kStatusFromEditor = QStringLiteral("Add photo from       Build Album");

AddSubAlbum::AddSubAlbum(AppContext& context, QMenu* photoMenu, QAction* removePhoto, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      context_(context), hold_(std::in_place, context.data.notifier) {
    setObjectName(QStringLiteral("AddSubAlbum"));
    setWindowTitle(kTitle);
    setModal(true);
    // The size is given in twips and turned into pixels.
    setFixedSize(twipsToPixels(8640), twipsToPixels(7515 + 75));
    buildControls();
    // The right-clicked photo's tag is stored in gRemovePhotoID before the menu opens, so
    // removeRightClickedPhoto knows which photo to take out when the menu's action fires.
    connect(Picture1, &SubAlbumGrid::photoRightClicked, this, [this, photoMenu](int cell, QPoint at) {
        context_.state.gRemovePhotoID = Picture1->photo(cell).tag;
        if (photoMenu) photoMenu->popup(at);
    });
    if (removePhoto) connect(removePhoto, &QAction::triggered, this, &AddSubAlbum::removeRightClickedPhoto);
    attachHelp();
    // Load: no album chosen yet.
    frmProperties->hide();
    Combo1->setCurrentIndex(kPrompt);
    // Opens the help for the window as a whole.
    modalHelp(QStringLiteral("Sub-Album Editor*Help"));
}

// Creates the controls, binds the list and both boxes to rsSubAlbums, and wires every signal the
// dialog handles.
void AddSubAlbum::buildControls() {
    Label1 = makeCaptioned<QLabel>(this, "Label1", QStringLiteral("Select Sub-Album:"), QRectF(120, 120, 1935, 240));
    SubAlbumList = makeControl<db::DataList>(this, "SubAlbumList", QRectF(120, 360, 1935, 2010));
    Command1 = makeCaptioned<QPushButton>(this, "Command1", QStringLiteral("Create Sub-Album"), QRectF(120, 2400, 1935, 255));
    Command2 = makeCaptioned<QPushButton>(this, "Command2", QStringLiteral("Delete"), QRectF(120, 2640, 1935, 255));

    Shape2 = makeControl<QFrame>(this, "Shape2", QRectF(2280, 360, 3660, 2415));
    Shape2->setStyleSheet(QStringLiteral("QFrame#Shape2 { border: 1px solid rgb(64, 64, 64); }"));
    Label2 = makeCaptioned<QLabel>(Shape2, "Label2", QStringLiteral("Select Sub-Album to update or click 'Create Sub-Album'"),
                                   QRectF(120, 120, 3420, 2175));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignCenter);

    frmProperties = makeCaptioned<QGroupBox>(this, "frmProperties", QStringLiteral("Properties"), QRectF(2160, 120, 3900, 2775));
    lblFieldLabel[0] = makeCaptioned<QLabel>(frmProperties, "lblFieldLabel(0)", QStringLiteral("Album Name:"), QRectF(120, 300, 1080, 285));
    txtAlbumName = makeControl<db::BoundTextBox>(frmProperties, "txtAlbumName", QRectF(1200, 270, 2580, 315));
    txtAlbumName->setMaxLength(kMaxName);
    lblCount = makeCaptioned<QLabel>(frmProperties, "lblCount", photosInAlbum(0), QRectF(1200, 630, 2580, 255));
    lblFieldLabel[1] = makeCaptioned<QLabel>(frmProperties, "lblFieldLabel(1)", QStringLiteral("Description:"), QRectF(120, 900, 1080, 285));
    txtDescription = makeControl<db::BoundTextEdit>(frmProperties, "txtDescription", QRectF(120, 1170, 3660, 1035));
    txtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDescription->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtDescription->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtDescription->setTabChangesFocus(true);
    Command3 = makeCaptioned<QPushButton>(frmProperties, "Command3", QStringLiteral("Add Background Audio"), QRectF(120, 2280, 3660, 375));
    // Recording and attaching sounds is the audio dialog's, offered when it is wired.
    Command3->setEnabled(static_cast<bool>(context_.openers.addAudio));

    Help = new ModalHelpFrame(context_.data.rsHelp, this);
    setTwipsGeometry(Help, QRectF(6240, 120, 2295, 2775));

    lblWait = makeCaptioned<QLabel>(this, "lblWait", kPleaseWait, QRectF(240, 3000, 2415, 375));
    lblWait->setWordWrap(true);
    lblWait->setStyleSheet(QStringLiteral("QLabel { color: rgb(0, 128, 0); font-weight: bold; }"));
    lblWait->hide();
    OKButton = makeCaptioned<QPushButton>(this, "OKButton", QStringLiteral("Add Photos To Selected Album"), QRectF(2760, 3000, 2535, 375));
    Combo1 = makeControl<QComboBox>(this, "Combo1", QRectF(5400, 3030, 1935, 315));
    Combo1->addItems({QStringLiteral("Select Auto Arrange:"), QStringLiteral("By Year"), QStringLiteral("By Event"),
                      QStringLiteral("By Place"), QStringLiteral("By scan order"), QStringLiteral("Manually")});
    CancelButton = makeCaptioned<QPushButton>(this, "CancelButton", QStringLiteral("Done"), QRectF(7440, 3000, 1095, 375));

    // The grid asks thumbnailOf for each photo's picture by its tag.
    Picture1 = new SubAlbumGrid([this](const QString& tag) { return thumbnailOf(tag); }, this);
    setTwipsGeometry(Picture1, QRectF(240, 3480, 8200, 3975));
    // Pictures replaced elsewhere are redrawn in the grid.
    connect(&context_.data.notifier, &AlbumNotifier::picturesChanged, Picture1, &SubAlbumGrid::drawPicturesAgain);
    imgNotFound = makeControl<QLabel>(this, "imgNotFound", QRectF(0, 0, 1095, 1095));
    // imgNotFound stays hidden; its pixmap is the fallback thumbnailOf returns.
    imgNotFound->setPixmap(QPixmap::fromImage(SubAlbumGrid::cellPicture(context_.folder.notFoundPicture())));
    imgNotFound->hide();

    // The list shows albumName and its bound value is the AlbumID, which every handler reads as
    // the chosen album.
    SubAlbumList->setRowSource(&context_.data.rsSubAlbums, QStringLiteral("albumName"), QStringLiteral("AlbumID"));
    txtAlbumName->bind(&context_.data.rsSubAlbums, QStringLiteral("albumName"));
    txtDescription->bind(&context_.data.rsSubAlbums, QStringLiteral("Description"));

    // Checking the bound value as well means only a deselection of the album already shown is
    // undone.
    connect(SubAlbumList, &QListWidget::itemSelectionChanged, this, [this] {
        // A Ctrl+click would leave the list without the album the window shows.
        if (shownAlbum_ > 0 && SubAlbumList->selectedItems().isEmpty() && SubAlbumList->boundValue().toInt() == shownAlbum_) {
            // The blocker keeps the reselection from running this handler again.
            const QSignalBlocker quiet(SubAlbumList);
            SubAlbumList->currentItem()->setSelected(true);
            return;
        }
        // chooseAlbum returns at once when the change left no album chosen.
        chooseAlbum();
    });
    // Enter ends the name's edit as leaving the box does.
    connect(txtAlbumName, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(Command1, &QPushButton::clicked, this, &AddSubAlbum::createAlbum);
    connect(Command3, &QPushButton::clicked, this, [this] {
        if (!context_.openers.addAudio) return;
        context_.openers.addAudio(QStringLiteral("album"), this, [this](bool hasSound) {
            Command3->setText(hasSound ? QStringLiteral("Update Background Audio") : QStringLiteral("Add Background Audio"));
        });
    });
    connect(Command2, &QPushButton::clicked, this, &AddSubAlbum::deleteAlbum);
    connect(OKButton, &QPushButton::clicked, this, &AddSubAlbum::addPhotos);
    // activated fires only on a user's choice, so the code's own setCurrentIndex calls never start
    // an arrangement.
    connect(Combo1, &QComboBox::activated, this, &AddSubAlbum::arrange);
    // Done goes through done(), where the last edits and the order are written.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::accept);
    // When the text passes the limit it is cut, which raises textChanged once more; that second
    // call finds the length within bounds and returns.
    connect(txtDescription, &QPlainTextEdit::textChanged, this, [this] {
        if (txtDescription->toPlainText().size() <= kMaxDescription) return;
        txtDescription->setPlainText(txtDescription->toPlainText().left(kMaxDescription));
        txtDescription->moveCursor(QTextCursor::End);
    });
    // A drag marks the order changed, so the next UpdateAlbum writes it.
    connect(Picture1, &SubAlbumGrid::photoMoved, this, [this] {
        Combo1->setCurrentIndex(kManually);
        varChange = true;
    });
    // Focus leaving either box writes it; the combo's popup view is watched so its opening shows
    // the sort help.
    for (QWidget* box : {static_cast<QWidget*>(txtAlbumName), static_cast<QWidget*>(txtDescription)}) box->installEventFilter(this);
    Combo1->view()->installEventFilter(this);
}

void AddSubAlbum::attachHelp() {
    const std::pair<QWidget*, const char*> keys[] = {
        {SubAlbumList, "Sub-Album Editor*Sub-Album List"}, {Command1, "Sub-Album Editor*Add New Sub-Album"},
        {Command2, "Sub-Album Editor*Delete"}, {txtAlbumName, "Sub-Album Editor*Album Name"},
        {txtDescription, "Sub-Album Editor*Description"}, {Command3, "Sub-Album Editor*Add Background Audio"},
        {OKButton, "Sub-Album Editor*Add Photos To Selected"}, {Picture1->Picture2, "Sub-Album Editor*DragDrop"},
    };
    // Each control gets its help key in the help frame.
    for (const auto& [control, key] : keys) Help->attach(control, QString::fromLatin1(key));
}

void AddSubAlbum::modalHelp(const QString& helpID) {
    Help->modalHelp(helpID);
}

void AddSubAlbum::warn(const QString& text, const QString& title) {
    showMessage(this, text, title, MessageButtons::Ok, MessageIcon::Warning);
}

// Tags that don't parse as a PictureId get an empty pixmap.
QPixmap AddSubAlbum::thumbnailOf(const QString& tag) const {
    if (!PictureId::parse(tag)) return {};
    const QString path = context_.paths.thumbnailFile(tag);
    QImage picture;
    if (!path.isEmpty() && QFileInfo::exists(path)) picture = SubAlbumGrid::cellPicture(path);
    // A missing or unreadable thumbnail shows the picture for missing photos.
    return picture.isNull() ? imgNotFound->pixmap() : QPixmap::fromImage(picture);
}

// activate runs on showing and again whenever the window becomes active.
void AddSubAlbum::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    activate();
}

void AddSubAlbum::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) activate();
}

// With tag_ "Viewer", the list is moved to albumShown_ and disabled, so only that album can be
// edited; other tags only refresh the status line.
void AddSubAlbum::activate() {
    if (unloaded_) return;
    if (tag_ == QLatin1String("Viewer")) {
        const int albumId = albumShown_;
        // Choosing the album shown already would only rebuild the grid.
        if (albumId > 0 && SubAlbumList->boundValue().toInt() != albumId) SubAlbumList->selectBoundValue(albumId);
        const QListWidgetItem* chosen = SubAlbumList->currentItem();
        Label1->setText(QStringLiteral("Editing ") + (chosen ? chosen->text() : QString()));
        SubAlbumList->setEnabled(false);
        frmProperties->show();
        Shape2->hide();
        showSoundCaption();
    } else {
        showStatusLine();
    }
}

// For example, with gSelCount 3 the line reads "3 Photos are selected from search results."; with
// nothing selected it gives the count of all results instead.
void AddSubAlbum::showStatusLine() {
    const ProgramState& state = context_.state;
    if (tag_ == QLatin1String("Search")) {
        lblWait->setText(state.gSelCount > 0
                             ? QString::number(state.gSelCount) + QStringLiteral(" Photos are selected from search results.")
                             : QString::number(state.rsSearch.recordCount()) + QStringLiteral(" Photos are in search results."));
        lblWait->show();
    } else if (tag_ == QLatin1String("DBeditor")) {
        lblWait->setText(kStatusFromEditor);
        lblWait->show();
    } else {
        lblWait->hide();
    }
}

void AddSubAlbum::showSoundCaption() {
    // An album has sound when its sound path is not empty; no album shown means no sound.
    const bool hasSound = shownAlbum_ > 0 && !context_.paths.albumSound(shownAlbum_).isEmpty();
    Command3->setText(hasSound ? QStringLiteral("Update Background Audio") : QStringLiteral("Add Background Audio"));
}

// A current item that is not selected, or has no text, counts as no album chosen.
bool AddSubAlbum::albumChosen() const {
    const QListWidgetItem* chosen = SubAlbumList->currentItem();
    return chosen && chosen->isSelected() && !chosen->text().isEmpty() && !SubAlbumList->boundText().isEmpty();
}

// Entries from By Year to By scan order pick their order; the prompt, Manually and any other entry
// read the stored order, so entry 3 reads by place and entry 5 reads stored. If the read throws,
// shownAlbum_ keeps the album it had.
void AddSubAlbum::openAlbumRows(int albumId, int order) {
    static const SubAlbumOrder orders[] = {SubAlbumOrder::Stored, SubAlbumOrder::ByYear, SubAlbumOrder::ByEvent,
                                           SubAlbumOrder::ByPlace, SubAlbumOrder::ByScanOrder};
    albumPhotos_ = readSubAlbumPhotos(context_.data.AlbumDB, albumId, orders[order >= kByYear && order <= kByScanOrder ? order : kPrompt]);
    shownAlbum_ = albumId;
}

void AddSubAlbum::chooseAlbum() {
    // The album still shown has its order written before the new one replaces it, while
    // shownAlbum_ still names it.
    if (unloaded_ || !albumChosen()) return;
    const int albumId = SubAlbumList->boundValue().toInt();
    UpdateAlbum();
    try {
        db::Recordset& albums = context_.data.rsSubAlbums;
        albums.moveFirst();
        albums.find(db::Criteria::equals(QStringLiteral("AlbumID"), albumId));
        openAlbumRows(albumId, kPrompt);
    } catch (const db::DbError& error) {
        warn(error.message(), kTitle);
        return;
    }
    frmProperties->show();
    Shape2->hide();
    showSoundCaption();
    Combo1->setCurrentIndex(kPrompt);
    setThumbs();
    // Reset after setThumbs set it, so an album only loaded is not written back on leaving it.
    varChange = false;
}

// lblWait is repainted at once so the message shows while the grid is being built. albumPhotos_ is
// moved into the grid and left empty. varChange is set so an arranged order is written by the next
// UpdateAlbum; chooseAlbum clears it again.
void AddSubAlbum::setThumbs() {
    WaitCursor wait;
    lblWait->setText(kPleaseWait);
    lblWait->show();
    lblWait->repaint();
    varChange = true;
    Picture1->setPhotos(std::exchange(albumPhotos_, {}));
    lblCount->setText(photosInAlbum(Picture1->count()));
    showStatusLine();
}

void AddSubAlbum::UpdateAlbum() {
    // Does nothing unless the order changed and an album is shown; the grid's tags, in their shown
    // order, become the stored order.
    if (!varChange || shownAlbum_ <= 0) return;
    WaitCursor wait;
    // Every rebuild after this reads the rows again in their stored order.
    saveOrTell(this, QStringLiteral("The sub-album's order"),
               [this] { writeSubAlbumOrder(context_.data, shownAlbum_, Picture1->tags()); }, {kTitle});
}

// Used where the window shows an album with no photos or none at all.
void AddSubAlbum::emptyGrid() {
    Picture1->clear();
    lblCount->setText(photosInAlbum(0));
    Combo1->setCurrentIndex(kPrompt);
}

// A cancelled or blank answer ends the creation; a name over 20 characters is asked for again with
// the typed name offered.
void AddSubAlbum::createAlbum() {
    std::optional<QString> answer = askText(this, kAskName, QStringLiteral("Add New Sub-Album"));
    QString name = answer.value_or(QString()).trimmed();
    while (name.isEmpty() || name.size() > kMaxName) {
        if (name.trimmed().isEmpty()) return;
        showMessage(this, QStringLiteral("Please Enter No More Then 20 Character"), QStringLiteral("Add Sub-Album"));
        // The second answer stands as typed.
        name = askText(this, kAskName, QStringLiteral("Add New Sub-Album"), name).value_or(QString());
    }
    // The album shown so far keeps its order before the new one is chosen.
    UpdateAlbum();
    const bool created = saveOrTell(this, QStringLiteral("The new sub-album"), [&] {
        // The list refills from the rows read again; the choice follows once.
        const QSignalBlocker quiet(SubAlbumList);
        // createSubAlbum gives the new album's id, which is selected quietly; chooseAlbum below
        // loads it once.
        SubAlbumList->selectBoundValue(createSubAlbum(context_.data, name));
    }, {QStringLiteral("Add Sub-Album")});
    if (!created) return;
    varChange = false;
    chooseAlbum();
    // A new album has no photos, and the arrange box goes back to its prompt.
    emptyGrid();
    txtAlbumName->setFocus();
}

// Returns true only when a current row was written. When the write fails the edit is cancelled and
// both boxes show the stored values again. With no current row nothing is written, yet nothing is
// cancelled either.
bool AddSubAlbum::postProperties() {
    db::Recordset& albums = context_.data.rsSubAlbums;
    bool posted = false;
    const bool saved = saveOrTell(this, QStringLiteral("The sub-album's name and description"), [&] {
        if (albums.absolutePosition() <= 0) return;
        const int albumId = albums.value(QStringLiteral("AlbumID")).toInt();
        txtAlbumName->writeChange();
        txtDescription->writeChange();
        // Read again in name order, the list staying on the album.
        const QSignalBlocker quiet(SubAlbumList);
        saveSubAlbum(context_.data);
        SubAlbumList->selectBoundValue(albumId);
        posted = true;
    }, {kTitle});
    if (!saved) {
        albums.cancelUpdate();
        txtAlbumName->showCurrentValue();
        txtDescription->showCurrentValue();
    }
    return posted;
}

void AddSubAlbum::renameAlbum() {
    db::Recordset& albums = context_.data.rsSubAlbums;
    if (unloaded_ || albums.recordCount() == 0 || shownAlbum_ <= 0) return;
    // An emptied name is put back and the list refilled without raising its selection signal.
    if (txtAlbumName->text().trimmed().isEmpty()) {
        // An album keeps its name until it is given another.
        OKButton->setEnabled(false);
        albums.cancelUpdate();
        txtAlbumName->showCurrentValue();
        const QSignalBlocker quiet(SubAlbumList);
        SubAlbumList->refill();
        return;
    }
    // The name is written and the album chosen again, which also writes any changed order.
    if (!postProperties()) return;
    OKButton->setEnabled(true);
    chooseAlbum();
}

void AddSubAlbum::saveDescription() {
    if (unloaded_ || shownAlbum_ <= 0) return;
    postProperties();
}

// Asks before checking that an album is chosen; with no name, or any answer but OK, nothing is
// deleted.
void AddSubAlbum::deleteAlbum() {
    const QListWidgetItem* chosen = SubAlbumList->currentItem();
    const QString name = chosen && chosen->isSelected() ? chosen->text() : QString();
    const MessageAnswer answer = showMessage(this, QStringLiteral("Are you sure you want to delete \"%1\"?").arg(name), kDeleteTitle,
                                             MessageButtons::OkCancel);
    if (name.isEmpty() || answer != MessageAnswer::Ok) return;
    const int albumId = SubAlbumList->boundValue().toInt();
    {
        WaitCursor wait;
        QString refreshError;
        // deleteSubAlbum returns the error from reading the list again, empty when that worked; a
        // failure of the delete itself ends the method here.
        const bool deleted = changeOrTell(this, QStringLiteral("The sub-album could not be deleted."), [&] {
            context_.data.rsSubAlbums.cancelUpdate();
            const QSignalBlocker quiet(SubAlbumList);
            refreshError = deleteSubAlbum(context_.data, albumId);
            SubAlbumList->setCurrentRow(-1);
        }, {kDeleteTitle});
        if (!deleted) return;
        varChange = false;
        // With no album shown and nothing changed, UpdateAlbum cannot write an order for the
        // deleted album.
        shownAlbum_ = 0;
        // The rows are gone; the sound follows.
        QStringList soundsLeft;
        // Sound files are looked up under "A" and the album's id, for example "A7" for album 7;
        // each one that cannot be removed is listed in one warning.
        for (const QString& sound : context_.paths.soundFiles(QStringLiteral("A%1").arg(albumId)))
            if (!QFile::remove(sound)) soundsLeft << sound;
        if (!soundsLeft.isEmpty())
            warn(QStringLiteral("The album's sound could not be removed:\n%1").arg(soundsLeft.join(u'\n')), kDeleteTitle);
        if (!refreshError.isEmpty())
            warn(QStringLiteral("The sub-album was deleted, but the list could not be read again:\n%1").arg(refreshError), kDeleteTitle);
        emptyGrid();
        frmProperties->hide();
        Shape2->show();
    }
    showMessage(this, QStringLiteral("Sub-Album Was Successfully Deleted"), kDeleteTitle);
    // The recordset is put on its first row when any albums remain.
    if (context_.data.rsSubAlbums.recordCount() > 0) context_.data.rsSubAlbums.moveFirst();
}

// Without a chosen album, any entry but the prompt warns and the box is reset.
void AddSubAlbum::arrange(int entry) {
    if (!albumChosen()) {
        if (entry != kPrompt) {
            showMessage(this, QStringLiteral("Please select sub-album first"), QStringLiteral("Arrange Sub-Album"),
                        MessageButtons::Ok, MessageIcon::Warning);
            Combo1->setCurrentIndex(kPrompt);
        }
        return;
    }
    // Manually only marks a dragged order, so it and the prompt arrange nothing.
    if (entry == kPrompt || entry == kManually) return;
    const MessageAnswer answer = showMessage(
        this,
        QStringLiteral("Are you sure you want to auto-arrange this sub-album?\nThis will override any manual arrangement you made!"),
        QStringLiteral("Auto-Arrange Sub-Album"), MessageButtons::OkCancel);
    if (answer != MessageAnswer::Ok) return;
    try {
        openAlbumRows(shownAlbum_, entry);
    } catch (const db::DbError& error) {
        warn(error.message(), QStringLiteral("Arrange Sub-Album"));
        return;
    }
    setThumbs();
}

// The album must be chosen in the list; its bound value gives the id.
void AddSubAlbum::addPhotos() {
    const int albumId = albumChosen() ? SubAlbumList->boundValue().toInt() : 0;
    if (albumId <= 0) {
        showMessage(this, QStringLiteral("Please Select A Sub-Album From The List."), kAddTitle);
        return;
    }
    const bool fromEditor = tag_ == QLatin1String("DBeditor");
    ProgramState& state = context_.state;
    QStringList photoIds;
    int added = 0;
    {
        WaitCursor wait;
        const bool saved = saveOrTell(this, QStringLiteral("The photos added to the sub-album"), [&] {
            // From the data editor only the photo at rsPhotoAlbum's current row is added.
            if (fromEditor) {
                photoIds << context_.data.rsPhotoAlbum.value(QStringLiteral("PictureID")).toString();
            } else {
                const db::Recordset& results = state.rsSearch;
                // Selected photos are added when there are any, otherwise every search result in
                // rsSearch's row order.
                if (state.gSelCount > 0) {
                    const SearchSelection selection = findSearchSelection(state, results, context_.data.AlbumDB);
                    // If any selected photo has gone, the throw makes saveOrTell report it, and
                    // nothing is added.
                    if (!selection.gone.isEmpty()) throw db::DbError(goneSelectionMessage(selection.gone));
                    photoIds = selection.keys;
                } else {
                    const int column = results.columnOf(QStringLiteral("PictureID"));
                    for (int i = 0; i < results.recordCount(); ++i) photoIds << results.valueAt(i, column).toString();
                }
            }
            // The grid's order is written before the rows are read again below.
            UpdateAlbum();
            added = addPhotosToSubAlbum(context_.data, albumId, photoIds);
        }, {kAddTitle});
        if (!saved) return;
    }
    // Adding one photo from the editor that adds nothing means the photo is in the album already.
    if (fromEditor && added == 0) {
        showMessage(this, QStringLiteral("This Photo Is Already In This Sub-Album."), kAddTitle);
        return;
    }
    frmProperties->show();
    Shape2->hide();
    try {
        openAlbumRows(albumId, kPrompt);
    } catch (const db::DbError& error) {
        warn(error.message(), kAddTitle);
    }
    setThumbs();
    // The grid is scrolled to its end.
    Picture1->scrollToEnd();
    const QString album = SubAlbumList->currentItem() ? SubAlbumList->currentItem()->text() : QString();
    showMessage(this,
                (fromEditor ? QStringLiteral("Photo Was Successfully Added to ") : QStringLiteral("Selected Photos Were Successfully Added to ")) +
                    album + QStringLiteral(" Sub-Album"),
                kAddTitle);
}

// Works on the tag stored by the right-click handler; nothing happens without an album shown or a
// stored tag.
void AddSubAlbum::removeRightClickedPhoto() {
    if (unloaded_ || shownAlbum_ <= 0 || context_.state.gRemovePhotoID.isEmpty()) return;
    if (!changeOrTell(this, QStringLiteral("The photo could not be taken out of the sub-album."),
                      [this] { removePhotoFromSubAlbum(context_.data, shownAlbum_, context_.state.gRemovePhotoID); }, {kTitle}))
        return;
    UpdateAlbum();
    try {
        openAlbumRows(shownAlbum_, kPrompt);
    } catch (const db::DbError& error) {
        warn(error.message(), kTitle);
    }
    setThumbs();
}

// Every way of closing reaches done; unloaded_ makes a second call only close, and makes the focus
// and activation handlers do nothing after it.
void AddSubAlbum::done(int result) {
    if (!unloaded_) {
        // The name and description typed last, and the grid's order, are kept.
        if (shownAlbum_ > 0 && !txtAlbumName->text().trimmed().isEmpty()) postProperties();
        UpdateAlbum();
        unloaded_ = true;
        // The views learn of the photos added, removed and moved as the editor closes.
        hold_.reset();
    }
    QDialog::done(result);
}

bool AddSubAlbum::eventFilter(QObject* watched, QEvent* event) {
    // Focus lost to another window or to a popup is not a real leaving of the box, so nothing is
    // written then.
    if (event->type() == QEvent::FocusOut && (watched == txtAlbumName || watched == txtDescription)) {
        // Leaving the box, not the window, ends the edit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == txtAlbumName) renameAlbum();
            else saveDescription();
        }
    } else if (watched == Combo1->view() && event->type() == QEvent::Show) {
        // The sort options' help shows each time the combo's list opens.
        modalHelp(QStringLiteral("Sub-Album Editor*Sort options"));
    }
    // The event always goes on to the base class; the filter never swallows it.
    return QDialog::eventFilter(watched, event);
}

}  // namespace tresko
