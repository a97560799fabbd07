// Handing the editors' changed photos back to the windows that show them.
#pragma once

#include "album/album_notifier.h"

namespace tresko {

class AlbumData;

// Gives rsAppearances back all people (the editors narrow it), then announces the edits:
// the open search and viewer windows read their photos again, in the order they were loaded.
void announcePhotoEdits(AlbumData& data, const PhotoEdits& edits);

}  // namespace tresko
