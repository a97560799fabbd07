/*
 * Converts between a photo's NamesInPhoto value and the items of a names list. PopulateNamesList
 * decodes the people, looks up their names once, and appends one item per known person, storing
 * the person's id under Qt::UserRole. namesInPhotoFromList and IsNameListed read those ids back
 * through personOfItem, so all of these functions depend on that role.
 */
#include "editing/names_in_photo.h"

#include <QHash>
#include <QListWidget>

#include "platform/db/connection.h"
#include "platform/bound/data_list.h"
#include "album/album_queries.h"
#include "album/names_encoding.h"

namespace tresko {

void PopulateNamesList(QListWidget* list, const QVariant& namesInPhoto, const QVariant& namesCords,
                       db::Connection& album) {
    const QList<int> people = peopleInPhoto(namesInPhoto);
    if (people.isEmpty()) return;
    // Names are fetched once as a hash, not once per person.
    const QHash<int, QString> names = queries::peopleNames(album);
    for (int person : people) {
        const auto name = names.constFind(person);
        // A person with no entry in the names table gets no item, so the list can be shorter than
        // NamesInPhoto.
        if (name == names.constEnd()) continue;
        const bool marked = markedPositionOf(namesCords, person).has_value();
        // An asterisk precedes the name only when markedPositionOf finds a position for that
        // person in namesCords.
        auto* item = new QListWidgetItem(marked ? u'*' + *name : *name, list);
        item->setData(Qt::UserRole, person);
    }
}

int personOfItem(const QListWidget* list, int row) {
    const QListWidgetItem* item = list->item(row);
    // A row outside the list gives 0.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

QVariant namesInPhotoFromList(const QListWidget* list) {
    QString names;
    // Every id is followed by a comma: two items give personCode(a) + "," + personCode(b) + ",".
    for (int row = 0; row < list->count(); ++row) names += personCode(personOfItem(list, row)) + u',';
    return names.isEmpty() ? QVariant() : QVariant(names);
}

bool IsNameListed(const db::DataList* people, const QListWidget* list) {
    bool ok = false;
    const int chosen = people->boundValue().toInt(&ok);
    // A bound value that is not an integer returns false without scanning the list.
    if (!ok) return false;
    for (int row = 0; row < list->count(); ++row)
        if (personOfItem(list, row) == chosen) return true;
    return false;
}

}  // namespace tresko
