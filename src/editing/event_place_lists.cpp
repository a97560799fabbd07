/*
 * Adds names to and deletes entries from the events and places lists that both editors share.
 * NameList names the table, the fields and the kind of list. addNameToList prompts for a name,
 * refuses duplicates whatever their case, re-prompts for names longer than 20 characters, then
 * saves the name through saveOrTell and selects it in the combo. deleteNameFromList checks the
 * combo's choice and the search criteria, asks for confirmation and deletes through changeOrTell.
 * It then reloads rsPhotoAlbum on the same picture and refills the combo. Both functions expect
 * entries to be the recordset that the combo lists.
 */
#include "editing/event_place_lists.h"

#include "platform/bound/bound_combo.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/message_box.h"
#include "platform/save_or_tell.h"
#include "album/album_data.h"
#include "album/album_queries.h"
#include "album/name_rows.h"

namespace tresko {

namespace {

constexpr int kMaxNameLength = 20;

// Compares lower-cased text over every loaded row, so "Beach" matches "beach". An empty list finds
// nothing.
bool nameInList(const db::Recordset& entries, const QString& nameField, const QString& name) {
    const int column = entries.columnOf(nameField);
    for (int i = 0; i < entries.recordCount(); ++i) {
        if (entries.valueAt(i, column).toString().toLower() == name.toLower()) return true;
    }
    return false;
}

// Puts rsPhotoAlbum back on the photo it showed after the photos were changed beneath it.
void reloadPhotosAt(db::Recordset& photos, const QVariant& pictureId) {
    photos.requery();
    // With an invalid pictureId the recordset stays wherever requery left it. A picture that can
    // no longer be found falls back to the first row.
    if (pictureId.isValid() && !photos.findKey(QStringLiteral("PictureID"), pictureId)) photos.moveFirst();
}

}  // namespace

NameList NameList::events() {
    return {QStringLiteral("Event"), QStringLiteral("Events"), QStringLiteral("EventID"), QStringLiteral("EventName"),
            NameKind::Events};
}

NameList NameList::places() {
    return {QStringLiteral("Place"), QStringLiteral("Places"), QStringLiteral("PlaceID"), QStringLiteral("PlaceName"),
            NameKind::Places};
}

void addNameToList(AlbumData& data, QWidget* parent, const NameList& list, db::Recordset& entries, db::BoundCombo* combo,
                   BlankRule blanks) {
    const QString prompt = QStringLiteral("Please Type %1 Name (up to 20 characters):").arg(list.thing);
    const QString title = QStringLiteral("New %1").arg(list.thing);
    const QString messageTitle = QStringLiteral("Add %1").arg(list.thing);
    std::optional<QString> answer = askText(parent, prompt, title);
    // Blanks around the first answer are never part of the name, in either window.
    if (answer) answer = answer->trimmed();
    // Stops on Cancel (nullopt) or an empty answer. Example with "   " typed at a repeated prompt:
    // TrimFirstAnswer stops, because the trimmed text is empty. AsTyped goes on, and the three
    // blanks pass the length check and are added as the name.
    auto goesOn = [&] {
        if (!answer || answer->isEmpty()) return false;
        return blanks == BlankRule::AsTyped || !answer->trimmed().isEmpty();
    };
    while (goesOn()) {
        // A duplicate ends the whole question after the message; the user is not asked again.
        if (nameInList(entries, list.nameField, *answer)) {
            showMessage(parent, QStringLiteral("%1 Is Already In List!").arg(list.thing), messageTitle);
            return;
        }
        // The length counts the answer as it stands; only the first answer was trimmed. A
        // 21-character answer re-prompts with the same text filled in.
        if (answer->size() <= kMaxNameLength) {
            // Read again: the new name takes its place in name order.
            if (!saveOrTell(parent, QStringLiteral("The new %1").arg(list.thing.toLower()),
                            [&] { addNameRow(data, list.kind, entries, list.nameField, *answer); }, {messageTitle}))
                return;
            combo->refill();
            // The combo selects the exact text it was given; if refill does not list it, findText
            // returns -1 and nothing is chosen.
            combo->setCurrentIndex(combo->findText(*answer, Qt::MatchExactly));
            return;
        }
        showMessage(parent, QStringLiteral("Please Enter No More Then 20 Character"), messageTitle);
        answer = askText(parent, prompt, title, *answer);
    }
}

void deleteNameFromList(AlbumData& data, QWidget* parent, const NameList& list, db::Recordset& entries,
                        db::BoundCombo* combo, const DeleteRules& rules) {
    const QString lower = list.thing.toLower();
    const QString title = QStringLiteral("Delete Selected %1").arg(list.thing);
    // The checks run in this order: a choice exists, it is not in the search criteria, and the
    // user confirms. Each early return leaves the database untouched.
    if (combo->currentText().isEmpty()) {
        showMessage(parent,
                    list.thing == QLatin1String("Event") ? QStringLiteral("Please Select An Event From The list")
                                                         : QStringLiteral("Please Select A Place From The list"),
                    title);
        return;
    }
    // Matches the combo's text followed by a comma anywhere in the criteria string: "Park" is
    // refused when the criteria hold "Beach,Park,".
    if (!rules.searchCriteria.isEmpty() && rules.searchCriteria.contains(combo->currentText() + u',')) {
        showMessage(parent, QStringLiteral("Can't delete %1 that is in the search criteria").arg(list.thing),
                    list.thing == QLatin1String("Event") ? QStringLiteral("Delete Event") : title);
        return;
    }
    if (showMessage(parent, QStringLiteral("Are you sure you want to delete this %1?\n%2").arg(list.thing, rules.secondLine),
                    title, MessageButtons::OkCancel) != MessageAnswer::Ok)
        return;
    // Read before showCurrentValue below, which may move the combo to the photo's own value and
    // lose the entry chosen for deletion.
    const QVariant entry = combo->boundValue();

    db::Recordset& photos = data.rsPhotoAlbum;
    // Only when rsPhotoAlbum is open and its absolutePosition is positive is the photo's PictureID
    // kept, to return to it later.
    const bool comboOnPhoto = rules.comboOnPhoto && photos.isOpen() && photos.absolutePosition() > 0;
    QVariant pictureId;
    if (comboOnPhoto) {
        // Choosing the entry to delete must not change the photo: it keeps its own value,
        // unless that was the deleted entry.
        pictureId = photos.value(QStringLiteral("PictureID"));
        combo->showCurrentValue();
    }
    // On a failed delete the list is read again so it matches what the database still holds. A
    // second failure from that read is swallowed.
    if (!changeOrTell(parent, QStringLiteral("The %1 could not be deleted:").arg(lower),
                      [&] { deleteNameRow(data, list.kind, entries, list.idField, entry); }, {title})) {
        try {
            entries.requery();
        } catch (const db::DbError&) {
            // The failure was told just above: a second message on the same database adds nothing.
        }
        return;
    }
    // The photos are reloaded even when the combo is not bound to a photo; pictureId is then
    // invalid, so reloadPhotosAt only requeries.
    try {
        if (photos.isOpen()) reloadPhotosAt(photos, pictureId);
        entries.moveFirst();
    } catch (const db::DbError& error) {
        showMessage(parent,
                    QStringLiteral("The %1 was deleted, but the photos could not be read again:\n%2").arg(lower, error.message()),
                    title, MessageButtons::Ok, MessageIcon::Warning);
    }
    // The refill and the success message follow even when the reload failed, because the row
    // itself is already deleted.
    combo->refill();
    // A combo bound to the photo shows the photo's current value, which is empty if the deleted
    // entry was the photo's. Other combos show nothing chosen.
    if (comboOnPhoto) combo->showCurrentValue();
    else combo->setCurrentIndex(-1);
    showMessage(parent, QStringLiteral("The %1 was successfully deleted").arg(lower), title);
}

}  // namespace tresko
