// The mark a clean exit leaves beside the album, so the next start can trust the file it checked.
#pragma once

#include <QString>

namespace tresko {

// The mark's file beside the album.
QString cleanExitMarkPath(const QString& album);

// Records the album file as the exit left it (and its -wal, if any), written last and
// safely. A mark that cannot be written is left out: the next start then checks the album.
void writeCleanExitMark(const QString& album);

// True only when the mark is there and the album file (and its -wal) are exactly as the
// exit left them, so the start may skip the whole-file check. Changes nothing.
bool cleanExitMarkVouches(const QString& album);

// Removes the mark (and what a killed exit left of one), before the start's first write
// to the album, so that a session that ends without its exit leaves none.
void forgetCleanExitMark(const QString& album);

}  // namespace tresko
