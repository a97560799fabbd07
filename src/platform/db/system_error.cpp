#include "platform/db/system_error.h"

#include <sqlite3.h>

#include <cerrno>

namespace tresko::db {

void throwDbError(const QString& message, int code, int systemError) {
    if (systemError != 0) throw SystemDbError(message, code, systemError);
    throw DbError(message, code);
}

int systemErrorOf(const DbError& error) {
    const auto* system = dynamic_cast<const SystemDbError*>(&error);
    return system ? system->systemError() : 0;
}

bool diskFull(const DbError& error) {
    const int system = systemErrorOf(error);
    return error.code() == SQLITE_FULL || system == ENOSPC || system == EDQUOT;
}

}  // namespace tresko::db
