// New photos from pictures in memory, and photos rewritten from them.
#include "album/photo_from_picture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include "platform/db/db_error.h"
#include "platform/file_operations.h"
#include "platform/logging.h"
#include "platform/program_folder.h"
#include "album/album_data.h"
#include "album/pending_files.h"
#include "album/photo_files.h"
#include "album/photo_paths.h"
#include "album/picture_id.h"
#include "album/write_steps.h"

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
    for (const QString& folder : {photos, thumbnails}) {
        if (const QString reason = makeFoldersReason(folder); !reason.isEmpty()) return {{}, notWritten({reason})};
    }
    const FoldersBeingWritten writing({photos, thumbnails});
    const NextPhotoNumber next = nextFreePhotoNumber(data, paths);
    if (!next.number) return {{}, next.problem};
    const QString photoTemp = halfMadeFile(photos, &picture, 0);
    const QString thumbnailTemp = halfMadeFile(thumbnails, &picture, 0);
    if (const WriteFailure failure = writePhotoFiles(picture, photoTemp, thumbnailTemp); failure.failed()) {
        removeHalfMade({photoTemp, thumbnailTemp});
        return {{}, notWritten(failure)};
    }
    const QString pictureId = newPictureId(*next.number);
    const PlacedPhoto placed = placeNewPhoto(data, paths, writing, pictureId, photoTemp, thumbnailTemp);
    if (!placed.failure.isEmpty()) return {{}, placed.failure, placed.refusal.has_value()};
    return {pictureId, {}};
}

// Both files are written before either old one is replaced, so a write that fails leaves
// the photo as it was; the album records the pair first, so a start after a kill renames
// what is left of it and the photo never stays with the other picture's thumbnail.
QString updatePhotoFromPicture(AlbumData& data, const PhotoPaths& paths, const QString& pictureId, const QImage& picture) {
    if (picture.isNull()) return kNoPicture;
    const auto id = PictureId::parse(pictureId);
    if (!id) return QStringLiteral("the photo has the malformed key \"%1\"").arg(pictureId);
    if (id->onCd()) return QStringLiteral("the photo's files are on a photo CD, which cannot be changed");
    const QString photo = paths.picture(pictureId);
    const QString thumbnail = paths.thumbnailFile(pictureId);
    const QString photoTemp = halfMadeFile(photosFolder(paths), &picture, 0);
    const QString thumbnailTemp = halfMadeFile(thumbnailsFolder(paths), &picture, 0);
    WriteFailure written = writePhotoFiles(picture, photoTemp, thumbnailTemp);
    if (!written.failed() && !(syncToDisk(photoTemp) && syncToDisk(thumbnailTemp)))
        written = {QStringLiteral("the files could not be flushed to the disk")};
    if (written.failed()) {
        removeHalfMade({photoTemp, thumbnailTemp});
        return notWritten(written);
    }
    try {
        recordPendingFiles(data.AlbumDB, paths.folder(), PendingAction::Replace,
                           {{photo, pictureId, photoTemp}, {thumbnail, pictureId, thumbnailTemp}});
    } catch (const db::DbError& error) {
        removeHalfMade({photoTemp, thumbnailTemp});
        return albumRefused(error);
    }
    reachWriteStep(WriteStep::ReplacingRecorded);
    // No failure when renamed.
    const auto renameOver = [](const QString& from, const QString& to) -> WriteFailure {
        if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
            return WriteFailure::ofSystem(errno);
        if (!syncToDisk(to)) qCWarning(logAlbum).noquote() << "The replaced" << to << "could not be flushed to the disk";
        return {};
    };
    // The photo first: if only the thumbnail then fails, the user's picture is the new one
    // and the answer says so, rather than claiming that nothing changed.
    const WriteFailure photoFailure = renameOver(photoTemp, photo);
    const bool photoReplaced = !photoFailure.failed();
    if (photoReplaced) reachWriteStep(WriteStep::PhotoReplaced);
    const bool thumbnailReplaced = photoReplaced && !renameOver(thumbnailTemp, thumbnail).failed();
    if (thumbnailReplaced) reachWriteStep(WriteStep::ThumbnailReplaced);
    removeHalfMade({photoTemp, thumbnailTemp});
    try {
        clearPendingFiles(data.AlbumDB, paths.folder(), PendingAction::Replace, {photo, thumbnail});
    } catch (const db::DbError& error) {
        // Its half-made files are gone: at the next start the record finds nothing to rename.
        qCWarning(logAlbum).noquote() << "The record of replacing" << photo << "stays until the next start:" << error.message();
    }
    if (!photoReplaced) return notWritten(photoFailure);
    emit data.notifier.picturesChanged({pictureId});
    if (!thumbnailReplaced) return kOnlyPhotoUpdated;
    return {};
}

}  // namespace tresko
