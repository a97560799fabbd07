// The people lists' Add and Update buttons, shared by the data editor and the batch
// editor: a new person is stored with a unique screen name and opened in the people
// editor; Update opens the people editor on the chosen person. These are the other windows'
// only ways into the people editor.
#pragma once

#include <QString>

#include <functional>

class QComboBox;
class QListWidget;
class QWidget;

namespace tresko {

class AlbumData;
struct AppContext;
struct ProgramState;

namespace db {
class DataList;
class Recordset;
}  // namespace db

// The window whose people lists the people editor rebuilds when it closes.
struct PeopleListsCaller {
    QWidget* window = nullptr;
    QComboBox* Combo1 = nullptr;       // relation filter
    QListWidget* List2 = nullptr;      // names in the photo (the data editor) or to add (the batch editor)
    db::DataList* DataList1 = nullptr; // people
    // The data editor refills List2 from its photo; the batch editor keeps its list.
    std::function<void()> refreshNamesInPhoto;
    // Blanks around a typed screen name: the data editor removes them from the first answer.
    bool trimFirstAnswer = true;
};

// Fills the caller's relation filter: "Show All", "Family Members", the separator, then
// every family member in name order, each kept with its AppearancesID.
void fillRelationFilter(AlbumData& data, const PeopleListsCaller& caller);

// The source of the people the relation filter shows.
QString peopleSourceFor(const QComboBox* relationFilter);

// Rebuilds the caller's relation filter (Show All, Family Members, the separator and
// every family member), chooses filterText and applies it, refills the names and the
// people and selects gNameID.
void rebuildPeopleLists(AlbumData& data, const ProgramState& state, const PeopleListsCaller& caller,
                        const QString& filterText);

// Applies the relation filter chosen in the caller's Combo1 to rsAppearances.
void applyRelationFilter(AlbumData& data, const PeopleListsCaller& caller);

void addPersonWithEditor(AppContext& context, const PeopleListsCaller& caller);
void updatePersonWithEditor(AppContext& context, const PeopleListsCaller& caller);
// The people editor on the names as they stand: the batch editor's way to a birth year the
// year wizard found missing.
void updateNamesWithEditor(AppContext& context, const PeopleListsCaller& caller);

// The report of a screen name in use, for the person on the recordset's current row.
QString screenNameInUseReport(db::Recordset& people);

}  // namespace tresko
