// The album's photo files: half-made names, writing, numbering and placing new photos.
#include "album/photo_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/db/db_error.h"
#include "platform/db/save_failure.h"
#include "platform/db/system_error.h"
#include "platform/file_operations.h"
#include "platform/imaging/picture.h"
#include "platform/imaging/picture_operations.h"
#include "platform/imaging/png_to_jpeg.h"
#include "platform/logging.h"
#include "platform/program_folder.h"
#include "album/album_data.h"
#include "album/album_queries.h"
#include "album/pending_files.h"
#include "album/photo_paths.h"
#include "album/write_steps.h"

namespace tresko {

namespace {

// Gives a finished file its name, never taking the name of a file that is already there.
// No failure when placed.
WriteFailure placeNew(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // link fails with EEXIST when the target name exists, so a placing never replaces a file.
    // After it succeeds the temp is only a second name, and removing it leaves the placed file in
    // place.
    if (::link(source.constData(), target.constData()) == 0) {
        removeHalfMade({from});  // only a second name of the placed file now
        return {};
    }
    const int linkError = errno;
    // A file system without hard links: the name is checked, then taken.
    if (linkError == EEXIST || QFileInfo::exists(to)) return WriteFailure::ofSystem(EEXIST);
    if (::rename(source.constData(), target.constData()) == 0) return {};
    // errno is read right after the failed rename, before any other call can change it.
    return WriteFailure::ofSystem(errno);
}

// The placing is over: its record goes. One that cannot go harms nothing, since the start
// keeps every file that has its row.
void forgetPlacing(AlbumData& data, const ProgramFolder& folder, const QStringList& files) {
    try {
        clearPendingFiles(data.AlbumDB, folder, PendingAction::Place, files);
    } catch (const db::DbError& error) {
        qCWarning(logAlbum).noquote() << "The record of placing" << files << "stays until the next start:" << error.message();
    }
}

}  // namespace

QString albumRefused(const db::DbError& error) {
    // The prefix is joined to the database's own reason so a message can say why the album
    // refused.
    return QStringLiteral("the album refused it: ") + db::saveFailureReason(error);
}

void removeHalfMade(std::initializer_list<QString> paths) {
    for (const QString& path : paths) {
        // Empty paths are skipped, so callers can pass a temp that was never made.
        if (path.isEmpty()) continue;
        // One left behind is a half-made name, which the next start takes away.
        if (const QString reason = removeFileReason(path); !reason.isEmpty())
            qCWarning(logAlbum).noquote() << "The half-made" << path << "stays until the next start:" << reason;
    }
}

QString halfMadeFile(const QString& folder, const void* owner, int index) {
    // The name is built from the process id, the owner's address printed in decimal and an index.
    // With pid 4123 and index 2 it reads prefix, 4123-<address>-2.jpg, then suffix, so different
    // processes, owners and indexes never share a name. isHalfMadeName matches these three
    // numbers.
    return QStringLiteral("%1/%2%3-%4-%5.jpg%6")
        .arg(folder, kHalfMadePrefix)
        .arg(QCoreApplication::applicationPid())
        .arg(reinterpret_cast<quintptr>(owner))
        .arg(index)
        .arg(kHalfMadeSuffix);
}

bool isHalfMadeName(const QString& fileName) {
    // The pattern is built once and shared by every call.
    static const QRegularExpression name = targetOrBesideName(QRegularExpression::escape(kHalfMadePrefix) +
                                                              QStringLiteral("[0-9]+-[0-9]+-[0-9]+\\.jpg") +
                                                              QRegularExpression::escape(kHalfMadeSuffix));
    return name.match(fileName).hasMatch();
}

QString notWritten(const WriteFailure& failure) {
    // Whether the system error means a full disk picks the wording; both messages carry the
    // system's reason.
    if (db::diskFull(failure.systemError))
        return QStringLiteral("the disk that holds the photo album is full (%1)").arg(failure.reason);
    return QStringLiteral("could not be written into the album's folders: %1").arg(failure.reason);
}

WriteFailure writePhotoFiles(const QImage& picture, const QString& photoPath, const QString& thumbnailPath) {
    const QSize thumbnail = thumbnailSize(picture.size());
    WriteFailure failure;
    // The thumbnail is written first, and the photo only when it succeeded, so failure holds the
    // first error.
    if (saveJpeg(imaging::reduce(picture, thumbnail), thumbnailPath, kThumbnailFactor, &failure))
        saveJpeg(picture, photoPath, kPhotoFactor, &failure);
    return failure;
}

namespace {

// The thumbnail, then the preview fitted into `previewBox` when that is valid.
Reductions photoReductions(QSize previewBox) {
    return [previewBox](QSize picture) {
        // Index 0 is always the thumbnail and index 1 the preview; writePhotoFilesFromPng reads
        // the sizes in this order.
        std::vector<QSize> sizes{thumbnailSize(picture)};
        if (previewBox.isValid()) sizes.push_back(picture.scaled(previewBox, Qt::KeepAspectRatio));
        return sizes;
    };
}

}  // namespace

bool photoFilesPassRowByRow(const QString& source, QSize previewBox) {
    return passesRowByRow(source, photoReductions(previewBox));
}

std::optional<PhotoFilesFromPng> writePhotoFilesFromPng(const QString& source, const QString& photoPath,
                                                        const QString& thumbnailPath, QSize previewBox) {
    const std::optional<PngAsJpeg> written =
        pngAsJpeg(source, photoPath, jpegQualityForFactor(kPhotoFactor), photoReductions(previewBox));
    // When pngAsJpeg gives nothing, no files are reported, rather than a write failure.
    if (!written) return std::nullopt;
    PhotoFilesFromPng made{written->writeFailure, {}};
    // The thumbnail comes from the first reduction the conversion made, and is saved only when the
    // photo itself was written.
    if (!made.failure.failed()) saveJpeg(written->reduced[0], thumbnailPath, kThumbnailFactor, &made.failure);
    // The preview is handed back only when every file was written and a preview box was asked for.
    if (!made.failure.failed() && previewBox.isValid()) made.preview = written->reduced[1];
    return made;
}

NextPhotoNumber nextFreePhotoNumber(AlbumData& data, const PhotoPaths& paths) {
    NextPhotoNumber next;
    try {
        next = nextPhotoNumber(queries::highestPictureId(data.AlbumDB));
    } catch (const db::DbError& error) {
        // On a read failure next keeps its default, and the loop below runs only while a number is
        // set.
        next.problem = QStringLiteral("The photo album could not be read.\n") + db::readFailureReason(error);
    }
    // A number whose picture or thumbnail file already exists on disk is passed over. If the
    // highest row gives 42 and 42's thumbnail file exists, the number after 42 is tried next.
    while (next.number && (QFileInfo::exists(paths.picture(newPictureId(*next.number))) ||
                           QFileInfo::exists(paths.thumbnailFile(newPictureId(*next.number))))) {
        next = nextPhotoNumber(newPictureId(*next.number));
    }
    return next;
}

PlacedPhoto placeNewPhoto(AlbumData& data, const PhotoPaths& paths, const FoldersBeingWritten& writing,
                          const QString& pictureId, const QString& photoTemp, const QString& thumbnailTemp) {
    const QString photo = paths.picture(pictureId);
    const QString thumbnail = paths.thumbnailFile(pictureId);
    const ProgramFolder& folder = paths.folder();
    // Recorded before either name is taken, so a start after a kill takes away what this
    // placed and never got its row.
    try {
        recordPendingFiles(data.AlbumDB, folder, PendingAction::Place,
                           {{thumbnail, pictureId, thumbnailTemp}, {photo, pictureId, photoTemp}});
    } catch (const db::DbError& error) {
        // Nothing has been placed yet, so only the temps go.
        removeHalfMade({photoTemp, thumbnailTemp});
        return {albumRefused(error), error};
    }
    reachWriteStep(WriteStep::PlacingRecorded);
    // The photo is placed only after the thumbnail, so a photo file never exists without its
    // thumbnail.
    WriteFailure unplaced = placeNew(thumbnailTemp, thumbnail);
    const bool thumbnailPlaced = !unplaced.failed();
    if (thumbnailPlaced) {
        writing.noteCreated(thumbnail);
        reachWriteStep(WriteStep::ThumbnailPlaced);
        unplaced = placeNew(photoTemp, photo);
    }
    const bool photoPlaced = thumbnailPlaced && !unplaced.failed();
    QString failure;
    std::optional<db::DbError> refusal;
    if (photoPlaced) {
        writing.noteCreated(photo);
        reachWriteStep(WriteStep::PhotoPlaced);
        db::Recordset& album = data.rsPhotoAlbum;
        try {
            album.addNew();
            album.setValue(QStringLiteral("PictureID"), pictureId);
            album.update();
        } catch (const db::DbError& error) {
            // The new row is abandoned, so the recordset is not left holding an unsaved addition.
            album.cancelUpdate();
            failure = albumRefused(error);
            refusal = error;
        }
        if (failure.isEmpty()) {
            reachWriteStep(WriteStep::RowAdded);
            // The row now keeps both files, so their record can go and the other windows learn of
            // the photo.
            forgetPlacing(data, folder, {thumbnail, photo});
            data.notifier.announcePhotos({pictureId});
            return {};
        }
    } else {
        failure = notWritten(unplaced);
    }
    // Only the files placed here go, before their record: a name that was already taken
    // kept its file, and the record alone can tell the next start which is which.
    QStringList notRemoved;
    for (const auto& [placed, path] : {std::pair{photoPlaced, photo}, std::pair{thumbnailPlaced, thumbnail}}) {
        if (!placed) continue;
        const QString reason = removeFileReason(path);
        if (reason.isEmpty()) writing.noteRemoved(path);
        else notRemoved << notRemovedLine(path, reason);
    }
    // When a placed file stays, its record is kept, and the temps stay with it because finish
    // removes the temp before the file at the next start.
    if (!notRemoved.isEmpty())
        return {failure + QStringLiteral("; these files could not be taken away again, the next start will: ") +
                    notRemoved.join(QStringLiteral(", ")),
                refusal, db::diskFull(unplaced.systemError)};
    // Every file placed here is gone, so the record goes first and then the temps it named.
    forgetPlacing(data, folder, {thumbnail, photo});
    removeHalfMade({photoTemp, thumbnailTemp});
    return {failure, refusal, db::diskFull(unplaced.systemError)};
}

bool syncToDisk(const QString& path) {
    // The file is synced first, then its folder, so the new name lasts as well as the content. The
    // first path that cannot be opened or synced makes the result false.
    for (const QString& name : {path, QFileInfo(path).absolutePath()}) {
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY);
        if (fd < 0) return false;
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        if (!synced) return false;
    }
    return true;
}

}  // namespace tresko
