#include "platform/db/row_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <unordered_set>

#include "platform/db/connection.h"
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
        order_.push_back(static_cast<int>(rows_.size()));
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
                    return;
                }
            } catch (const DbError&) {
                // An ambiguous rowid (a join): fall back to the table's primary key.
            }
        }
    }
    const QString primaryKey = primaryKeyOf(*connection_, table_);
    for (int c = 0; c < columns && !primaryKey.isEmpty(); ++c) {
        if (origins_[c].compare(primaryKey, Qt::CaseInsensitive) == 0) {
            key_ = Key::PrimaryKey;
            keyColumn_ = c;
            return;
        }
    }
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
    std::unordered_set<int> gone(ids.begin(), ids.end());
    for (int id : ids) rows_[id].deleted = true;
    order_.erase(std::remove_if(order_.begin(), order_.end(), [&](int id) { return gone.count(id) > 0; }),
                 order_.end());
    ++generation_;
}

}  // namespace tresko::db
