// Writing a photo's picture and thumbnail into the album's folders: new photos enter whole
// or not at all (files made under half-made names, placed without replacing anything, the
// row added last), and the files of a photo are numbered from the whole album.
#pragma once

#include <QImage>
#include <QString>

#include <initializer_list>
#include <optional>

#include "album/picture_id.h"
#include "platform/db/db_error.h"
#include "platform/saved_file.h"

namespace tresko {

class AlbumData;
class FoldersBeingWritten;
class PhotoPaths;

// The half-made files of an adding: "adding-", a tag of the process and the caller, an
// index, then ".jpg.part". What a killed program leaves of them goes at the next start.
inline const QString kHalfMadePrefix = QStringLiteral("adding-");
inline const QString kHalfMadeSuffix = QStringLiteral(".part");
QString halfMadeFile(const QString& folder, const void* owner, int index);
// Whether a file name is exactly one that halfMadeFile gives, or what writing it leaves when
// killed at its rename: nothing looser, since a user's own files may lie beside them.
bool isHalfMadeName(const QString& fileName);
// Removes half-made files; one that cannot go is logged, and goes at the next start.
void removeHalfMade(std::initializer_list<QString> paths);

// Why a photo's files could not be made, as the user is told: a full disk as full, any other
// failure as not written; the system's reason after either.
QString notWritten(const WriteFailure& failure);
// Why the album would not take the change of a photo's files, as the user is told.
QString albumRefused(const db::DbError& error);

// The photo as JPEG with the photos' factor and its thumbnail (thumbnailSize, the thumbnails'
// factor). No failure when both are written.
WriteFailure writePhotoFiles(const QImage& picture, const QString& photoPath, const QString& thumbnailPath);

// The same files made from an opaque PNG read a row at a time, never whole in memory, with
// its preview fitted into `previewBox` when that is valid. Nothing when the PNG cannot be
// read so (photoFilesPassRowByRow tells beforehand): the caller then decodes it whole.
struct PhotoFilesFromPng {
    WriteFailure failure;  // none when both files are written
    QImage preview;
};
bool photoFilesPassRowByRow(const QString& source, QSize previewBox);
std::optional<PhotoFilesFromPng> writePhotoFilesFromPng(const QString& source, const QString& photoPath,
                                                        const QString& thumbnailPath, QSize previewBox);

// The number the next photo gets, from the highest PictureID of the album itself (the
// editor's recordset may hold only some of its photos), passing over numbers whose files
// are there without a row (left by a crash, say). Empty, with the reason, when none is left
// or the album cannot be read.
NextPhotoNumber nextFreePhotoNumber(AlbumData& data, const PhotoPaths& paths);

// What became of placing a new photo: an empty failure when the photo is in the album.
struct PlacedPhoto {
    QString failure;                     // why not, as the user is told
    std::optional<db::DbError> refusal;  // the album would not take the change (locked, read-only, ...): another fares no better
    bool diskFull = false;               // the files could not be given their names for want of room
};

// Gives the finished files the photo's names, never taking a name already there, and then
// adds the photo's row to rsPhotoAlbum, whose cursor stays on it; the album records the
// placing first, so that a start after a kill takes away what never got its row. On
// failure neither the half-made files nor anything placed nor a row is left (a placed file
// that cannot be taken away is named, and goes at the next start).
PlacedPhoto placeNewPhoto(AlbumData& data, const PhotoPaths& paths, const FoldersBeingWritten& writing,
                      const QString& pictureId, const QString& photoTemp, const QString& thumbnailTemp);

// Flushes a file and its folder to the disk, so that it survives a power cut.
bool syncToDisk(const QString& path);

}  // namespace tresko
