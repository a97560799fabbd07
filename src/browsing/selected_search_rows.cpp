/*
 * Normalises the search selection in place: valid positive positions are sorted with repeats
 * dropped, gSelected is rebuilt from them plus one empty entry, and gSelCount counts only the
 * positions.
 */
#include "browsing/selected_search_rows.h"

#include <algorithm>

#include "shell/program_state.h"

namespace tresko {

std::vector<int> SelectedSearchRows(ProgramState& state) {
    std::vector<int> positions;
    for (const QVariant& entry : state.gSelected) {
        bool number = false;
        const int position = entry.toInt(&number);
        // Entries that are empty, null, not numbers, or zero or below are dropped, so entries 3,
        // null, 3, 1 come back as 1, 3.
        if (number && entry.isValid() && !entry.isNull() && position > 0) positions.push_back(position);
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    state.gSelected.clear();
    for (int position : positions) state.gSelected << position;
    state.gSelected << QVariant();  // one free entry, as a reset selection has
    state.gSelCount = static_cast<int>(positions.size());
    return positions;
}

}  // namespace tresko
