// New photos from pictures in memory, and photos rewritten from them.
#include "album/photo_from_picture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "platform/program_folder.h"
#include "album/photo_files.h"
#include "album/photo_paths.h"
#include "album/picture_id.h"

namespace tresko {

namespace {

const QString kNoPicture = QStringLiteral("there is no picture to save");

QString photosFolder(const PhotoPaths& paths) { return paths.folder().path(QStringLiteral("Photos")); }
QString thumbnailsFolder(const PhotoPaths& paths) { return paths.folder().path(QStringLiteral("Thumbnails")); }

}  // namespace

AddedPhoto addPhotoFromPicture(AlbumData& data, const PhotoPaths& paths, const QImage& picture) {
    if (picture.isNull()) return {{}, kNoPicture};
    const QString photos = photosFolder(paths);
    const QString thumbnails = thumbnailsFolder(paths);
    QDir().mkpath(photos);
    QDir().mkpath(thumbnails);
    const FoldersBeingWritten writing({photos, thumbnails});
    const NextPhotoNumber next = nextFreePhotoNumber(data, paths);
    if (!next.number) return {{}, next.problem};
    const QString photoTemp = halfMadeFile(photos, &picture, 0);
    const QString thumbnailTemp = halfMadeFile(thumbnails, &picture, 0);
    if (!writePhotoFiles(picture, photoTemp, thumbnailTemp)) {
        QFile::remove(photoTemp);
        QFile::remove(thumbnailTemp);
        return {{}, kNotWritten};
    }
    const QString pictureId = newPictureId(*next.number);
    const QString failure = placeNewPhoto(data, paths, writing, pictureId, photoTemp, thumbnailTemp);
    if (!failure.isEmpty()) return {{}, failure};
    return {pictureId, {}};
}

// Both files are written before either old one is replaced, so a write that fails leaves
// the photo as it was.
QString updatePhotoFromPicture(const PhotoPaths& paths, const QString& pictureId, const QImage& picture) {
    if (picture.isNull()) return kNoPicture;
    const auto id = PictureId::parse(pictureId);
    if (!id) return QStringLiteral("the photo has the malformed key \"%1\"").arg(pictureId);
    if (id->onCd()) return QStringLiteral("the photo's files are on a photo CD, which cannot be changed");
    const QString photo = paths.picture(pictureId);
    const QString thumbnail = paths.thumbnailFile(pictureId);
    const QString photoTemp = halfMadeFile(photosFolder(paths), &picture, 0);
    const QString thumbnailTemp = halfMadeFile(thumbnailsFolder(paths), &picture, 0);
    const auto renamedOver = [](const QString& from, const QString& to) {
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 &&
               syncToDisk(to);
    };
    // The photo first: if only the thumbnail then fails, the user's picture is the new one
    // and the answer says so, rather than claiming that nothing changed.
    const bool photoReplaced = writePhotoFiles(picture, photoTemp, thumbnailTemp) && renamedOver(photoTemp, photo);
    const bool thumbnailReplaced = photoReplaced && renamedOver(thumbnailTemp, thumbnail);
    QFile::remove(photoTemp);
    QFile::remove(thumbnailTemp);
    if (!photoReplaced) return kNotWritten;
    if (!thumbnailReplaced) return kOnlyPhotoUpdated;
    return {};
}

}  // namespace tresko
