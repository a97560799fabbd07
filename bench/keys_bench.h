// The keys case: finding a photo by its key on every path that does it at a change notice,
// a selection, a double click, a deletion or Build Album's start, on the largest album
// against the same on a small one.
#pragma once

#include <QString>

// Runs every path on copies of the two albums' databases, in program folders of their own
// made in scratch, and prints one "bench keys-PATH-first|last: ..." line for each, the large
// album on Tresko's side and the small one as the reference: the ratio is what the album's
// size costs. Throws DbError.
void keysBench(const QString& largeFolder, const QString& smallFolder, const QString& scratch);
