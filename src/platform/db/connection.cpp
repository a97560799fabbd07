#include "platform/db/connection.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/db/db_error.h"
#include "platform/db/name_collation.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"

namespace tresko::db {

namespace {

// The system's error number behind a failure of the file system, 0 for any other failure.
// SQLite records it for the failures of its statements' own steps only; one at a commit (a
// write to the journal, say) leaves it 0, and then the number the failing call left in errno,
// read before anything else runs, is the reason, as SQLite's own file layer reads it.
int systemErrorBehind(sqlite3* handle, int rc, int errnoAfterCall) {
    const int primary = rc & 0xff;
    if (!handle || (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN && primary != SQLITE_FULL)) return 0;
    const int recorded = sqlite3_system_errno(handle);
    return recorded != 0 ? recorded : errnoAfterCall;
}

// SQLite's message, with the system's own reason after it when the file system failed: a
// bare "disk I/O error" does not tell a full disk from a broken one.
QString failureText(int rc, const char* message, int system) {
    QString text = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
    if (system != 0) text += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(system)));
    return text;
}

}  // namespace

Connection::~Connection() {
    close();
}

void Connection::open(const QString& path, Mode mode) {
    close();
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Mode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case Mode::Create: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        const int system = systemErrorBehind(handle, rc, errno);
        const QString message = handle ? failureText(rc, sqlite3_errmsg(handle), system) : QStringLiteral("out of memory");
        sqlite3_close(handle);
        throw DbError(QStringLiteral("Could not open %1: %2").arg(path, message), rc & 0xff, system);
    }
    handle_ = handle;
    path_ = path;
    try {
        sqlite3_extended_result_codes(handle_, 1);
        sqlite3_busy_timeout(handle_, 5000);
        registerAlbumTextRules(handle_);
        // Reading the schema here turns "file is not a database" into an error at open
        // rather than at the first query.
        execute(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    } catch (...) {
        sqlite3_close(handle_);
        handle_ = nullptr;
        path_.clear();
        throw;
    }
}

void Connection::close() {
    // Closing a recordset detaches it, so walk a copy.
    const std::vector<Recordset*> open(recordsets_.begin(), recordsets_.end());
    for (Recordset* recordset : open) recordset->closeBecauseConnectionCloses();
    recordsets_.clear();
    if (handle_) {
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
    }
    path_.clear();
}

void Connection::check(int rc, const QString& what) const {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    const int system = systemErrorBehind(handle_, rc, errno);
    const QString message = failureText(rc, handle_ ? sqlite3_errmsg(handle_) : nullptr, system);
    throw DbError(QStringLiteral("%1: %2").arg(what, message), rc & 0xff, system);
}

void Connection::execute(const QString& sql) {
    if (!handle_) throw DbError(QStringLiteral("The database is not open"));
    char* error = nullptr;
    const int rc = sqlite3_exec(handle_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const int system = systemErrorBehind(handle_, rc, errno);
        const QString message = failureText(rc, error, system);
        sqlite3_free(error);
        throw DbError(message, rc & 0xff, system);
    }
}

void Connection::execute(const QString& sql, const QVariantList& params) {
    Statement statement(*this, sql);
    statement.bindAll(params);
    while (statement.step()) {
    }
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
    Statement statement(*this, sql);
    statement.bindAll(params);
    if (!statement.step()) return {};
    return statement.column(0);
}

int Connection::changes() const {
    return handle_ ? sqlite3_changes(handle_) : 0;
}

qint64 Connection::lastInsertRowId() const {
    return handle_ ? sqlite3_last_insert_rowid(handle_) : 0;
}

}  // namespace tresko::db
