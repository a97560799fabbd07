// The rows a recordset and its clones share: read once from a statement, kept in
// memory, written back to their table row by row. Rows of one table can instead be held
// by their rowids alone, each read when asked for, so that a recordset over the whole
// album costs a few bytes a photo. Rows that carry their table's key are found by it
// without walking them, and can be read again by key alone.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <map>
#include <optional>
#include <memory>
#include <vector>

#include "platform/db/key_index.h"
#include "platform/db/recordset.h"

namespace tresko::db {

class Connection;
class Statement;

struct StoredRow {
    std::vector<QVariant> cells;  // empty while a row read on demand is not in memory
    qint64 rowid = 0;  // identity in the base table when the store writes by rowid
    bool deleted = false;
};

class RowStore {
public:
    // Runs the SELECT text with its bound parameters and reads all of its rows.
    RowStore(Connection& connection, const QString& sql, const QVariantList& params = {},
             RowReading reading = RowReading::Whole);
    ~RowStore();

    Connection& connection() const { return *connection_; }
    QString sql() const { return sql_; }
    QVariantList params() const { return params_; }
    RowReading reading() const { return reading_; }

    int columnCount() const { return static_cast<int>(names_.size()); }
    // Column of a field name matched without regard to case, -1 when missing.
    int columnIndex(const QString& name) const { return index_.value(name.toLower(), -1); }
    bool updatable() const { return key_ != Key::None; }

    // A cell of a row, read from the table first when the row is not in memory; Null when
    // the table no longer holds the row. Throws DbError.
    QVariant cell(int id, int column) const;
    // Row ids in the statement's order, deleted rows left out; rows added later go last, so
    // the ids ascend: a row's place is found by a binary search.
    const std::vector<int>& order() const { return order_; }
    // Rises at every change of order(): deletion or addition of a row.
    quint64 generation() const { return generation_; }

    // Writes changed cells of a row to its table and reads the row back.
    void update(int id, const std::map<int, QVariant>& changes);
    // Inserts a row with the given cells and returns its id.
    int insert(const std::map<int, QVariant>& cells);
    // Deletes rows from the table and from the store, all or none.
    void remove(const std::vector<int>& ids);

    // The column of the table's one-column primary key, when the rows carry it; -1 otherwise.
    int keyColumn() const { return lookupColumn_; }
    // The rows whose key equals this value as criteria compare it, ascending, deleted rows
    // left out; the same few reads however many rows there are. Throws DbError.
    std::vector<int> rowsWithKey(const QVariant& key) const;
    // Reads again from the statement only the rows of these keys: a row it no longer gives
    // (gone from the table, or no longer matching) leaves the store, a row it now gives joins
    // last, the others' cells are read again when next used. Returns the ids of those rows,
    // ascending, the ones that left included. Throws DbError; rows without a key cannot be
    // read so.
    std::vector<int> refreshKeys(const QStringList& keys);

private:
    enum class Key { None, RowId, PrimaryKey };
    void describe(const QString& sql, const QVariantList& params);
    // The column read from this column of the table, -1 when none is.
    int columnOfOrigin(const QString& origin) const;
    void readRowBack(int id);
    void readCells(int id) const;
    // Lets a row read on demand go from memory; it is read again when next used.
    void forgetCells(int id) const;
    QString whereKey() const;
    QVariant keyValue(int id) const;
    void requireKeyColumn() const;
    // Files a row under the key it holds now.
    void fileKey(int id);
    // Takes rows out of the store, as deleted, leaving the table as it is.
    void dropRows(const std::vector<int>& ids);

    Connection* connection_;
    QString sql_;
    QVariantList params_;
    QStringList names_;
    QStringList origins_;  // column names in the base table, empty for expressions
    QHash<QString, int> index_;
    QString table_;
    Key key_ = Key::None;
    int keyColumn_ = -1;
    bool rowidColumn_ = false;  // the statement's first column is the injected rowid
    int lookupColumn_ = -1;     // the table's primary key among the columns
    KeyIndex keys_;
    RowReading reading_ = RowReading::Whole;
    // Filled on demand: the rows in memory, the oldest first, and the statement reading one.
    mutable std::vector<StoredRow> rows_;
    mutable std::deque<int> inMemory_;
    mutable std::unique_ptr<Statement> readOne_;
    std::vector<int> order_;
    quint64 generation_ = 0;
};

}  // namespace tresko::db
