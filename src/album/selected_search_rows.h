// The selection of search results: the rsSearch positions (from 1) of the selected
// thumbnails, kept in gSelected with gSelCount entries in use.
#pragma once

#include <QStringList>

#include <vector>

namespace tresko {

namespace db {
class Recordset;
}
struct ProgramState;

// Puts the selection into ascending order, without free entries or repeats, and returns
// the selected positions. Every user of the selection reaches the rows through it.
std::vector<int> SelectedSearchRows(ProgramState& state);

// The PictureIDs of the selected rows, in the order of the results, read from a
// recordset that holds the search's rows in the search's order. Throws DbError.
QStringList selectedSearchKeys(ProgramState& state, const db::Recordset& results);

// The rows before the search page shown, from where the drawing of the page left rsSearch
// (on the row after the page, or past the last row).
int shownSearchPageStart(const db::Recordset& results);

}  // namespace tresko
