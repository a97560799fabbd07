// The mark a clean exit leaves beside the album, so the next start can trust the file it checked.
#pragma once

#include <QString>

namespace tresko {

// The mark's file beside the album.
QString cleanExitMarkPath(const QString& album);

// Records the album file as the exit left it (and its -wal, if any), written last and
// safely. A mark that cannot be written is left out: the next start then checks the album.
void writeCleanExitMark(const QString& album);

// Reads and removes the mark; true only when it was there and the album file (and its
// -wal) are exactly as the exit left them, so the start may skip the whole-file check.
bool takeCleanExitMark(const QString& album);

}  // namespace tresko
