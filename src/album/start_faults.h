// What the user is told when the album cannot be opened or written as Tresko starts or ends:
// what is wrong and what to do, in the user's words, found by looking at the files
// themselves, with the technical reason after it.
#pragma once

#include <QString>

#include "album/album_compaction.h"

namespace tresko {

namespace db {
class DbError;
}
class ProgramFolder;

// The text for a fault on `file` (the album, the backup, or a folder of the program folder)
// whose technical reason is `technical`; sqliteCode is SQLite's primary result code and
// systemError the system's error number, each 0 when there is none.
QString startFaultText(const ProgramFolder& folder, const QString& file, const QString& technical, int sqliteCode = 0,
                       int systemError = 0);
QString startFaultText(const ProgramFolder& folder, const QString& file, const db::DbError& error);

// Why the exit could not compact the album and back it up, and what to do; `reached` says
// which files it had replaced before it stopped.
QString exitFaultText(const ProgramFolder& folder, const db::DbError& error, ExitProgress reached);

}  // namespace tresko
