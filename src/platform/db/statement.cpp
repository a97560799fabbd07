/*
 * Wraps one prepared SQLite statement: the constructor prepares the text or throws, bind and
 * bindAll turn QVariants into SQLite values, step walks the result rows, and column, text and
 * readColumn turn the current row's cells back into Qt values. Failures of prepare, bind and step
 * are passed with a message to the connection's check. reset clears the bindings as well as the
 * cursor, so a statement reused in a loop must be bound afresh after each reset.
 */
#include "platform/db/statement.h"

#include <sqlite3.h>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"

namespace tresko::db {

QVariant readColumn(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                                   sqlite3_column_bytes(stmt, column)));
    default: {
        // The text pointer is taken before the byte count, so the count measures the UTF-8 form
        // just produced.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
    }
    }
}

Statement::Statement(const Connection& connection, const QString& sql) : connection_(connection) {
    if (!connection.handle()) throw DbError(QStringLiteral("The database is not open"));
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    // The byte length is passed and the tail is not used, so only the first statement in the text
    // is prepared.
    const int rc = sqlite3_prepare_v2(connection.handle(), text.constData(),
                                      static_cast<int>(text.size()), &stmt_, &tail);
    // The message is made only for a failure: statements are prepared and bound in tight loops.
    if (rc != SQLITE_OK) connection.check(rc, QStringLiteral("Could not prepare \"%1\"").arg(sql));
    // SQLite reports success with no statement when the text holds only whitespace or comments.
    if (!stmt_) throw DbError(QStringLiteral("Empty statement \"%1\"").arg(sql));
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::bind(int index, const QVariant& value) {
    int rc;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since the local array dies at the end
            // of this block; the same holds for the text below.
            rc = sqlite3_bind_blob(stmt_, index, bytes.constData(), static_cast<int>(bytes.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(stmt_, index, text.constData(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK) connection_.check(rc, QStringLiteral("Could not bind parameter %1").arg(index));
}

void Statement::bindAll(const QVariantList& values) {
    // Positions are 0-based in the list and 1-based in SQLite: values[0] fills ?1.
    for (int i = 0; i < values.size(); ++i) bind(i + 1, values[i]);
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Any other code goes to the connection's check; the false after it is reached only if check
    // returns.
    connection_.check(rc, QStringLiteral("Could not run \"%1\"").arg(QString::fromUtf8(sqlite3_sql(stmt_))));
    return false;
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

QVariant Statement::column(int column) const {
    return readColumn(stmt_, column);
}

QString Statement::text(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_TEXT:
    // SQLite renders an integer as its decimal text, e.g. 42 as "42", so no QVariant is built;
    // reals and blobs go through readColumn.
    case SQLITE_INTEGER:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                 sqlite3_column_bytes(stmt_, column));
    default:
        return readColumn(stmt_, column).toString();
    }
}

int Statement::columnIndex(const QString& name) const {
    // A linear search; when names repeat, the first such column wins.
    for (int c = 0; c < columnCount(); ++c)
        if (columnName(c).compare(name, Qt::CaseInsensitive) == 0) return c;
    throw DbError(QStringLiteral("There is no field \"%1\"").arg(name));
}

}  // namespace tresko::db
