// The events and places lists: adding a name and deleting an entry (from the list and
// from every photo that refers to it), shared by the data editor and the batch editor.
#pragma once

#include <QString>

#include "album/album_notifier.h"

class QWidget;

namespace tresko {

class AlbumData;

namespace db {
class BoundCombo;
class Recordset;
}  // namespace db

struct NameList {
    QString thing;      // "Event" or "Place"
    QString table;      // "Events" or "Places"
    QString idField;    // "EventID" or "PlaceID"
    QString nameField;  // "EventName" or "PlaceName"
    NameKind kind;

    static NameList events();
    static NameList places();
};

// How a window treats blanks in the answers. A new event or place: both windows trim
// the first answer; an answer of blanks at a repeated prompt ends the editor's question
// and is the batch editor's name. A new screen name: the editor trims the first answer,
// the batch editor keeps it as typed and stops at an answer of blanks.
enum class BlankRule { TrimFirstAnswer, AsTyped };

// Asks for a new name and adds it; the combo then shows it as its choice.
void addNameToList(AlbumData& data, QWidget* parent, const NameList& list, db::Recordset& entries,
                   db::BoundCombo* combo, BlankRule blanks);

struct DeleteRules {
    QString secondLine;          // of the question: how the window words it
    bool comboOnPhoto = false;   // the combo is bound to the data editor's photo
    QString searchCriteria;      // the batch editor refuses entries the search uses
};

// Deletes the combo's entry after the user confirmed, and takes it out of every photo.
// The data editor's own photo keeps its value unless that was the deleted entry.
void deleteNameFromList(AlbumData& data, QWidget* parent, const NameList& list, db::Recordset& entries,
                        db::BoundCombo* combo, const DeleteRules& rules);

}  // namespace tresko
