// Reads the entries of a data-bound list or combo from its row source.
#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace tresko::db {

class Recordset;

struct ListItem {
    QString text;      // the list field, as shown
    QVariant bound;    // the bound column's value
};

// Walks the recordset's rows in order (its filter applied) without moving its cursor.
std::vector<ListItem> readListItems(const Recordset& rowSource, const QString& listField,
                                    const QString& boundColumn);

// A cell as a control shows it: Null becomes the empty text.
QString displayText(const QVariant& value);

// Compares two bound values the way a bound control matches them.
bool sameBoundValue(const QVariant& a, const QVariant& b);

}  // namespace tresko::db
