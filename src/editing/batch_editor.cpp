/*
 * Builds and runs the batch editor dialog: the event, place, people, description and year chosen
 * here are written to every selected search row in one transaction, or the selected photos are
 * deleted with their files. The constructor lays out the controls, gets the event, place and
 * people controls from the shared block builder, and fills the people list with the family
 * members. update and deleteSelected both ask the user first, resolve the selection on a clone of
 * rsSearch through selectedRows, and hold album notices with AlbumNotifier::Hold until they
 * return. Both finish through done, whose second part runs once and asks the album to show every
 * person again.
 */
#include "editing/batch_editor.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>

#include <cmath>

#include "album/selected_search_rows.h"
#include "editing/event_place_people_block.h"
#include "editing/names_in_photo.h"
#include "album/photo_deletion.h"
#include "editing/announce_photo_edits.h"
#include "editing/year_wizard_openers.h"
#include "platform/button_face.h"
#include "platform/bound/bound_combo.h"
#include "platform/bound/data_list.h"
#include "platform/db/db_error.h"
#include "platform/db/save_failure.h"
#include "platform/db/transaction.h"
#include "platform/message_box.h"
#include "platform/save_or_tell.h"
#include "platform/twips.h"
#include "shell/app_context.h"
#include "album/names_encoding.h"

namespace tresko {

// Folds each person into the names one after another with addPersonToPhoto, in list order; an
// empty people list returns the names unchanged.
QVariant namesWithAdditions(const QVariant& namesInPhoto, const QList<int>& people) {
    QVariant names = namesInPhoto;
    for (int person : people) names = addPersonToPhoto(names, person);
    return names;
}

BatchEdit::BatchEdit(AppContext& context, const QString& searchCriteria, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      context_(context), searchCriteria_(searchCriteria) {
    setObjectName(QStringLiteral("BatchEdit"));
    setWindowTitle(QStringLiteral("Batch Editing"));
    setFixedSize(twipsToPixels(5400), twipsToPixels(7455 - 300));
    // Button faces are image files in the Media folder; the trailing slash lets each file name be
    // appended directly.
    const QString media = context_.folder.path(QStringLiteral("Media")) + u'/';

    // The shared block builder receives the member pointers listed here and the dialog's rules;
    // the two callbacks move a person into List2, the people to add, and back out of it.
    peopleLists_ = buildEventPlacePeopleBlock(
        context_, this, this, {120, 2100, 840, 2340, "Command8", "Command13"},
        {EventsDrp, Command10, Command8, PlacesDrp, Command9, Command13, Combo1, DataList1, Command2, Command3, Label3, List2,
         Command19, Command11},
        {BlankRule::AsTyped, {QStringLiteral("It will removed from all photos."), false, searchCriteria_}, {}, {},
         [this] { addPerson(); }, [this] { removePerson(); }, {}});
    makeCaptioned<QLabel>(this, "", QStringLiteral(" Description:"), QRectF(120, 4380, 1800, 300));
    Description = makeControl<QLineEdit>(this, "Description", QRectF(120, 4680, 5100, 360));
    makeCaptioned<QLabel>(this, "", QStringLiteral(" Year:"), QRectF(120, 5220, 660, 300));
    Year = makeControl<QLineEdit>(this, "Year", QRectF(780, 5190, 900, 360));
    // At most four characters are typed; the focus-out filter clears anything that is not one to
    // four digits.
    Year->setMaxLength(4);
    Year->setAlignment(Qt::AlignCenter);
    Command12 = makeCaptioned<QPushButton>(this, "Command12", QStringLiteral("Find Year"), QRectF(1800, 5190, 1200, 360));
    Command4 = makeCaptioned<QPushButton>(this, "Command4", QStringLiteral("Update"), QRectF(120, 5760, 1620, 420));
    Command5 = makeCaptioned<QPushButton>(this, "Command5", QStringLiteral("Delete"), QRectF(1860, 5760, 1620, 420));
    Command1 = makeCaptioned<QPushButton>(this, "Command1", QStringLiteral("Cancel"), QRectF(3600, 5760, 1620, 420));
    Frame1 = makeControl<QGroupBox>(this, "Frame1", QRectF(120, 6300, 5100, 780));
    Frame1->setTitle(QStringLiteral("Help"));
    Label4 = makeControl<QLabel>(Frame1, "Label4", QRectF(120, 240, 4860, 480));
    Label4->setText(QStringLiteral("This window is the same as the editor except that the changes you make will effect "
                                   "all selected photos in the search results."));
    Label4->setWordWrap(true);

    setButtonFace(Command1, media + QStringLiteral("Btn_Gry.jpg"));
    setButtonFace(Command4, media + QStringLiteral("Btn_Grn.jpg"));
    setButtonFace(Command5, media + QStringLiteral("Btn_Red.jpg"));
    setButtonFace(Command12, media + QStringLiteral("Btn_Ylw.jpg"));

    EventsDrp->setRowSource(&context_.data.rsEvents, QStringLiteral("EventName"), QStringLiteral("EventID"));
    PlacesDrp->setRowSource(&context_.data.rsPlaces, QStringLiteral("PlaceName"), QStringLiteral("PlaceID"));
    // Both combos start with no choice, so update leaves each photo's event and place alone unless
    // the user picks one.
    EventsDrp->setCurrentIndex(-1);
    PlacesDrp->setCurrentIndex(-1);
    // The people to choose from come from rsAppearances, shown by name and bound to the person's
    // id.
    DataList1->setRowSource(&context_.data.rsAppearances, QStringLiteral("AppearancesNames"), QStringLiteral("AppearancesID"));

    connect(Command12, &QPushButton::clicked, this, [this] {
        // The year wizard is given the people in List2, the place and event combos and the Year
        // box; a person without a birth year is edited through the names editor with this dialog's
        // people lists.
        YearWizardCaller caller{List2, PlacesDrp, EventsDrp, Year, this, {}};
        caller.editPersonWithoutBirthYear = [this] { updateNamesWithEditor(context_, peopleListsCaller()); };
        findYear(context_, caller);
    });
    connect(Command4, &QPushButton::clicked, this, &BatchEdit::update);
    connect(Command5, &QPushButton::clicked, this, &BatchEdit::deleteSelected);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    // Year's focus-out reaches eventFilter, which applies the digits rule.
    Year->installEventFilter(this);

    // The people list opens on the family members.
    rebuildPeopleLists(context_.data, context_.state, peopleListsCaller(), QStringLiteral("Family Members"));
    // No person is selected at first, so the add button does nothing until the user picks one.
    DataList1->setCurrentRow(-1);
}

// Adds the selected person to List2 with the person's id kept in Qt::UserRole, which personOfItem
// reads back; nothing happens without a selection.
void BatchEdit::addPerson() {
    if (DataList1->currentRow() < 0) return;
    // A name already in List2 is not added twice; the count check skips the IsNameListed lookup on
    // an empty list.
    if (List2->count() > 0 && IsNameListed(DataList1, List2)) return;
    auto* item = new QListWidgetItem(DataList1->currentItem()->text(), List2);
    item->setData(Qt::UserRole, DataList1->boundValue().toInt());
}

// Removes the current row of List2 and frees its item; nothing happens on an empty list or with no
// current row.
void BatchEdit::removePerson() {
    if (List2->count() == 0 || List2->currentRow() < 0) return;
    delete List2->takeItem(List2->currentRow());
}

bool BatchEdit::eventFilter(QObject* watched, QEvent* event) {
    // When Year loses focus, any text that is not one to four digits, such as "19a5" or "-12", is
    // cleared; the event always goes on to QDialog afterwards.
    if (watched == Year && event->type() == QEvent::FocusOut) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
        if (!digits.match(Year->text()).hasMatch()) Year->clear();
    }
    return QDialog::eventFilter(watched, event);
}

// findSearchSelection maps the program state's selection onto the clone; selected photos that are
// gone become a warning built by goneSelectionMessage. A gone photo and a database error both give
// nullopt, so callers simply return.
std::optional<std::vector<int>> BatchEdit::selectedRows(db::Recordset& results) {
    try {
        SearchSelection selection = findSearchSelection(context_.state, results, context_.data.AlbumDB);
        if (selection.gone.isEmpty()) return std::move(selection.rows);
        showMessage(this, goneSelectionMessage(selection.gone), windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
    } catch (const db::DbError& error) {
        showMessage(this, error.message(), windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
    }
    return std::nullopt;
}

// Asks with the count of selected records, then writes the chosen values row by row on a clone of
// rsSearch. An empty field leaves each photo's value as it was, and people are only added, never
// removed.
void BatchEdit::update() {
    ProgramState& state = context_.state;
    if (showMessage(this, QStringLiteral("Are you sure you want to Update %1 selected records?").arg(state.gSelCount),
                    QString(), MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    const auto results = state.rsSearch.clone();
    const auto rows = selectedRows(*results);
    if (!rows) return;
    // The changes reach the search as one notice, once the dialog has closed.
    AlbumNotifier::Hold hold(context_.data.notifier);
    QList<int> people;
    // Person ids are gathered once, in List2's order, before any row is touched.
    for (int row = 0; row < List2->count(); ++row) people << personOfItem(List2, row);
    // The year is written only when it is one to four digits; anything else, empty included,
    // leaves each photo's year alone.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    const bool writeYear = digits.match(Year->text()).hasMatch();
    QStringList updated;
    bool written = false;
    try {
        // All the photos change, or none does.
        db::Transaction transaction(context_.data.AlbumDB);
        for (int index : *rows) {
            // Selection indexes count from 0 while absolute positions count from 1: index 0 is
            // position 1.
            results->setAbsolutePosition(index + 1);
            // Each id is recorded before its row changes, so after a failure updated still holds
            // the ids read up to that point.
            updated << results->value(QStringLiteral("PictureID")).toString();
            // The event is written only when the combo shows text and its bound value is valid;
            // the place follows the same rule.
            if (!EventsDrp->currentText().isEmpty() && EventsDrp->boundValue().isValid())
                results->setValue(QStringLiteral("EventID"), EventsDrp->boundValue());
            if (!PlacesDrp->currentText().isEmpty() && PlacesDrp->boundValue().isValid())
                results->setValue(QStringLiteral("PlaceID"), PlacesDrp->boundValue());
            if (!Description->text().isEmpty()) results->setValue(QStringLiteral("Description"), Description->text());
            if (writeYear) results->setValue(QStringLiteral("Year"), Year->text().toInt());
            if (!people.isEmpty()) {
                const QVariant names = results->value(QStringLiteral("NamesInPhoto"));
                const QVariant added = namesWithAdditions(names, people);
                // NamesInPhoto is written only when the additions changed the stored value.
                if (added != names) results->setValue(QStringLiteral("NamesInPhoto"), added);
            }
            // Each row is written as it is finished, inside the transaction.
            results->update();
        }
        // Reached only when every row was written; written then allows the offer to edit
        // separately.
        transaction.commit();
        written = true;
    } catch (const std::exception& error) {
        try {
            // The rows read ahead of the rolled-back database: read them again.
            state.rsSearch.requery();
        } catch (const db::DbError&) {
            // The failure is told just below, and the search window reads its rows again on the way out.
        }
        showMessage(this, QStringLiteral("The photos could not be updated; none was changed:\n%1").arg(db::failureReason(error)),
                    windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
    }
    // After a failure there is nothing changed to edit.
    const bool separately = written &&
                            showMessage(this, QStringLiteral("Do you want to separately edit the selected photos?"),
                                        QStringLiteral("Batch Edit"), MessageButtons::YesNo,
                                        MessageIcon::Question) == MessageAnswer::Yes;
    // Hidden before the data editor may open and the other windows read their photos again.
    hide();
    if (separately) editSeparately(updated);
    // Runs after a failure too, with the ids gathered before it.
    announcePhotoEdits(context_.data, updated);
    // Closes the dialog through done, which gives every person back to the lists.
    done(QDialog::Accepted);
}

// Opens the data editor on the updated photos only; nothing happens when no editPhotos opener is
// registered or the data editor's own row cannot be saved.
void BatchEdit::editSeparately(const QStringList& pictureIds) {
    if (!context_.openers.editPhotos) return;
    db::Recordset& photos = context_.data.rsPhotoAlbum;
    // An open data editor's changes are written before its photos are read again, or it keeps them.
    if (!saveOrTell(this, QStringLiteral("The data editor's changes"), [&photos] {
            // Only an open photo recordset has a row to save.
            if (photos.isOpen()) photos.saveRow();
        }))
        return;
    try {
        // The whole album is opened first, then the filter narrows it to the given PictureIDs.
        context_.data.openWholeAlbum();
        photos.setFilter(QStringLiteral("PictureID"), pictureIds);
    } catch (const db::DbError& error) {
        showMessage(this, error.message(), windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // The editor's title carries the readable criteria of the search.
    context_.openers.editPhotos(QStringLiteral("Editing Search Results For: ") + searchCriteria_);
}

void BatchEdit::deleteSelected() {
    ProgramState& state = context_.state;
    // The question defaults to No, since files are deleted too.
    if (showMessage(this,
                    QStringLiteral("Are you sure you want to delete %1 selected records?\nThe files will be deleted as well!")
                        .arg(state.gSelCount),
                    QString(), MessageButtons::YesNo, MessageIcon::Warning, MessageAnswer::No) != MessageAnswer::Yes)
        return;
    const auto results = state.rsSearch.clone();
    const auto selected = selectedRows(*results);
    if (!selected) return;
    // The changes reach the search as one notice, once the dialog has closed.
    AlbumNotifier::Hold hold(context_.data.notifier);
    std::vector<db::Bookmark> rows;
    // Each selected index becomes a bookmark before deletePhotos runs, so rows are named without
    // relying on positions while rows are removed.
    for (int index : *selected) rows.push_back(results->bookmarkAt(index));
    DeletionResult deleted;
    // changeOrTell shows a failure as a critical message; then the dialog stays open and nothing
    // more happens.
    if (!changeOrTell(this, QStringLiteral("The photos could not be deleted:"),
                      [&] { deleted = deletePhotos(context_.data, context_.paths, *results, rows); }, {{}, MessageIcon::Critical}))
        return;
    // Files that stay on disk do not undo the deletion; they are listed one per line.
    if (!deleted.filesLeft.isEmpty()) {
        showMessage(this, QStringLiteral("These files could not be removed:\n%1").arg(deleted.filesLeft.join(u'\n')),
                    windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
    }
    if (!deleted.refreshErrors.isEmpty()) {
        showMessage(this, QStringLiteral("The photos were deleted, but other windows could not be brought up to date:\n%1")
                              .arg(deleted.refreshErrors.join(u'\n')),
                    windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
    }
    // Shown after any of those warnings, whatever they reported.
    showMessage(this, QStringLiteral("All Records Deleted!"));
    hide();
    // The deletion named its photos to the hold: the views read those alone again as it ends,
    // and done() gives the lists every person back.
    done(QDialog::Accepted);
}

// QDialog::done runs on every call; unloaded_ makes the rest run only on the first, however often
// done is reached.
void BatchEdit::done(int result) {
    QDialog::done(result);
    if (unloaded_) return;
    unloaded_ = true;
    // The search window's lists need every person again, and the names added or deleted here.
    try {
        // A failure here is only reported, as the dialog has already closed.
        context_.data.showAllPeople();
    } catch (const db::DbError& error) {
        showMessage(this, error.message(), windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
    }
}

}  // namespace tresko
