// Web exports that were stopped on the way (the program killed, the power gone). Each export
// is recorded in the album before it touches the disk, with the place its album takes, and
// the record goes once nothing of the export is left beside that place; the next start
// finishes or undoes the exports still recorded, as the page designer's page is put right.
#pragma once

#include <QString>

namespace tresko {

namespace db {
class Connection;
}

// After the export (recorded with recordPendingExport before it began), however it ended: its record goes when nothing of it is left beside its
// place, and stays for the next start otherwise. Throws DbError.
void settleExport(db::Connection& album, const QString& place);

// At the start, for each recorded export: an earlier album waiting beside an empty place
// goes back, a new album already in its place stays, and whatever else the export left
// beside the place goes, so that the place holds a whole album or none. Everything else in
// the folder, the user's own, stays. An export whose folder is not there now (a drive not
// plugged in) or whose leftovers cannot be cleared stays recorded for a later start, with
// the reason logged.
void finishStoppedExports(db::Connection& album);

}  // namespace tresko
