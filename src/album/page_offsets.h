// Where the pages of a browse window begin, in rows from the first row: pages of one size,
// the last of them possibly short.
#pragma once

namespace tresko {

// The first row of the last page (0 when there are no rows).
int lastPageOffset(int rowCount, int pageSize);

// The page to show again once the rows were read anew: the one that began at `offset`, or
// the last page when deletions left no row there, so that a page is never drawn empty.
int pageOffsetWithin(int offset, int rowCount, int pageSize);

}  // namespace tresko
