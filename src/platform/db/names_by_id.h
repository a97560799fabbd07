// A map from an entry's number to its name, read from a recordset's rows, so that the
// windows that show many photos look names up without walking the recordset each time.
#pragma once

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

namespace tresko::db {

class Recordset;

QHash<qint64, QString> namesById(const Recordset& rows, const QString& idField, const QString& nameField);

// The rows' (name, number) pairs in the rows' order, as the lists that offer them show them;
// none when the rows are not open.
std::vector<std::pair<QString, int>> namedEntries(const Recordset& rows, const QString& idField, const QString& nameField);

}  // namespace tresko::db
