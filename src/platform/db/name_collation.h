// The album's text rules on every connection: the NAMES collation for names of events,
// places, people and sub-albums, and contains() for literal description searches.
#pragma once

#include <QString>

struct sqlite3;

namespace tresko::db {

// Name of the collation the program's queries name on name columns; the schema declares
// none, so that other SQLite tools can read and change the album.
inline constexpr const char* kNameCollation = "NAMES";

// Registers the NAMES collation and the contains(text, part) function. Throws DbError.
void registerAlbumTextRules(sqlite3* handle);

// The comparison behind NAMES: case-insensitive, locale-aware; <0, 0 or >0.
int compareNames(const QString& a, const QString& b);

// True when part occurs in text, compared without regard to case; no wildcards.
bool containsText(const QString& text, const QString& part);

}  // namespace tresko::db
