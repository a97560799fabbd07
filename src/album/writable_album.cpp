/*
 * Asks SQLite whether the connection's main database is read-only; only the answer 1 throws, so 0
 * (writable) and -1 (no such database) pass.
 */
#include "album/writable_album.h"

#include <sqlite3.h>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"

namespace tresko {

void requireWritable(const db::Connection& connection) {
    if (sqlite3_db_readonly(connection.handle(), "main") == 1)
        throw db::DbError(QStringLiteral("%1 can only be read: attempt to write a readonly database").arg(connection.path()),
                          SQLITE_READONLY);
}

}  // namespace tresko
