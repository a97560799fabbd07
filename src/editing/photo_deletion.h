// Deleting a photo: its row and its sub-album memberships in one transaction, then its
// picture, thumbnail and sound files.
#pragma once

#include <QString>
#include <QStringList>

namespace tresko {

struct AppContext;

struct DeletionResult {
    QStringList filesLeft;  // files that could not be removed (the photo is gone all the same)
};

// Deletes the current row of rsPhotoAlbum. Throws DbError when the database refused;
// then nothing is deleted.
DeletionResult deleteCurrentPhoto(AppContext& context);

}  // namespace tresko
