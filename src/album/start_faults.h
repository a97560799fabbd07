// What the user is told when the album cannot be opened or written as Tresko starts: what is
// wrong and what to do, in the user's words, found by looking at the files themselves, with
// the technical reason after it.
#pragma once

#include <QString>

namespace tresko {

class ProgramFolder;

// The text for a fault on `file` (the album, the backup, or a folder of the program folder)
// whose technical reason is `technical`; sqliteCode is SQLite's primary result code, or 0.
QString startFaultText(const ProgramFolder& folder, const QString& file, const QString& technical, int sqliteCode = 0);

}  // namespace tresko
