// Bringing an album written by an earlier build up to today's schema: its name columns
// declared the program's NAMES collation, which no other SQLite tool has, and it had no
// record of unfinished changes to its files or of unfinished exports.
#pragma once

#include <QString>

#include <functional>

namespace tresko {

namespace db {
class Connection;
}

// True when a table of the album still declares COLLATE NAMES on a column.
bool albumDeclaresNamesCollation(db::Connection& album);
// True when the album lacks a record of unfinished work: PendingFiles or PendingExports.
bool albumLacksPendingRecords(db::Connection& album);
// True when either is so: the album was made by an earlier build.
bool albumNeedsMigration(db::Connection& album);

// Called after each table is rebuilt, inside the migration's transaction: a test makes
// the migration fail there by throwing.
using MigrationFault = std::function<void(const QString& table)>;

// Rebuilds every table that declares COLLATE NAMES without it, keeping its rows, their
// rowids, its AUTOINCREMENT counter, its indexes and triggers, adds the PendingFiles and
// PendingExports tables when missing, then checks the whole file, all in one transaction. Throws DbError, the album left as it was. The caller keeps a
// backup first: this changes the user's only working copy.
void migrateAlbum(db::Connection& album, const MigrationFault& fault = {});

}  // namespace tresko
