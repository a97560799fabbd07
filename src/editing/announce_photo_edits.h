// Handing the editors' changed photos back to the windows that show them.
#pragma once

#include <QStringList>

namespace tresko {

class AlbumData;

// Ends the editors' work on photos through the album (AlbumData::endPhotoEdits), telling
// the user when the people could not be read again: the open search and viewer windows
// read their photos again, in the order they were loaded.
void announcePhotoEdits(AlbumData& data, const QStringList& pictureIds);

}  // namespace tresko
