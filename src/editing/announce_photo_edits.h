// Handing the editors' changed photos back to the windows that show them.
#pragma once

#include <QStringList>

namespace tresko {

class AlbumData;

// Gives rsAppearances back all people (the editors narrow it), then announces the photos
// the editor wrote through its recordset (empty: not named): the open search and viewer
// windows read their photos again, in the order they were loaded.
void announcePhotoEdits(AlbumData& data, const QStringList& pictureIds);

}  // namespace tresko
