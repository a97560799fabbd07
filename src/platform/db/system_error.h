// What a database failure that the file system caused means to the user: decided by the
// system's error number (errno) the error carries, not by the words of its message.
#pragma once

#include "platform/db/db_error.h"

namespace tresko::db {

// The disk (or the user's share of it) had no room: SQLite's result code or the system's
// error number says so.
bool diskFull(int sqliteCode, int systemError);
// The same for a file the program wrote itself, by the system's error number alone.
bool diskFull(int systemError);
bool diskFull(const DbError& error);

}  // namespace tresko::db
