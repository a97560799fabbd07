/*
 * Computes page start rows by rounding the row count up to whole pages, and falls back to the last
 * page once an offset has run past the rows.
 */
#include "album/page_offsets.h"

#include <algorithm>

namespace tresko {

int lastPageOffset(int rowCount, int pageSize) {
    // With 25 rows and pages of 10: (25 + 9) / 10 - 1 = 2, so the last page starts at row 20. No
    // rows give 0.
    return std::max(0, (rowCount + pageSize - 1) / pageSize - 1) * pageSize;
}

int pageOffsetWithin(int offset, int rowCount, int pageSize) {
    return offset < rowCount ? offset : lastPageOffset(rowCount, pageSize);
}

}  // namespace tresko
