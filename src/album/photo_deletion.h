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
struct ProgramState;

struct DeletionResult {
    QStringList filesLeft;      // files that could not be removed, each with the system's reason (the
                                // photos are gone all the same; the next start tries again)
    QStringList refreshErrors;  // why another window's rows could not be read again (likewise)
};

// Deletes the given rows of a recordset over PhotoAlbum. Throws DbError when the
// database refused; then nothing is deleted. Recordsets that do not share the rows are
// read again, each staying on the photo it showed; one that cannot be is told in the
// result, never as a failed deletion.
DeletionResult deletePhotos(AlbumData& data, ProgramState& state, const PhotoPaths& paths, db::Recordset& photos, const std::vector<db::Bookmark>& rows);

}  // namespace tresko
