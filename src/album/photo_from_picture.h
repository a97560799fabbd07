// New photos made from a picture in memory (a marked part of a scan), and a photo's files
// rewritten from a reworked picture.
#pragma once

#include <QImage>
#include <QString>

namespace tresko {

class AlbumData;
class PhotoPaths;

struct AddedPhoto {
    QString pictureId;  // empty when nothing was added
    QString failure;    // why not, as the user is told
    bool refusedByAlbum = false;  // the album would not take the change: the picture is not at fault
    bool ok() const { return !pictureId.isEmpty(); }
};

// Adds the picture as the album's next photo, numbered as Add From File numbers, with its
// picture and thumbnail files; rsPhotoAlbum (open on the album as the editor holds it) ends
// on the new row. On failure neither files nor a row are left.
AddedPhoto addPhotoFromPicture(AlbumData& data, const PhotoPaths& paths, const QImage& picture);

// Rewrites the picture and the thumbnail of the photo the PictureID names, each made under
// a half-made name first (both written before either replaces anything) and then renamed
// over the old file, the photo first; the album records the pair before either is renamed,
// so that a start after a kill completes it. A photo replaced is announced to the windows that
// draw it. Empty on success; else why not: the old files are still there, unless the answer
// says the photo itself was updated.
QString updatePhotoFromPicture(AlbumData& data, const PhotoPaths& paths, const QString& pictureId, const QImage& picture);
// The answer when the photo was replaced but its thumbnail could not be.
inline const QString kOnlyPhotoUpdated = QStringLiteral("the photo was updated, but its thumbnail could not be written");

}  // namespace tresko
