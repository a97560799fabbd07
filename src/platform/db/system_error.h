// A database failure that the file system caused: carries the system's error number (errno),
// so that a message decides by it (a full disk, a folder that may not be written) rather than
// by the words of a language the user may not read.
#pragma once

#include "platform/db/db_error.h"

namespace tresko::db {

class SystemDbError : public DbError {
public:
    SystemDbError(const QString& message, int code, int systemError) : DbError(message, code), systemError_(systemError) {}
    int systemError() const { return systemError_; }

private:
    int systemError_;
};

// Throws SystemDbError when the system gave an error number, a plain DbError otherwise.
[[noreturn]] void throwDbError(const QString& message, int code, int systemError);

// The system's error number behind the failure, 0 when there is none.
int systemErrorOf(const DbError& error);

// The disk (or the user's share of it) had no room.
bool diskFull(const DbError& error);

}  // namespace tresko::db
