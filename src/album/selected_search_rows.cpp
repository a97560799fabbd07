#include "album/selected_search_rows.h"

#include <algorithm>
#include <cmath>

#include <algorithm>

#include "platform/db/recordset.h"
#include "album/program_state.h"

namespace tresko {

std::vector<int> SelectedSearchRows(ProgramState& state) {
    std::vector<int> positions;
    for (const QVariant& entry : state.gSelected) {
        bool number = false;
        const int position = entry.toInt(&number);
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

QStringList selectedSearchKeys(ProgramState& state, const db::Recordset& results) {
    QStringList keys;
    const int column = results.columnOf(QStringLiteral("PictureID"));
    for (int position : SelectedSearchRows(state))
        if (position <= results.recordCount()) keys << results.valueAt(position - 1, column).toString();
    return keys;
}

int shownSearchPageStart(const db::Recordset& results) {
    constexpr int kPage = 24;
    const int p = results.eof() ? results.recordCount() : results.absolutePosition() - 1;
    return std::max(0, (static_cast<int>(std::ceil(p / double(kPage))) - 1) * kPage);
}

}  // namespace tresko
