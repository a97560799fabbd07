// The names a sub-album gets in its web album: the title its pages show and the name of
// the folder (and index page) the export writes.
#pragma once

#include <QString>

namespace tresko {

// The title made from a sub-album's name: every "/" and every control character (line
// break, tab) becomes a blank, and every backslash, "*", "?", double quote, "<", ">" and
// "|" goes; nothing else changes (blanks, ":" and "." stay, letters keep their case). A name left empty gives "Album #" and the AlbumID.
QString cleanAlbumTitle(const QString& name, int albumId);

// The album folder name made from the same name: its title with ":" become "-", "." gone
// and blanks become "_". A name that leaves nothing gives "Album_" and the AlbumID.
QString albumFolderName(const QString& name, int albumId);

}  // namespace tresko
