// SQLite opens a file it may not write read-only without a word, and the first write then
// fails: the album's connections that are to write say so as they open.
#pragma once

namespace tresko::db {
class Connection;
}

namespace tresko {

// Throws DbError (SQLITE_READONLY) when the open connection's file may not be written.
void requireWritable(const db::Connection& connection);

}  // namespace tresko
