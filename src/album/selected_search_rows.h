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
struct SelectionAnchor;

// Where the selected photos are among a recordset's rows.
struct SearchSelection {
    std::vector<int> rows;  // their 0-based indexes, ascending
    QStringList keys;       // their PictureIDs, in the order of the rows
    QStringList gone;       // the selected photos the rows or the album no longer hold
};

// Finds the selected photos among results and in the album. Throws DbError.
SearchSelection findSearchSelection(const ProgramState& state, const db::Recordset& results, db::Connection& album);

// The photos a Shift-click on the result at `position` (from 1) joins to the selection: the
// run between the anchor and it, in the order of the results. Nothing when there is no anchor
// or its photo no longer stands at its place (the results were read again since it was
// clicked): the click is then a plain one. Reads the rows of the run only. Throws DbError.
QStringList shiftClickRun(const db::Recordset& results, const SelectionAnchor& anchor, int position);

// Why nothing is done for a selection some of whose photos are gone.
QString goneSelectionMessage(const QStringList& gone);

// The rows before the search page shown, from where the drawing of the page left rsSearch
// (on the row after the page, or past the last row).
int shownSearchPageStart(const db::Recordset& results);

}  // namespace tresko
