// The people of a photo as the editors list them: List2 holds one item per person in
// the order of NamesInPhoto, "*" before those whose position is marked, each item
// keeping the person's AppearancesID.
#pragma once

#include <QVariant>

class QListWidget;

namespace tresko {

namespace db {
class Connection;
class DataList;
}

// Appends the people of namesInPhoto to the list; people without a row are left out.
void PopulateNamesList(QListWidget* list, const QVariant& namesInPhoto, const QVariant& namesCords,
                       db::Connection& album);

// NamesInPhoto rebuilt from the list's items; Null when the list is empty.
QVariant namesInPhotoFromList(const QListWidget* list);

// The AppearancesID kept with a list item.
int personOfItem(const QListWidget* list, int row);

// True when the person chosen in the people list already has an item in the list.
bool IsNameListed(const db::DataList* people, const QListWidget* list);

}  // namespace tresko
