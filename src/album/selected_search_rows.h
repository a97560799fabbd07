// The selection of search results: the PictureIDs of the photos whose thumbnails the user
// selected, kept in gSelected (gSelCount of them). A selection names photos, never places
// in the results, so it stays those photos whatever rows the results are read into.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tresko {

namespace db {
class Connection;
class Recordset;
}  // namespace db
struct ProgramState;

// Where the selected photos are among a recordset's rows.
struct SearchSelection {
    std::vector<int> rows;  // their 0-based indexes, ascending
    QStringList keys;       // their PictureIDs, in the order of the rows
    QStringList gone;       // the selected photos the rows or the album no longer hold
};

// Finds the selected photos among results and in the album. Throws DbError.
SearchSelection findSearchSelection(const ProgramState& state, const db::Recordset& results, db::Connection& album);

// Why nothing is done for a selection some of whose photos are gone.
QString goneSelectionMessage(const QStringList& gone);

// The rows before the search page shown, from where the drawing of the page left rsSearch
// (on the row after the page, or past the last row).
int shownSearchPageStart(const db::Recordset& results);

}  // namespace tresko
