/*
 * Decides whether a failure means no room on the disk, by SQLITE_FULL or by the errno ENOSPC or
 * EDQUOT (quota exceeded).
 */
#include "platform/db/system_error.h"

#include <sqlite3.h>

#include <cerrno>

namespace tresko::db {

bool diskFull(int sqliteCode, int systemError) {
    return sqliteCode == SQLITE_FULL || diskFull(systemError);
}

bool diskFull(int systemError) {
    return systemError == ENOSPC || systemError == EDQUOT;
}

bool diskFull(const DbError& error) {
    return diskFull(error.code(), error.systemError());
}

}  // namespace tresko::db
