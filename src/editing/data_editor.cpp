/*
 * Runs the data editor window, which shows one photo of rsPhotoAlbum at a time and binds the
 * event, place, description and year controls to that row, with the people of the photo in List2
 * and their marked positions drawn on the picture. Moves, Go To, Find Next Empty and deletion
 * first write the current row through saveOrTell, then redraw everything with ShowEditorRecord,
 * which also records shownPictureId_. Changes made by other windows arrive through the recordset's
 * row signals and the album notifier; followRowLater, showRowChangedElsewhere and readPhotosAgain
 * keep the editor on the photo it showed and tell the user when that photo is gone or has left.
 * The editor's own changes are gathered in hold_ and announced as the window closes.
 */
#include "editing/data_editor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStyle>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>

#include "editing/add_from_file_openers.h"
#include "editing/event_place_people_block.h"
#include "editing/names_in_photo.h"
#include "editing/people_lists.h"
#include "album/album_queries.h"
#include "album/photo_deletion.h"
#include "editing/announce_photo_edits.h"
#include "editing/year_wizard_openers.h"
#include "platform/button_face.h"
#include "platform/bound/bound_combo.h"
#include "platform/bound/bound_text.h"
#include "platform/bound/data_list.h"
#include "platform/db/db_error.h"
#include "platform/db/save_failure.h"
#include "platform/db/statement.h"
#include "platform/imaging/picture.h"
#include "platform/logging.h"
#include "platform/message_box.h"
#include "platform/save_or_tell.h"
#include "platform/navigation_bar.h"
#include "platform/progress_window.h"
#include "platform/twips.h"
#include "shell/app_context.h"
#include "shell/image_fitting.h"
#include "album/names_encoding.h"
#include "album/picture_id.h"
#include "shell/position_marker.h"

namespace tresko {

namespace {

// Leaving a row writes what the bound controls hold; when it cannot be written the photo
// stays shown with its changes, to be saved again or given up when the editor closes.
const QString kPhotoChanges = QStringLiteral("The photo's changes");

// The photo box is square, with the same side as the marked pictures, in twips like the other
// geometry here.
constexpr double kPhotoBox = kMarkedPictureSide;
const QRectF kPhotoPlace(240, 400, kPhotoBox, kPhotoBox);

// An invalid variant and a null one both count as empty, the fields Find Next Empty stops at.
bool isNull(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

}  // namespace

DBeditor::DBeditor(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context),
      hold_(std::in_place, context.data.notifier, AlbumNotifier::Hold::Gathers::DuringItsActions) {
    setObjectName(QStringLiteral("DBeditor"));
    setWindowTitle(QStringLiteral("Data Editor"));
    setProperty("helpTitle", QStringLiteral("Build Album"));
    setFixedSize(twipsToPixels(11760), twipsToPixels(7095));  // 7455 with its title bar
    buildControls();
    attachHelp();

    // Initialize: the people list starts with the family members only.
    try {
        // The appearances are reopened on the family-members query before DataList1 is bound to
        // them; a failure is told and the list is bound all the same.
        context_.data.rsAppearances.close();
        context_.data.rsAppearances.open(queries::familyMembersAsStored());
    } catch (const db::DbError& error) {
        showMessage(this, error.message(), windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
    }
    DataList1->setRowSource(&context_.data.rsAppearances, QStringLiteral("AppearancesNames"),
                            QStringLiteral("AppearancesID"));

    db::Recordset& photos = context_.data.rsPhotoAlbum;
    // The Year rule runs before the bound controls write the row.
    connect(&photos, &db::Recordset::aboutToLeaveRow, this, &DBeditor::applyYearRule);
    EventsDrp->setRowSource(&context_.data.rsEvents, QStringLiteral("EventName"), QStringLiteral("EventID"));
    // Each bound control writes its column of the current photo when the row is left.
    EventsDrp->bind(&photos, QStringLiteral("EventID"));
    PlacesDrp->setRowSource(&context_.data.rsPlaces, QStringLiteral("PlaceName"), QStringLiteral("PlaceID"));
    PlacesDrp->bind(&photos, QStringLiteral("PlaceID"));
    Description->bind(&photos, QStringLiteral("Description"));
    Year->bind(&photos, QStringLiteral("Year"));
    // Another window may read the photos again under the editor (the batch editor deletes).
    connect(&photos, &db::Recordset::currentRowChanged, this, &DBeditor::followRowLater);
    connect(&photos, &db::Recordset::rowsReset, this, &DBeditor::followRowLater);
    // The editor's own changes are announced as it closes, its deletions at once; any other
    // window's are read here.
    connect(&context_.data.notifier, &AlbumNotifier::photosChanged, this, [this](const QStringList& pictureIds) {
        // Ignored once closing has begun, and while this editor deletes a photo, since deletePhoto
        // repositions and redraws on its own.
        if (!unloaded_ && !deleting_) readPhotosAgain(pictureIds);
    });
    // Another window gives every person back (the batch editor, the year wizard as they end):
    // the people list keeps to what its filter reads.
    connect(&context_.data.notifier, &AlbumNotifier::allPeopleShown, this, [this] {
        // Queued, so the filter is applied once control returns to the event loop rather than
        // inside the notice.
        if (!unloaded_) QMetaObject::invokeMethod(this, &DBeditor::applyRelationFilter, Qt::QueuedConnection);
    });

    // The first photo shown is whatever row rsPhotoAlbum stands on when the editor opens.
    ShowEditorRecord();
}

DBeditor::~DBeditor() {
    // What its hold still keeps goes out as it ends, to the other views only.
    disconnect(&context_.data.notifier, nullptr, this, nullptr);
}

QString DBeditor::currentPictureId() const {
    // Empty when there is no row; reading the value can throw DbError, which its callers catch.
    return hasRow() ? context_.data.rsPhotoAlbum.value(QStringLiteral("PictureID")).toString() : QString();
}

void DBeditor::followRowLater() {
    // Checked once the change is complete: a reading again is followed by a move to the photo.
    if (followPending_ || unloaded_) return;
    followPending_ = true;
    QMetaObject::invokeMethod(this, &DBeditor::showRowChangedElsewhere, Qt::QueuedConnection);
}

void DBeditor::showRowChangedElsewhere() {
    // Compares the row now current with the one last drawn; when the id or the counter text differ
    // it redraws, then tells the user if the drawn photo was deleted or no longer belongs to the
    // editor's photos.
    followPending_ = false;
    if (unloaded_) return;
    const QString shown = shownPictureId_;
    // leftPhotos_ is taken and cleared in one step, so each note left by readPhotosAgain is used
    // at most once.
    const QString leftPhotos = std::exchange(leftPhotos_, QString());
    QString current;
    try {
        current = currentPictureId();
    } catch (const db::DbError& error) {
        // Shown as the row is shown: ShowEditorRecord tells what it cannot read.
        qCWarning(logEditing).noquote() << "The editor's photo could not be read:" << error.message();
    }
    const db::Recordset& photos = context_.data.rsPhotoAlbum;
    // The same text ShowEditorRecord writes to NumRec: position 3 of 10 reads "3 of 10", and with
    // no row it is "0 of 10".
    const QString position = QStringLiteral("%1 of %2").arg(hasRow() ? photos.absolutePosition() : 0).arg(photos.recordCount());
    // Same photo at the same position: nothing changed for the editor.
    if (current == shown && NumRec->text() == position) return;
    // The picture and the fields always show the same photo, the one changes are written to.
    ShowEditorRecord();
    // Nothing was drawn before, so nothing can have gone.
    if (shown.isEmpty()) return;
    bool gone = false;
    try {
        gone = !queries::photoExists(context_.data.AlbumDB, shown);
    } catch (const db::DbError& error) {
        // Then it is not said to be gone: the editor shows a photo that exists all the same.
        qCWarning(logEditing).noquote() << "Whether photo" << shown << "still exists could not be read:" << error.message();
    }
    // A photo another window changed so that it no longer belongs with the editor's (its year
    // out of the search the editor was opened on) is still in the album, with what was typed for it.
    const bool left = !gone && shown == leftPhotos;
    // The photo still exists and readPhotosAgain did not note it as left: a plain move, redrawn
    // without a message.
    if (!gone && !left) return;
    const QString what = gone ? QStringLiteral("was deleted, with any change not yet saved for it")
                              : QStringLiteral("was changed in another window and is no longer one of the photos "
                                               "it edits; it is still in the album, with what you typed for it");
    // shownPictureId_ now holds the photo ShowEditorRecord just drew; empty means no row is left.
    const QString now = shownPictureId_.isEmpty()
                            ? QStringLiteral("No photo is left to edit here.")
                            : QStringLiteral("It shows photo %1 now, %2.").arg(shownPictureId_, NumRec->text());
    showMessage(this, QStringLiteral("Photo %1, which the editor showed, %2.\n%3").arg(shown, what, now), windowTitle(),
                MessageButtons::Ok, MessageIcon::Information);
}

// Saves the current row, rereads the named photos or, for an empty list, the whole recordset, and
// goes back to the photo it stood on.
void DBeditor::readPhotosAgain(const QStringList& pictureIds) {
    db::Recordset& photos = context_.data.rsPhotoAlbum;
    if (!photos.isOpen()) return;
    const QString shown = shownPictureId_;
    // The window that changed the photos may have moved the editor on to one of them (Add From
    // File and the scan stop on the last photo added): it stays on the photo it stands on now.
    QString standing = shown;
    try {
        // standing stays the last drawn id when there is no row or the read fails.
        if (hasRow()) standing = currentPictureId();
    } catch (const db::DbError& error) {
        qCWarning(logEditing).noquote() << "The editor's photo could not be read; it stays on the one it showed:" << error.message();
    }
    // The old position is the fallback when the standing photo is not found again.
    const int position = photos.absolutePosition();
    // What the fields hold is written first; a change the album refuses is told, never dropped.
    if (!saveOrTell(this, kPhotoChanges, [&photos] { photos.saveRow(); })) return;
    // Then read, and told as a read: what the editor shows was saved, only the album's latest
    // changes are not there.
    try {
        // Only the photos a notice names are read again: the same cost whatever the album's size.
        if (pictureIds.isEmpty()) photos.requery();
        else photos.refreshKeys(QStringLiteral("PictureID"), pictureIds);
        // When findKey finds the standing photo no note is left; otherwise its id is noted in
        // leftPhotos_ for showRowChangedElsewhere to explain.
        if (!standing.isEmpty() && photos.findKey(QStringLiteral("PictureID"), standing)) {
            leftPhotos_.clear();
        } else {
            leftPhotos_ = standing;
            // The old position is clamped into the new range, e.g. position 12 in a recordset now
            // of 10 rows becomes 10; with no rows nothing moves.
            if (photos.recordCount() > 0) photos.setAbsolutePosition(std::clamp(position, 1, photos.recordCount()));
        }
    } catch (const db::DbError& error) {
        showMessage(this,
                    QStringLiteral("The photos the editor shows could not be read again after a change made in "
                                   "another window: it goes on with them as they were.\n%1")
                        .arg(db::readFailureReason(error, QStringLiteral("close the editor and open it again"))),
                    windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // On another photo now, the following shows it and tells why, as for every move made elsewhere.
    bool samePhoto = true;
    try {
        samePhoto = currentPictureId() == shown;
    } catch (const db::DbError& error) {
        // Shown as the row is shown: ShowEditorRecord tells what it cannot read.
        qCWarning(logEditing).noquote() << "The editor's photo could not be read:" << error.message();
    }
    // Only an unchanged photo is redrawn here; a move to another photo is left to the queued
    // row-change check, which redraws and explains.
    if (samePhoto) ShowEditorRecord();
}

// Creates every child control in twips, sets button faces, wires buttons to their handlers and to
// the registered openers, and installs this editor as event filter where clicks and focus need
// handling.
void DBeditor::buildControls() {
    const QString media = context_.folder.path(QStringLiteral("Media")) + u'/';

    Frame3 = makeControl<QGroupBox>(this, "Frame3", QRectF(120, 0, 5280, 5820));
    // The shared block builder fills the event, place and people controls, Label2 and Label1
    // included; its callbacks redraw the record, refresh the names, add and remove a person, and
    // show the marker of the selected name.
    peopleLists_ = buildEventPlacePeopleBlock(
        context_, this, Frame3, {270, 2220, 780, 2280, "Command16", "Command17", "Label2", "Label1", "Label3"},
        {EventsDrp, Command10, Command16, PlacesDrp, Command9, Command17, Combo1, DataList1, Command2, Command3, Label3, List2,
         Command19, Command11, &Label2, &Label1},
        {BlankRule::TrimFirstAnswer, {QStringLiteral("It will be removed from all photos."), true, {}}, [this] { ShowEditorRecord(); },
         [this] { refreshNamesInPhoto(); }, [this] { addPerson(); }, [this] { removePerson(); },
         [this] { showMarkerOfSelected(); }});
    markName = makeCaptioned<QPushButton>(Frame3, "markName", QStringLiteral("Mark Names"), QRectF(2880, 4020, 2280, 360));
    markName->setCheckable(true);

    Image2 = makeControl<QLabel>(Frame3, "Image2", QRectF(120, 4500, 360, 360));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MediaVolume).pixmap(22, 22));
    Label5 = makeCaptioned<QLabel>(Frame3, "Label5", QStringLiteral("Add Audio"), QRectF(540, 4560, 1500, 300));
    QFont underlined = Label5->font();
    underlined.setUnderline(true);
    Label5->setFont(underlined);
    Label6 = makeCaptioned<QLabel>(Frame3, "Label6", QStringLiteral(" Year:"), QRectF(2280, 4560, 660, 300));
    Year = makeControl<db::BoundTextBox>(Frame3, "Year", QRectF(2940, 4500, 900, 360));
    Year->setMaxLength(4);
    Year->setAlignment(Qt::AlignCenter);
    Command12 = makeCaptioned<QPushButton>(Frame3, "Command12", QStringLiteral("Find Year"), QRectF(3960, 4500, 1200, 360));
    Label7 = makeCaptioned<QLabel>(Frame3, "Label7", QStringLiteral(" Description:"), QRectF(120, 4980, 1800, 300));
    Description = makeControl<db::BoundTextEdit>(Frame3, "Description", QRectF(120, 5250, 5040, 510));
    Description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Frame2 = makeControl<QGroupBox>(this, "Frame2", QRectF(5520, 0, 6120, 6220));
    Image1 = makeControl<QLabel>(Frame2, "Image1", kPhotoPlace);
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::Box);
    Image1->setMouseTracking(true);
    Label4 = makeCaptioned<QLabel>(Frame2, "Label4", QString(), QRectF(240, 120, 5760, 270));
    // Shape1 is the marker drawn over the picture; it lets mouse events through to the widget
    // beneath, so clicks on it still reach Image1's filter.
    Shape1 = makeControl<QLabel>(Frame2, "Shape1", QRectF(0, 0, kMarkerWidth, kMarkerHeight));
    Shape1->setPixmap(markerPicture(context_.folder));
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape1->hide();

    Picture1 = makeControl<QWidget>(this, "Picture1", QRectF(5520, 6240, 6120, 390));
    // The navigation bar's four callbacks are first, previous, next and last, in that order.
    buildNavigationBar(Picture1, media,
                       {{Command6, "Command6", QRectF(0, 30, 900, 360)}, {PrevPhoto, "PrevPhoto", QRectF(960, 30, 900, 360)},
                        {NumRec, "NumRec", QRectF(1920, 30, 2280, 360)}, {NextPhoto, "NextPhoto", QRectF(4260, 30, 900, 360)},
                        {Command8, "Command8", QRectF(5220, 30, 900, 360)}},
                       {[this] { goFirst(); }, [this] { goPrevious(); }, [this] { goNext(); }, [this] { goLast(); }});

    Picture2 = makeControl<QWidget>(this, "Picture2", QRectF(120, 5880, 5280, 390));
    FindPhoto = makeCaptioned<QPushButton>(Picture2, "FindPhoto", QStringLiteral("Find Photo"), QRectF(0, 30, 1680, 360));
    Command18 = makeCaptioned<QPushButton>(Picture2, "Command18", QStringLiteral("Find Next Empty"), QRectF(1800, 30, 1800, 360));
    Command7 = makeCaptioned<QPushButton>(Picture2, "Command7", QStringLiteral("Go To"), QRectF(3720, 30, 1560, 360));

    Picture3 = makeControl<QWidget>(this, "Picture3", QRectF(120, 6660, 11520, 390));
    Command13 = makeCaptioned<QPushButton>(Picture3, "Command13", QStringLiteral("Add From Scanner"), QRectF(0, 30, 1860, 360));
    Command1 = makeCaptioned<QPushButton>(Picture3, "Command1", QStringLiteral("Add From File"), QRectF(1920, 30, 1860, 360));
    Command5 = makeCaptioned<QPushButton>(Picture3, "Command5", QStringLiteral("Delete"), QRectF(3840, 30, 1860, 360));
    Command14 = makeCaptioned<QPushButton>(Picture3, "Command14", QStringLiteral("Edit Image"), QRectF(5760, 30, 1860, 360));
    Command15 = makeCaptioned<QPushButton>(Picture3, "Command15", QStringLiteral("Add To Sub-Album"), QRectF(7680, 30, 1860, 360));
    Command4 = makeCaptioned<QPushButton>(Picture3, "Command4", QStringLiteral("Done"), QRectF(9660, 30, 1860, 360));

    for (QPushButton* b : {FindPhoto, Command18, Command7}) setButtonFace(b, media + QStringLiteral("Btn_Gry.jpg"));
    for (QPushButton* b : {Command1, Command5, Command13, Command14, Command15})
        setButtonFace(b, media + QStringLiteral("Btn_Org.jpg"));
    setButtonFace(Command4, media + QStringLiteral("Btn_Brn.jpg"));
    for (QPushButton* b : {markName, Command12}) setButtonFace(b, media + QStringLiteral("Btn_Ylw.jpg"));

    connect(Command7, &QPushButton::clicked, this, &DBeditor::goTo);
    connect(Command18, &QPushButton::clicked, this, &DBeditor::findNextEmpty);
    connect(Command5, &QPushButton::clicked, this, &DBeditor::deletePhoto);
    // Done hides the window and asks context_.windows to unload it.
    connect(Command4, &QPushButton::clicked, this, [this] {
        hide();
        context_.windows.unload(this);
    });
    connect(markName, &QPushButton::toggled, this, [this](bool marking) {
        // In mark mode the picture shows the marker cursor; leaving it restores the default.
        Image1->setCursor(marking ? markerCursor(context_.folder) : QCursor());
    });
    markName->installEventFilter(this);
    Image1->installEventFilter(this);
    Label5->installEventFilter(this);
    Image2->installEventFilter(this);
    Year->installEventFilter(this);

    // Their dialogs are not part of the program yet.
    // Adding photos needs the whole album in PictureID order: the openers that show it enable it.
    Command1->setEnabled(false);
    connect(Command1, &QPushButton::clicked, this, [this] {
        // While this Action lives, hold_ gathers the notices of what the dialog changes.
        const AlbumNotifier::Hold::Action adding(*hold_);
        addFromFile(context_, this, [this] { ShowEditorRecord(); });
    });
    // Find Photo is enabled only when a findPhoto opener is registered; the click checks again.
    FindPhoto->setEnabled(static_cast<bool>(context_.openers.findPhoto));
    connect(FindPhoto, &QPushButton::clicked, this, [this] {
        if (context_.openers.findPhoto) context_.openers.findPhoto();
    });
    connect(Command15, &QPushButton::clicked, this, [this] {
        const AlbumNotifier::Hold::Action adding(*hold_);
        if (context_.openers.editSubAlbums) context_.openers.editSubAlbums(QStringLiteral("DBeditor"), 0, this);
    });
    connect(Command12, &QPushButton::clicked, this,
            [this] { findYear(context_, {List2, PlacesDrp, EventsDrp, Year, this, {}}); });
    // Scanning adds photos too: like Add From File it waits for the openers that show the whole album.
    Command13->setEnabled(false);
    connect(Command13, &QPushButton::clicked, this, [this] {
        const AlbumNotifier::Hold::Action scanning(*hold_);
        if (context_.openers.scanPhotos) context_.openers.scanPhotos(QStringLiteral("Scan"), this, [this] { ShowEditorRecord(); });
    });
    connect(Command14, &QPushButton::clicked, this, &DBeditor::editImage);
    // updateButtons enables these later, once there is a row and an addAudio opener.
    for (QWidget* later : {static_cast<QWidget*>(Label5), static_cast<QWidget*>(Image2)}) later->setEnabled(false);
}

void DBeditor::attachHelp() {
    ContextHelp& help = context_.help;
    // Ties each control to its help key; the five navigation controls share one topic.
    const std::vector<std::pair<QWidget*, const char*>> keys = {
        {Command13, "Build Album*Add From Scanner"}, {Command1, "Build Album*Add From File"},
        {Command5, "Build Album*Delete"}, {Command14, "Build Album*Edit Image"},
        {Command15, "Build Album*Add To Sub-Album"}, {Command4, "Build Album*Done"},
        {FindPhoto, "Build Album*Find Photo"}, {Command18, "Build Album*Find Next Empty"},
        {Command7, "Build Album*Go To"}, {Command6, "Build Album*Navigation Buttons"},
        {PrevPhoto, "Build Album*Navigation Buttons"}, {NumRec, "Build Album*Navigation Buttons"},
        {NextPhoto, "Build Album*Navigation Buttons"}, {Command8, "Build Album*Navigation Buttons"},
        {EventsDrp, "Build Album*Event"}, {Command10, "Build Album*Add Event"},
        {Command16, "Build Album*Delete Event"}, {PlacesDrp, "Build Album*Place"},
        {Command9, "Build Album*Add Place"}, {Command17, "Build Album*Delete Place"},
        {DataList1, "Build Album*Names"}, {List2, "Build Album*Names In Photo"},
        {Command11, "Build Album*Add/Update Names"}, {markName, "Build Album*Mark Names"},
        {Description, "Build Album*Description"}, {Command12, "Build Album*Find Year"},
        {Year, "Build Album*Year"},
    };
    for (const auto& [widget, key] : keys) help.attach(widget, QString::fromLatin1(key));
    // The relation filter shows its topic when it gets the focus.
    Combo1->installEventFilter(this);
}

// A row exists only when the recordset is open and stands on a record; positions count from 1, so
// 0 means none.
bool DBeditor::hasRow() const {
    const db::Recordset& photos = context_.data.rsPhotoAlbum;
    return photos.isOpen() && photos.absolutePosition() > 0;
}

// Every editing and navigation control follows hasRow; Sub-Album, Edit Image and the audio
// controls also need their opener. Add From File and Add From Scanner are left as the openers set
// them.
void DBeditor::updateButtons() {
    const bool row = hasRow();
    for (QWidget* needsRow : {static_cast<QWidget*>(Command6), static_cast<QWidget*>(Command8),
                              static_cast<QWidget*>(PrevPhoto), static_cast<QWidget*>(NextPhoto),
                              static_cast<QWidget*>(Command7), static_cast<QWidget*>(Command18),
                              static_cast<QWidget*>(Command5), static_cast<QWidget*>(markName),
                              static_cast<QWidget*>(EventsDrp), static_cast<QWidget*>(PlacesDrp),
                              static_cast<QWidget*>(Description), static_cast<QWidget*>(Year),
                              static_cast<QWidget*>(List2), static_cast<QWidget*>(DataList1),
                              static_cast<QWidget*>(Command10), static_cast<QWidget*>(Command16),
                              static_cast<QWidget*>(Command9), static_cast<QWidget*>(Command17),
                              static_cast<QWidget*>(Command12)})
        needsRow->setEnabled(row);
    // Edit Image depends on the scanPhotos opener because editImage runs the scan dialog in edit
    // mode.
    Command15->setEnabled(row && static_cast<bool>(context_.openers.editSubAlbums));
    Command14->setEnabled(row && static_cast<bool>(context_.openers.scanPhotos));
    for (QWidget* audio : {static_cast<QWidget*>(Label5), static_cast<QWidget*>(Image2)})
        audio->setEnabled(row && static_cast<bool>(context_.openers.addAudio));
}

// Redraws everything from the current row: the counter, picture, file caption, names list and
// relation filter, and records which photo is drawn. The marker and mark mode are reset each time.
void DBeditor::ShowEditorRecord() {
    // The wait cursor is restored on both the no-row return and the normal end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    db::Recordset& photos = context_.data.rsPhotoAlbum;
    ProgramState& state = context_.state;
    List2->clear();
    Shape1->hide();
    markName->setChecked(false);
    updateButtons();
    shownPictureId_.clear();
    // No row: the counter reads "0 of n", and the picture, caption and audio label are cleared.
    if (!hasRow()) {
        NumRec->setText(QStringLiteral("%1 of %2").arg(0).arg(photos.isOpen() ? photos.recordCount() : 0));
        Image1->hide();
        Label4->clear();
        Label5->setText(QStringLiteral("Add Audio"));
        QApplication::restoreOverrideCursor();
        return;
    }
    // Each step goes on when an earlier one failed.
    QString pictureId;
    QVariant namesInPhoto;
    QVariant namesCords;
    // A read error is told, and the rest goes on with empty values.
    try {
        NumRec->setText(QStringLiteral("%1 of %2").arg(photos.absolutePosition()).arg(photos.recordCount()));
        pictureId = photos.value(QStringLiteral("PictureID")).toString();
        namesInPhoto = photos.value(QStringLiteral("NamesInPhoto"));
        namesCords = photos.value(QStringLiteral("NamesCords"));
    } catch (const db::DbError& error) {
        showMessage(this, error.message(), windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
    }
    // Set even when the read failed, leaving it empty for showRowChangedElsewhere to compare
    // against.
    shownPictureId_ = pictureId;
    const auto id = PictureId::parse(pictureId);
    state.gPicPath = context_.paths.picture(pictureId);
    QSize fullSize;
    // A missing file leaves shownPicture_ empty, so the load fails and falls through to the
    // NotFound picture.
    shownPicture_ = QFileInfo::exists(state.gPicPath) ? state.gPicPath : QString();
    // Decoded at the size it is shown; one that cannot be read shows NotFound.
    const QSize box(twipsToPixels(kPhotoBox), twipsToPixels(kPhotoBox));
    // fullSize receives the picture's full size, which FitImage uses to size Image1 within the
    // box.
    state.gPicture = loadPictureInBox(shownPicture_, box, &fullSize, false);
    if (state.gPicture.isNull()) {
        shownPicture_ = context_.folder.notFoundPicture();
        state.gPicture = loadPictureInBox(shownPicture_, box, &fullSize, false);
    }
    FitImage(Image1, fullSize.width(), fullSize.height(), kPhotoBox, kPhotoBox);
    Image1->setPixmap(QPixmap::fromImage(state.gPicture));
    Image1->show();

    // The caption shows the picture's path when it is known, else for a parseable id the expected
    // file under Photos, else the raw id.
    const QString where = !state.gPicPath.isEmpty() ? state.gPicPath
                          : id                      ? QStringLiteral("(no photo CD) Photos/%1.jpg").arg(id->fileStem())
                                                    : pictureId;
    Label4->setText(QStringLiteral("Image: ") + QDir::toNativeSeparators(where));
    const QRectF photo = twipsGeometry(Image1);
    const QRectF caption = twipsGeometry(Label4);
    // The caption is moved to end 10 twips below the photo's top after FitImage may have moved the
    // photo: a photo top of 400 and caption height of 270 put the caption at 140.
    setTwipsGeometry(Label4, QRectF(caption.left(), photo.top() - caption.height() + 10, caption.width(), caption.height()));

    try {
        PopulateNamesList(List2, namesInPhoto, namesCords, context_.data.AlbumDB);
    } catch (const db::DbError& error) {
        showMessage(this, QStringLiteral("The names in this photo could not be read:\n%1").arg(error.message()),
                    windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
    }
    // The audio label tells whether the photo already has a sound file.
    Label5->setText(context_.paths.sound(pictureId).isEmpty() ? QStringLiteral("Add Audio")
                                                               : QStringLiteral("Update Audio"));
    // The relation filter is refilled with each record, keeping the chosen item when it still
    // exists.
    rebuildRelationFilter();
    QApplication::restoreOverrideCursor();
}

// The photo is printed only when one is drawn, with its file and place in twips; the other fields
// are taken from the controls as they stand, unsaved edits included.
PrintContent DBeditor::printContent() {
    EditorPrint print;
    if (!Image1->isHidden() && !Image1->pixmap().isNull()) print.photo = {shownPicture_, twipsGeometry(Image1)};
    print.year = Year->text();
    print.event = EventsDrp->currentText();
    print.place = PlacesDrp->currentText();
    for (int row = 0; row < List2->count(); ++row) print.names << List2->item(row)->text();
    return print;
}

// Refills Combo1 and chooses the previous text again, or Family Members when nothing was chosen.
void DBeditor::rebuildRelationFilter() {
    const QString remembered = Combo1->currentText();
    fillRelationFilter(context_.data, peopleListsCaller());
    const int chosen = Combo1->findText(remembered.isEmpty() ? QStringLiteral("Family Members") : remembered,
                                        Qt::MatchExactly);
    // findText gives -1 for an item no longer in the list, which leaves no choice.
    Combo1->setCurrentIndex(chosen);
    // Choosing an item refilters the people list; an item gone from the list leaves it as it is.
    if (chosen >= 0) applyRelationFilter();
}

void DBeditor::applyRelationFilter() {
    // Calls the free function of the same name with this editor's people lists.
    tresko::applyRelationFilter(context_.data, peopleListsCaller());
}

// Rebuilds List2 from the stored names; a null or empty NamesInPhoto leaves the list as it is.
void DBeditor::refreshNamesInPhoto() {
    if (!hasRow()) return;
    const db::Recordset& photos = context_.data.rsPhotoAlbum;
    const QVariant names = photos.value(QStringLiteral("NamesInPhoto"));
    if (names.isNull() || names.toString().isEmpty()) return;
    List2->clear();
    PopulateNamesList(List2, names, photos.value(QStringLiteral("NamesCords")), context_.data.AlbumDB);
}

// Runs on Year's focus-out, before a row is left and as the window closes: "19a5" is cleared, and
// an empty box is marked unchanged so the bound write skips it.
void DBeditor::applyYearRule() {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    if (!digits.match(Year->text()).hasMatch()) Year->clear();
    // An empty box never clears the stored year.
    if (Year->text().isEmpty()) Year->setDataChanged(false);
}

void DBeditor::goFirst() {
    // Each move runs inside saveOrTell; the record is redrawn only when it reports success.
    if (saveOrTell(this, kPhotoChanges, [this] { context_.data.rsPhotoAlbum.moveFirst(); })) ShowEditorRecord();
}

void DBeditor::goLast() {
    if (saveOrTell(this, kPhotoChanges, [this] { context_.data.rsPhotoAlbum.moveLast(); })) ShowEditorRecord();
}

void DBeditor::goNext() {
    db::Recordset& photos = context_.data.rsPhotoAlbum;
    // Positions count from 1: on the last row, position equal to the count, no move is made.
    if (photos.absolutePosition() < photos.recordCount()) {
        if (saveOrTell(this, kPhotoChanges, [&photos] { photos.moveNext(); })) ShowEditorRecord();
    } else {
        showMessage(this, QStringLiteral("No More Records!"), QStringLiteral("Next Photo"));
    }
}

void DBeditor::goPrevious() {
    db::Recordset& photos = context_.data.rsPhotoAlbum;
    // Position 1, or 0 with no row, has no previous photo.
    if (photos.absolutePosition() < 2) {
        showMessage(this, QStringLiteral("No More Records!"), QStringLiteral("Previous Photo"));
    } else {
        if (saveOrTell(this, kPhotoChanges, [&photos] { photos.movePrevious(); })) ShowEditorRecord();
    }
}

void DBeditor::goTo() {
    db::Recordset& photos = context_.data.rsPhotoAlbum;
    const std::optional<QString> answer = askText(this, QStringLiteral("Enter Record Number:"), QStringLiteral("Go To Record"));
    bool number = false;
    const double value = answer ? answer->trimmed().toDouble(&number) : 0;
    // Refuses a cancelled dialog, a non-number, zero or below and anything past the count: with 10
    // photos "0" and "11" are refused and "10" goes to the last.
    if (!number || !(value > 0) || value > photos.recordCount()) {
        showMessage(this, QStringLiteral("Please Enter A Valid Record."), QStringLiteral("Go To Record"));
        return;
    }
    // Halves go to the even neighbour, as the record numbers always did.
    if (saveOrTell(this, kPhotoChanges, [&photos, value] { photos.move(static_cast<int>(std::nearbyint(value - 1)), db::MoveStart::First); }))
        ShowEditorRecord();
}

// Looks forward from the row after the current one for the first photo with any of NamesInPhoto,
// Year, PlaceID or EventID empty, reading values by index, and moves there.
void DBeditor::findNextEmpty() {
    db::Recordset& photos = context_.data.rsPhotoAlbum;
    // The bound controls' changes count before the search.
    if (!saveOrTell(this, kPhotoChanges, [&photos] { photos.update(); })) return;
    const db::Bookmark start = photos.bookmark();
    const int count = photos.recordCount();
    const int from = photos.absolutePosition();
    ProgressWindow progress;
    progress.setCaption(QStringLiteral("Please Wait, Searching For Next Empty Field"));
    // The range starts one below the current position so the bar starts part-filled.
    progress.ProgressBar1->setRange(from - 1, count);
    progress.ProgressBar1->setValue(from);
    progress.showNow();
    const int columns[] = {photos.columnOf(QStringLiteral("NamesInPhoto")), photos.columnOf(QStringLiteral("Year")),
                           photos.columnOf(QStringLiteral("PlaceID")), photos.columnOf(QStringLiteral("EventID"))};
    // Progress is updated about every hundredth row: 2500 photos give a step of 25, and fewer than
    // 200 give 1.
    const int step = std::max(1, count / 100);
    try {
        // Indexes count from 0 and from is the current position counting from 1, so index from is
        // the next photo.
        for (int index = from; index < count; ++index) {
            if ((index - from) % step == 0) progress.setValue(index + 1);
            bool empty = false;
            // Once one column is empty the others are not read.
            for (int column : columns) empty = empty || isNull(photos.valueAt(index, column));
            if (empty) {
                progress.setValue(count);
                progress.close();
                // The row is reached by moving index rows from the first.
                photos.move(index, db::MoveStart::First);
                ShowEditorRecord();
                return;
            }
        }
    } catch (const std::exception& error) {
        // The rows are read as the search reaches them; the editor stays on its photo.
        progress.close();
        showMessage(this, QStringLiteral("The search for the next empty field stopped: the photos could not be read.\n%1")
                              .arg(db::failureReason(error)),
                    windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    progress.close();
    showMessage(this, QStringLiteral("No photos found, try from first record"), QStringLiteral("Find Next Empty Field"));
    // No empty field ahead: the recordset goes back to the bookmark taken before the search.
    photos.setBookmark(start);
}

// Deletes the current photo and its files after a question defaulting to No, then stands on the
// row that took its place.
void DBeditor::deletePhoto() {
    db::Recordset& photos = context_.data.rsPhotoAlbum;
    const QString pictureId = photos.value(QStringLiteral("PictureID")).toString();
    // The photo with this id is never deleted.
    if (pictureId == QLatin1String("HD00001")) {
        showMessage(this, QStringLiteral("Can't Delete First Record"), QStringLiteral("Delete Record"),
                    MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    if (showMessage(this, QStringLiteral("Are you sure you want to delete this record?\nThe file will be deleted as well!"),
                    QStringLiteral("Delete Record"), MessageButtons::YesNo, MessageIcon::Warning,
                    MessageAnswer::No) != MessageAnswer::Yes)
        return;
    // What the fields hold is written before the photo goes, or the photo stays.
    if (!saveOrTell(this, kPhotoChanges, [&photos] { photos.saveRow(); })) return;
    // Position of the deleted row counting from 0: deleting position 5 keeps 4, which afterwards
    // is the photo that followed it; past the end falls back to the last row.
    const int before = photos.absolutePosition() - 1;
    // Not gathered with the editor's edits: the other windows drop the photo now, or the
    // search would show it, and open the zoom on it, until the editor closes.
    const QScopedValueRollback<bool> deleting(deleting_, true);
    DeletionResult result;
    try {
        result = deletePhotos(context_.data, context_.paths, photos, {photos.bookmark()});
    } catch (const db::DbError& error) {
        showMessage(this, QStringLiteral("The photo could not be deleted:\n%1").arg(db::saveFailureReason(error)),
                    QStringLiteral("Delete Record"), MessageButtons::Ok, MessageIcon::Critical);
        // The photo stays and is redrawn.
        ShowEditorRecord();
        return;
    }
    // An album left empty has no row to move to.
    if (photos.recordCount() > 0) {
        photos.move(before, db::MoveStart::First);
        if (photos.eof()) photos.moveLast();
        if (photos.bof()) photos.moveFirst();
    }
    ShowEditorRecord();
    if (!result.filesLeft.isEmpty()) {
        showMessage(this, QStringLiteral("The photo was deleted, but these files could not be removed:\n%1")
                              .arg(result.filesLeft.join(u'\n')),
                    QStringLiteral("Delete Record"), MessageButtons::Ok, MessageIcon::Warning);
    }
    if (!result.refreshErrors.isEmpty()) {
        showMessage(this, QStringLiteral("The photo was deleted, but other windows could not be brought up to date:\n%1")
                              .arg(result.refreshErrors.join(u'\n')),
                    QStringLiteral("Delete Record"), MessageButtons::Ok, MessageIcon::Warning);
    }
    showMessage(this, QStringLiteral("Record Deleted!"));
}

// Opens the scan dialog in edit mode on the current picture, whose path is left in gPicPath;
// photos whose id parses as on a CD are refused.
void DBeditor::editImage() {
    if (!hasRow() || !context_.openers.scanPhotos) return;
    const QString pictureId = context_.data.rsPhotoAlbum.value(QStringLiteral("PictureID")).toString();
    const auto id = PictureId::parse(pictureId);
    if (id && id->onCd()) {
        showMessage(this, QStringLiteral("Sorry, can't edit image from CD-ROM!"), QStringLiteral("Edit Image"),
                    MessageButtons::Ok, MessageIcon::Critical);
        return;
    }
    setCursor(Qt::WaitCursor);
    context_.state.gPicPath = context_.paths.picture(pictureId);
    // The Action makes hold_ gather what the scan dialog changes.
    const AlbumNotifier::Hold::Action editing(*hold_);
    context_.openers.scanPhotos(QStringLiteral("edit"), this, [this] { ShowEditorRecord(); });
    unsetCursor();
}

void DBeditor::addPerson() {
    // Like the batch editor's, but a row is needed, and NamesInPhoto is set at once from List2's
    // order.
    if (DataList1->currentRow() < 0 || !hasRow()) return;
    if (List2->count() > 0 && IsNameListed(DataList1, List2)) return;
    auto* item = new QListWidgetItem(DataList1->currentItem()->text(), List2);
    item->setData(Qt::UserRole, DataList1->boundValue().toInt());
    // Written with the photo's other changes, as the editor leaves the photo.
    saveOrTell(this, QStringLiteral("The people of this photo"), [this] {
        context_.data.rsPhotoAlbum.setValue(QStringLiteral("NamesInPhoto"), namesInPhotoFromList(List2));
    });
}

// The current row counts only when its item is also selected; otherwise -1, so a current but
// deselected name cannot be removed or marked.
int DBeditor::selectedNameRow() const {
    const QListWidgetItem* item = List2->currentItem();
    return item && item->isSelected() ? List2->currentRow() : -1;
}

// The person's marked position is removed first, then the item, then NamesInPhoto is set again
// from the list; each change is updated to the row straight away.
void DBeditor::removePerson() {
    const int row = selectedNameRow();
    if (row < 0) return;
    db::Recordset& photos = context_.data.rsPhotoAlbum;
    const int person = personOfItem(List2, row);
    saveOrTell(this, QStringLiteral("The people of this photo"), [&] {
        const QVariant cords = photos.value(QStringLiteral("NamesCords"));
        if (markedPositionOf(cords, person)) {
            photos.setValue(QStringLiteral("NamesCords"), removeMarkedPosition(cords, person));
            photos.update();
        }
        delete List2->takeItem(row);
        // No current row is left after a removal.
        List2->setCurrentRow(-1);
        photos.setValue(QStringLiteral("NamesInPhoto"), namesInPhotoFromList(List2));
        photos.update();
    });
}

// markerPlace gives Shape1's rectangle from the photo's rectangle and a point in twips from its
// top-left; raise keeps it above the picture.
void DBeditor::placeMarker(double x, double y) {
    const QRectF photo = twipsGeometry(Image1);
    setTwipsGeometry(Shape1, markerPlace(photo, x, y));
    Shape1->show();
    Shape1->raise();
}

// Shows the marker of the selected person when the photo has positions and one is stored for that
// person, else hides it.
void DBeditor::showMarkerOfSelected() {
    const int row = List2->currentRow();
    if (row < 0 || !hasRow()) return;
    const QVariant cords = context_.data.rsPhotoAlbum.value(QStringLiteral("NamesCords"));
    if (isNull(cords) || cords.toString().isEmpty()) return;
    if (const auto mark = markedPositionOf(cords, personOfItem(List2, row))) placeMarker(mark->x, mark->y);
    else Shape1->hide();
}

// Stores where the selected person was clicked, then rebuilds List2 so it reflects the new
// position and selects the same row again.
void DBeditor::markPositionAt(QPoint imagePixels) {
    const int row = selectedNameRow();
    if (row < 0) {
        showMessage(this, QStringLiteral("Please Select Name!"));
        return;
    }
    // Twips from the picture's top-left corner, kept on the picture.
    const double x = std::clamp(pixelsToTwips(imagePixels.x()), 0.0, kPhotoBox);
    const double y = std::clamp(pixelsToTwips(imagePixels.y()), 0.0, kPhotoBox);
    placeMarker(x, y);
    db::Recordset& photos = context_.data.rsPhotoAlbum;
    saveOrTell(this, QStringLiteral("The position"), [&] {
        const int person = personOfItem(List2, row);
        photos.setValue(QStringLiteral("NamesCords"), markPosition(photos.value(QStringLiteral("NamesCords")), person, x, y));
        photos.update();
        List2->clear();
        PopulateNamesList(List2, photos.value(QStringLiteral("NamesInPhoto")), photos.value(QStringLiteral("NamesCords")),
                          context_.data.AlbumDB);
        List2->setCurrentRow(row);
    });
}

bool DBeditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == markName && event->type() == QEvent::MouseButtonPress) {
        // Pressing Mark Names without a selected, non-empty name is refused: the press is
        // swallowed and the button unchecked.
        if (selectedNameRow() < 0 || List2->currentItem()->text().isEmpty()) {
            showMessage(this, QStringLiteral("Please Select Name!"));
            markName->setChecked(false);
            return true;
        }
    } else if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
        // Clicks on the picture mark a position only in mark mode; position() is in Image1's own
        // pixels.
        if (markName->isChecked()) markPositionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if ((watched == Label5 || watched == Image2) && event->type() == QEvent::MouseButtonPress) {
        // Audio clicks are always swallowed; the opener reports whether the photo now has sound,
        // which sets the label.
        if (hasRow() && context_.openers.addAudio)
            context_.openers.addAudio(QStringLiteral("picture"), this, [this](bool hasSound) {
                Label5->setText(hasSound ? QStringLiteral("Update Audio") : QStringLiteral("Add Audio"));
            });
        return true;
    } else if (watched == Year && event->type() == QEvent::FocusOut) {
        applyYearRule();
    } else if (watched == Combo1 && event->type() == QEvent::FocusIn) {
        // The relation filter's help topic shows whenever it gets the focus.
        context_.help.ShowHelpTopic(QStringLiteral("Build Album*Family Members"));
    }
    return QWidget::eventFilter(watched, event);
}

// Runs once: writes the row after the year rule while lifting the filter, cancels the changes when
// they cannot be written, announces the editor's edits and releases hold_. The close is always
// accepted.
void DBeditor::closeEvent(QCloseEvent* event) {
    if (!unloaded_) {
        unloaded_ = true;
        // Leaving the row writes what the bound controls hold.
        if (!saveOrTell(this, kPhotoChanges, [this] {
                applyYearRule();
                context_.data.rsPhotoAlbum.clearFilter();
            }))
            // Told once: the window that could correct them is going.
            context_.data.rsPhotoAlbum.cancelUpdate();
        {
            // The announcement runs inside an Action so hold_ gathers it with the editor's other
            // changes.
            const AlbumNotifier::Hold::Action closing(*hold_);
            announcePhotoEdits(context_.data, {});
        }
        // Resetting the hold sends out everything it gathered.
        hold_.reset();
    }
    event->accept();
}

}  // namespace tresko
