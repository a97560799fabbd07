// Deleting photos: their rows and sub-album memberships in one transaction, with the record
// of the files they free (their picture and thumbnail files and the sound files no remaining
// photo uses), then those files.
#pragma once

#include <QStringList>

#include <vector>

#include "platform/db/recordset.h"

namespace tresko {

class AlbumData;
class PhotoPaths;

struct DeletionResult {
    QStringList filesLeft;      // files that could not be removed, each with the system's reason (the
                                // photos are gone all the same; the next start tries again)
    QStringList refreshErrors;  // why another window's rows could not be read again (likewise)
};

// Deletes the given rows of a recordset over PhotoAlbum. Throws DbError when the
// database refused; then nothing is deleted. rsPhotoAlbum, when it does not share the rows,
// and rsSubAlbumPhotos are read again, rsPhotoAlbum staying on the photo it showed; one that
// cannot be is told in the result, never as a failed deletion. The browse windows' rows are
// left to the windows, which read them again when the photos are announced.
DeletionResult deletePhotos(AlbumData& data, const PhotoPaths& paths, db::Recordset& photos, const std::vector<db::Bookmark>& rows);

// The PictureIDs of the photo a recordset stands on and of as many after it as may be deleted
// at once: read before a deletion, since a row the rows no longer hold in memory reads back
// empty once it is gone from the table. Of them one at least stays, if any does.
QStringList shownThenFollowing(const db::Recordset& recordset, qsizetype deleting);

}  // namespace tresko
