// The rows a recordset and its clones share: read once from a statement, kept in
// memory, written back to their table row by row.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <vector>

namespace tresko::db {

class Connection;

struct StoredRow {
    std::vector<QVariant> cells;
    qint64 rowid = 0;  // identity in the base table when the store writes by rowid
    bool deleted = false;
};

class RowStore {
public:
    // Runs the SELECT text with its bound parameters and reads all of its rows.
    RowStore(Connection& connection, const QString& sql, const QVariantList& params = {});

    Connection& connection() const { return *connection_; }
    QString sql() const { return sql_; }
    QVariantList params() const { return params_; }

    int columnCount() const { return static_cast<int>(names_.size()); }
    // Column of a field name matched without regard to case, -1 when missing.
    int columnIndex(const QString& name) const { return index_.value(name.toLower(), -1); }
    bool updatable() const { return key_ != Key::None; }

    const StoredRow& row(int id) const { return rows_[id]; }
    // Row ids in the statement's order, deleted rows left out; rows added later go last.
    const std::vector<int>& order() const { return order_; }
    // Rises at every change of order(): deletion or addition of a row.
    quint64 generation() const { return generation_; }

    // Writes changed cells of a row to its table and reads the row back.
    void update(int id, const std::map<int, QVariant>& changes);
    // Inserts a row with the given cells and returns its id.
    int insert(const std::map<int, QVariant>& cells);
    // Deletes rows from the table and from the store, all or none.
    void remove(const std::vector<int>& ids);

private:
    enum class Key { None, RowId, PrimaryKey };
    void describe(const QString& sql, const QVariantList& params);
    void readRowBack(int id);
    QString whereKey() const;
    QVariant keyValue(int id) const;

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
    std::vector<StoredRow> rows_;
    std::vector<int> order_;
    quint64 generation_ = 0;
};

}  // namespace tresko::db
