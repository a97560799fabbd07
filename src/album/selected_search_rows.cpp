/*
 * Maps the search selection, held as PictureIDs, onto the rows of a results recordset, and extends
 * it by Shift-click. findSearchSelection skips the keys the album no longer holds, finds the rest
 * by key and returns them in row order, listing the others as gone. shiftClickRun reads the keys
 * between the anchor and the click once the anchor's key is confirmed at its place.
 * shownSearchPageStart works back from where rsSearch was left to the first row of the page on
 * view.
 */
#include "album/selected_search_rows.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <QSet>

#include "album/album_queries.h"
#include "album/program_state.h"
#include "platform/db/recordset.h"

namespace tresko {

SearchSelection findSearchSelection(const ProgramState& state, const db::Recordset& results, db::Connection& album) {
    // A set, so a key is looked up once.
    const QSet<QString> wanted(state.gSelected.begin(), state.gSelected.end());
    const QSet<QString> missing = [&] {
        const QStringList ids = queries::photosMissing(album, state.gSelected);
        return QSet<QString>(ids.begin(), ids.end());
    }();
    SearchSelection selection;
    QSet<QString> found;
    // Each photo found by its key, wherever it stands among however many results.
    std::vector<std::pair<int, QString>> rows;
    if (results.isOpen()) {
        for (const QString& key : wanted) {
            if (missing.contains(key)) continue;
            const int index = results.indexOfKey(QStringLiteral("PictureID"), key);
            if (index < 0) continue;
            found.insert(key);
            rows.emplace_back(index, key);
        }
    }
    // The pairs sort by index first, which gives the ascending rows the header promises.
    std::sort(rows.begin(), rows.end());
    for (const auto& [index, key] : rows) {
        selection.rows.push_back(index);
        selection.keys << key;
    }
    // gone keeps gSelected's order: keys missing from the album, keys not in the results, and
    // every key when the results are closed.
    for (const QString& key : state.gSelected)
        if (!found.contains(key)) selection.gone << key;
    return selection;
}

QStringList shiftClickRun(const db::Recordset& results, const SelectionAnchor& anchor, int position) {
    const int count = results.isOpen() ? results.recordCount() : 0;
    const auto inResults = [count](int place) { return place >= 1 && place <= count; };
    // An empty anchor has position 0, which is outside 1..count, so it fails here as well.
    if (anchor.pictureId.isEmpty() || !inResults(anchor.position) || !inResults(position)) return {};
    const int column = results.columnOf(QStringLiteral("PictureID"));
    // The anchor is checked by its key at the place it was clicked, never looked for.
    if (results.valueAt(anchor.position - 1, column).toString() != anchor.pictureId) return {};
    QStringList run;
    for (int place = std::min(anchor.position, position); place <= std::max(anchor.position, position); ++place)
        run << results.valueAt(place - 1, column).toString();
    return run;
}

QString goneSelectionMessage(const QStringList& gone) {
    return QStringLiteral("Nothing was done: these selected photos are no longer in the album or in the search "
                          "results:\n%1\n\nSearch again and select the photos you want.")
        .arg(gone.join(QStringLiteral(", ")));
}

int shownSearchPageStart(const db::Recordset& results) {
    constexpr int kPage = 24;
    const int p = results.eof() ? results.recordCount() : results.absolutePosition() - 1;
    // With 24 a page, drawing rows 25 to 48 leaves the position at 49, so p is 48 and ceil(2)
    // gives 24. At eof with 30 rows, p is 30 and ceil(1.25) gives 24. p of 0 would give -24, which
    // max turns into 0.
    return std::max(0, (static_cast<int>(std::ceil(p / double(kPage))) - 1) * kPage);
}

}  // namespace tresko
