/*
 * Walks the rows of an open recordset, with the id and name columns resolved once by field name,
 * into a hash by id or a list of pairs in row order. A closed recordset gives an empty result, and
 * a missing field makes columnOf throw DbError.
 */
#include "platform/db/names_by_id.h"

#include "platform/db/recordset.h"

namespace tresko::db {

QHash<qint64, QString> namesById(const Recordset& rows, const QString& idField, const QString& nameField) {
    QHash<qint64, QString> names;
    if (!rows.isOpen()) return names;
    const int id = rows.columnOf(idField);
    const int name = rows.columnOf(nameField);
    // Rows sharing an id leave the name of the last one.
    for (int i = 0; i < rows.recordCount(); ++i) names.insert(rows.valueAt(i, id).toLongLong(), rows.valueAt(i, name).toString());
    return names;
}

std::vector<std::pair<QString, int>> namedEntries(const Recordset& rows, const QString& idField, const QString& nameField) {
    std::vector<std::pair<QString, int>> entries;
    if (!rows.isOpen()) return entries;
    const int id = rows.columnOf(idField);
    const int name = rows.columnOf(nameField);
    for (int i = 0; i < rows.recordCount(); ++i)
        entries.emplace_back(rows.valueAt(i, name).toString(), rows.valueAt(i, id).toInt());
    return entries;
}

}  // namespace tresko::db
