/*
 * Holds the helpers shared by bound lists, combos and text controls: building entries from a row
 * source, showing cells as text and matching bound values.
 */
#include "platform/db/bound_list_items.h"

#include "platform/db/criteria.h"
#include "platform/db/recordset.h"

namespace tresko::db {

std::vector<ListItem> readListItems(const Recordset& rowSource, const QString& listField,
                                    const QString& boundColumn) {
    std::vector<ListItem> items;
    // A closed row source gives no entries.
    if (!rowSource.isOpen()) return items;
    const int listColumn = rowSource.columnOf(listField);
    // With no bound column, the list field itself supplies the bound value.
    const int boundIndex = rowSource.columnOf(boundColumn.isEmpty() ? listField : boundColumn);
    const int count = rowSource.recordCount();
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.push_back({displayText(rowSource.valueAt(i, listColumn)), rowSource.valueAt(i, boundIndex)});
    return items;
}

QString displayText(const QVariant& value) {
    // An invalid value and a Null value both give the empty text.
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

bool sameBoundValue(const QVariant& a, const QVariant& b) {
    return criteriaMatch(a, b);
}

}  // namespace tresko::db
