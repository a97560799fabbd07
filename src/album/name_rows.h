// The writes to the lists of names photos refer to (events, places, people), each
// announcing the list it changed once the recordset holds the change.
#pragma once

#include <QString>
#include <QVariant>

#include "album/album_notifier.h"

namespace tresko {

class AlbumData;

namespace db {
class Recordset;
}

// Adds a name to a list (rsEvents or rsPlaces, nameField its name column) and reads the
// list again in name order. Throws DbError; the name is then not added.
void addNameRow(AlbumData& data, NameKind kind, db::Recordset& names, const QString& nameField, const QString& name);

// Takes the name out of every photo and deletes its row from the list, in one
// transaction. Throws DbError; then nothing changed.
void deleteNameRow(AlbumData& data, NameKind kind, db::Recordset& names, const QString& idField, const QVariant& id);

// Adds a person with this screen name and no relation to rsAppearances; returns the
// AppearancesID. Throws DbError; the person is then not added.
int addPersonRow(AlbumData& data, const QString& screenName);

}  // namespace tresko
