#include "platform/db/row_store.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <sqlite3.h>

#include <algorithm>
#include <unordered_set>

#include "platform/db/connection.h"
#include "platform/db/criteria.h"
#include "platform/db/db_error.h"
#include "platform/db/statement.h"
#include "platform/logging.h"

namespace tresko::db {

namespace {

QString quoted(const QString& identifier) {
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

const QString kRowidAlias = QStringLiteral("__tresko_rowid");

// "SELECT x FROM t" becomes "SELECT rowid AS __tresko_rowid, x FROM t", so that rows can
// be written back even when the table has no key. Empty when the statement is not a
// plain SELECT.
QString withRowid(const QString& sql) {
    static const QString select = QStringLiteral("SELECT");
    const QString trimmed = sql.trimmed();
    if (!trimmed.startsWith(select, Qt::CaseInsensitive) || trimmed.size() <= select.size() ||
        !trimmed[select.size()].isSpace())
        return {};
    QString rest = trimmed.mid(select.size()).trimmed();
    if (rest.startsWith(QStringLiteral("DISTINCT"), Qt::CaseInsensitive)) return {};
    if (rest.startsWith(QStringLiteral("ALL "), Qt::CaseInsensitive)) rest = rest.mid(4);
    return QStringLiteral("SELECT rowid AS %1, %2").arg(quoted(kRowidAlias), rest);
}

QString text(const char* utf8) {
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// A cell as SQLite gives it as text, for the key index; none for Null. Read after the row's
// other cells: asking for text converts a number in place.
std::optional<QByteArrayView> keyTextAt(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL) return std::nullopt;
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return QByteArrayView(bytes, sqlite3_column_bytes(stmt, column));
}

// The table's one-column primary key, or an empty text.
QString primaryKeyOf(Connection& connection, const QString& table) {
    Statement info(connection, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)));
    QString key;
    int keys = 0;
    while (info.step()) {
        if (info.column(5).toInt() > 0) {
            key = info.column(1).toString();
            ++keys;
        }
    }
    return keys == 1 ? key : QString();
}

// Runs a block inside a savepoint so that it is all or nothing, inside or outside an
// enclosing transaction.
template <typename Block>
void allOrNothing(Connection& connection, Block block) {
    connection.execute(QStringLiteral("SAVEPOINT recordset_write"));
    try {
        block();
    } catch (...) {
        try {
            connection.execute(QStringLiteral("ROLLBACK TO recordset_write"));
            connection.execute(QStringLiteral("RELEASE recordset_write"));
        } catch (const DbError& rollback) {
            // The error that made the write fail is the one the caller tells; this one only explains what is left.
            qCWarning(logPlatform) << "The failed write could not be rolled back:" << rollback.message();
        }
        throw;
    }
    connection.execute(QStringLiteral("RELEASE recordset_write"));
}

}  // namespace

RowStore::RowStore(Connection& connection, const QString& sql, const QVariantList& params, RowReading reading)
    : connection_(&connection), sql_(sql), params_(params) {
    describe(sql, params);
    // A row read on demand is found again by its rowid.
    reading_ = key_ == Key::RowId ? reading : RowReading::Whole;
    Statement statement(connection, rowidColumn_ ? withRowid(sql) : sql);
    statement.bindAll(params);
    const int first = rowidColumn_ ? 1 : 0;
    const int columns = statement.columnCount();
    const bool whole = reading_ == RowReading::Whole;
    sqlite3_stmt* stmt = statement.handle();
    while (statement.step()) {
        StoredRow row;
        if (whole) {
            row.cells.reserve(columns - first);
            for (int c = first; c < columns; ++c) row.cells.push_back(readColumn(stmt, c));
        }
        if (rowidColumn_) row.rowid = sqlite3_column_int64(stmt, 0);
        const int id = static_cast<int>(rows_.size());
        // Filed as the rows are stepped: finding one later reads no other.
        if (lookupColumn_ >= 0)
            if (const auto key = keyTextAt(stmt, first + lookupColumn_)) keys_.add(id, KeyIndex::hashOf(*key));
        order_.push_back(id);
        rows_.push_back(std::move(row));
    }
}

RowStore::~RowStore() = default;

QVariant RowStore::cell(int id, int column) const {
    if (rows_[id].cells.empty()) readCells(id);
    return rows_[id].cells[column];
}

void RowStore::readCells(int id) const {
    // Enough for the rows a window shows and walks over; a filter over every row passes through.
    constexpr std::size_t kRowsInMemory = 256;
    if (!readOne_) {
        QStringList columns;
        for (const QString& origin : origins_) columns << quoted(origin);
        readOne_ = std::make_unique<Statement>(
            *connection_, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(columns.join(u", "), quoted(table_)));
    }
    StoredRow& row = rows_[id];
    readOne_->bind(1, row.rowid);
    std::vector<QVariant> cells(columnCount());
    if (readOne_->step())
        for (int c = 0; c < columnCount(); ++c) cells[c] = readOne_->column(c);
    // Reset at once, so that no read of the file stays open between two rows.
    readOne_->reset();
    // Room is made before the row joins the kept ones: the row being read is never the one let go.
    while (inMemory_.size() >= kRowsInMemory) forgetCells(inMemory_.front());
    row.cells = std::move(cells);
    inMemory_.push_back(id);
}

void RowStore::forgetCells(int id) const {
    // A new vector frees the cells' memory, where clearing would keep it for every row ever read.
    rows_[id].cells = std::vector<QVariant>();
    inMemory_.erase(std::remove(inMemory_.begin(), inMemory_.end(), id), inMemory_.end());
}

void RowStore::describe(const QString& sql, const QVariantList&) {
    Statement probe(*connection_, sql);
    sqlite3_stmt* stmt = probe.handle();
    const int columns = probe.columnCount();
    bool oneTable = true;
    bool expressions = false;
    QString table;
    for (int c = 0; c < columns; ++c) {
        const QString name = probe.columnName(c);
        names_ << name;
        index_.insert(name.toLower(), c);
        const QString origin = text(sqlite3_column_origin_name(stmt, c));
        const QString from = text(sqlite3_column_table_name(stmt, c));
        origins_ << origin;
        if (origin.isEmpty()) {
            expressions = true;
        } else if (table.isEmpty()) {
            table = from;
        } else if (table.compare(from, Qt::CaseInsensitive) != 0) {
            oneTable = false;
        }
    }
    if (!oneTable || table.isEmpty()) {
        origins_ = QStringList(columns, QString());
        return;
    }
    table_ = table;
    if (!expressions) {
        const QString injected = withRowid(sql);
        if (!injected.isEmpty()) {
            try {
                Statement withKey(*connection_, injected);
                if (withKey.columnCount() == columns + 1) {
                    rowidColumn_ = true;
                    key_ = Key::RowId;
                    lookupColumn_ = columnOfOrigin(primaryKeyOf(*connection_, table_));
                    return;
                }
            } catch (const DbError&) {
                // An ambiguous rowid (a join): fall back to the table's primary key.
            }
        }
    }
    keyColumn_ = columnOfOrigin(primaryKeyOf(*connection_, table_));
    if (keyColumn_ >= 0) key_ = Key::PrimaryKey;
    lookupColumn_ = keyColumn_;
}

int RowStore::columnOfOrigin(const QString& origin) const {
    for (int c = 0; c < columnCount() && !origin.isEmpty(); ++c)
        if (origins_[c].compare(origin, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

QString RowStore::whereKey() const {
    return key_ == Key::RowId ? QStringLiteral("rowid = ?")
                              : QStringLiteral("%1 = ?").arg(quoted(origins_[keyColumn_]));
}

QVariant RowStore::keyValue(int id) const {
    return key_ == Key::RowId ? QVariant(rows_[id].rowid) : rows_[id].cells[keyColumn_];
}

void RowStore::readRowBack(int id) {
    if (reading_ == RowReading::OnDemand) {
        forgetCells(id);
        return;
    }
    QStringList columns;
    std::vector<int> targets;
    for (int c = 0; c < columnCount(); ++c) {
        if (origins_[c].isEmpty()) continue;
        columns << quoted(origins_[c]);
        targets.push_back(c);
    }
    Statement statement(*connection_, QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3")
                                          .arg(columns.join(u", "), quoted(table_), whereKey()));
    statement.bind(1, keyValue(id));
    if (!statement.step()) throw DbError(QStringLiteral("The row is no longer in %1").arg(table_));
    StoredRow& row = rows_[id];
    row.rowid = statement.column(0).toLongLong();
    for (size_t i = 0; i < targets.size(); ++i) row.cells[targets[i]] = statement.column(int(i) + 1);
}

void RowStore::update(int id, const std::map<int, QVariant>& changes) {
    if (!updatable()) throw DbError(QStringLiteral("These rows cannot be changed"));
    if (changes.empty()) return;
    QStringList assignments;
    QVariantList values;
    for (const auto& [column, value] : changes) {
        if (origins_[column].isEmpty())
            throw DbError(QStringLiteral("The field %1 cannot be changed").arg(names_[column]));
        assignments << QStringLiteral("%1 = ?").arg(quoted(origins_[column]));
        values << value;
    }
    values << keyValue(id);
    connection_->execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                             .arg(quoted(table_), assignments.join(u", "), whereKey()),
                         values);
    if (connection_->changes() != 1)
        throw DbError(QStringLiteral("The row is no longer in %1").arg(table_));
    // A key change moves the row's identity: remember it before reading back.
    if (key_ == Key::PrimaryKey && changes.count(keyColumn_)) rows_[id].cells[keyColumn_] = changes.at(keyColumn_);
    readRowBack(id);
    if (changes.count(lookupColumn_)) fileKey(id);
}

int RowStore::insert(const std::map<int, QVariant>& cells) {
    if (!updatable()) throw DbError(QStringLiteral("Rows cannot be added here"));
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (const auto& [column, value] : cells) {
        if (origins_[column].isEmpty())
            throw DbError(QStringLiteral("The field %1 cannot be set").arg(names_[column]));
        columns << quoted(origins_[column]);
        marks << QStringLiteral("?");
        values << value;
    }
    if (columns.isEmpty()) {
        connection_->execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table_)));
    } else {
        connection_->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(quoted(table_), columns.join(u", "), marks.join(u", ")),
                             values);
    }
    const qint64 rowid = connection_->lastInsertRowId();
    StoredRow row;
    row.cells.resize(columnCount());
    row.rowid = rowid;
    for (const auto& [column, value] : cells) row.cells[column] = value;
    const int id = static_cast<int>(rows_.size());
    rows_.push_back(std::move(row));
    order_.push_back(id);
    ++generation_;
    // Read back by rowid: generated keys and column defaults become visible at once.
    if (reading_ == RowReading::OnDemand) {
        forgetCells(id);
        fileKey(id);
        return id;
    }
    Statement statement(*connection_, QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quoted(table_)));
    statement.bind(1, rowid);
    if (statement.step()) {
        for (int c = 0; c < statement.columnCount(); ++c) {
            const QString name = statement.columnName(c);
            for (int target = 0; target < columnCount(); ++target) {
                if (origins_[target].compare(name, Qt::CaseInsensitive) == 0)
                    rows_[id].cells[target] = statement.column(c);
            }
        }
    }
    fileKey(id);
    return id;
}

void RowStore::remove(const std::vector<int>& ids) {
    if (!updatable()) throw DbError(QStringLiteral("These rows cannot be deleted"));
    if (ids.empty()) return;
    allOrNothing(*connection_, [&] {
        Statement statement(*connection_,
                            QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoted(table_), whereKey()));
        for (int id : ids) {
            statement.reset();
            statement.bind(1, keyValue(id));
            statement.step();
        }
    });
    dropRows(ids);
}

void RowStore::dropRows(const std::vector<int>& ids) {
    bool dropped = false;
    for (int id : ids) {
        if (rows_[id].deleted) continue;
        dropped = true;
        rows_[id].deleted = true;
        keys_.remove(id);
        if (reading_ == RowReading::OnDemand) forgetCells(id);
        // The order's ids ascend: each row is found without a pass over the others.
        const auto place = std::lower_bound(order_.begin(), order_.end(), id);
        if (place != order_.end() && *place == id) order_.erase(place);
    }
    if (dropped) ++generation_;
}

void RowStore::requireKeyColumn() const {
    if (lookupColumn_ < 0)
        throw DbError(QStringLiteral("These rows do not carry the key of %1").arg(table_.isEmpty() ? QStringLiteral("one table") : table_));
}

void RowStore::fileKey(int id) {
    if (lookupColumn_ < 0) return;
    if (const auto key = KeyIndex::textOf(cell(id, lookupColumn_))) keys_.add(id, KeyIndex::hashOf(*key));
    else keys_.remove(id);
}

std::vector<int> RowStore::rowsWithKey(const QVariant& key) const {
    requireKeyColumn();
    std::vector<int> found;
    const auto text = KeyIndex::textOf(key);
    if (!text) return found;
    // The key read again: another window may have changed the row since it was filed.
    for (int id : keys_.rows(KeyIndex::hashOf(*text)))
        if (!rows_[id].deleted && criteriaMatch(cell(id, lookupColumn_), key)) found.push_back(id);
    return found;
}

std::vector<int> RowStore::refreshKeys(const QStringList& keys) {
    std::vector<int> touched;
    if (keys.isEmpty()) return touched;
    requireKeyColumn();
    // The statement itself, narrowed to the keys: what it gives them now, in its order.
    const QString inner = rowidColumn_ ? withRowid(sql_) : sql_;
    Statement statement(*connection_, QStringLiteral("SELECT * FROM (%1) WHERE %2 IN (SELECT value FROM json_each(?))")
                                          .arg(inner, quoted(names_[lookupColumn_])));
    statement.bindAll(params_);
    sqlite3_stmt* stmt = statement.handle();
    statement.bind(sqlite3_bind_parameter_count(stmt),
                   QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(keys)).toJson(QJsonDocument::Compact)));
    struct Fresh {
        quint64 hash = 0;
        qint64 rowid = 0;
        std::vector<QVariant> cells;
        bool placed = false;
    };
    std::vector<Fresh> fresh;
    const int first = rowidColumn_ ? 1 : 0;
    const int columns = statement.columnCount();
    while (statement.step()) {
        Fresh row;
        if (reading_ == RowReading::Whole)
            for (int c = first; c < columns; ++c) row.cells.push_back(readColumn(stmt, c));
        if (rowidColumn_) row.rowid = sqlite3_column_int64(stmt, 0);
        const auto key = keyTextAt(stmt, first + lookupColumn_);
        row.hash = key ? KeyIndex::hashOf(*key) : 0;
        fresh.push_back(std::move(row));
    }
    statement.reset();

    std::vector<int> gone;
    std::unordered_set<quint64> done;
    for (const QString& key : keys) {
        const quint64 hash = KeyIndex::hashOf(key.toUtf8());
        if (!done.insert(hash).second) continue;
        std::vector<Fresh*> given;
        for (Fresh& row : fresh)
            if (row.hash == hash && !row.placed) given.push_back(&row);
        // A row the store holds meets what the statement gives for it: by rowid where the
        // rows have one, else in the statement's order.
        std::size_t next = 0;
        for (int id : keys_.rows(hash)) {
            if (rows_[id].deleted) continue;
            Fresh* match = nullptr;
            if (rowidColumn_) {
                for (Fresh* row : given)
                    if (!row->placed && row->rowid == rows_[id].rowid) match = row;
            } else if (next < given.size()) {
                match = given[next++];
            }
            touched.push_back(id);
            if (match) {
                match->placed = true;
                if (reading_ == RowReading::Whole) rows_[id].cells = std::move(match->cells);
                else forgetCells(id);
                continue;
            }
            // Not given: gone from the table, or no longer matching. A row whose key the
            // statement was not asked about (it only shares the hash, or its key changed
            // elsewhere) stays, filed under the key it holds.
            if (reading_ == RowReading::OnDemand) forgetCells(id);
            const auto now = KeyIndex::textOf(cell(id, lookupColumn_));
            if (now && !keys.contains(QString::fromUtf8(*now))) {
                keys_.add(id, KeyIndex::hashOf(*now));
                continue;
            }
            gone.push_back(id);
        }
        for (Fresh* row : given) {
            if (row->placed) continue;
            row->placed = true;
            StoredRow added;
            added.cells = std::move(row->cells);
            added.rowid = row->rowid;
            const int id = static_cast<int>(rows_.size());
            rows_.push_back(std::move(added));
            order_.push_back(id);
            keys_.add(id, hash);
            ++generation_;
            touched.push_back(id);
        }
    }
    dropRows(gone);
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    return touched;
}

}  // namespace tresko::db
