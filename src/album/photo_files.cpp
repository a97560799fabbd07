// The album's photo files: half-made names, writing, numbering and placing new photos.
#include "album/photo_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/db/db_error.h"
#include "platform/imaging/picture.h"
#include "platform/imaging/picture_operations.h"
#include "platform/program_folder.h"
#include "album/album_data.h"
#include "album/album_queries.h"
#include "album/photo_paths.h"

namespace tresko {

namespace {

// Gives a finished file its name, never taking the name of a file that is already there.
bool placeNew(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return true;
    }
    // A file system without hard links: the name is checked, then taken.
    if (errno == EEXIST || QFileInfo::exists(to)) return false;
    return ::rename(source.constData(), target.constData()) == 0;
}

}  // namespace

QString halfMadeFile(const QString& folder, const void* owner, int index) {
    return QStringLiteral("%1/%2%3-%4-%5.jpg%6")
        .arg(folder, kHalfMadePrefix)
        .arg(QCoreApplication::applicationPid())
        .arg(reinterpret_cast<quintptr>(owner))
        .arg(index)
        .arg(kHalfMadeSuffix);
}

bool writePhotoFiles(const QImage& picture, const QString& photoPath, const QString& thumbnailPath) {
    const QSize thumbnail = thumbnailSize(picture.size());
    return saveJpeg(imaging::reduce(picture, thumbnail), thumbnailPath, kThumbnailFactor) &&
           saveJpeg(picture, photoPath, kPhotoFactor);
}

NextPhotoNumber nextFreePhotoNumber(AlbumData& data, const PhotoPaths& paths) {
    NextPhotoNumber next;
    try {
        next = nextPhotoNumber(queries::highestPictureId(data.AlbumDB));
    } catch (const db::DbError& error) {
        next.problem = error.message();
    }
    while (next.number && (QFileInfo::exists(paths.picture(newPictureId(*next.number))) ||
                           QFileInfo::exists(paths.thumbnailFile(newPictureId(*next.number))))) {
        next = nextPhotoNumber(newPictureId(*next.number));
    }
    return next;
}

QString placeNewPhoto(AlbumData& data, const PhotoPaths& paths, const FoldersBeingWritten& writing,
                      const QString& pictureId, const QString& photoTemp, const QString& thumbnailTemp) {
    const QString photo = paths.picture(pictureId);
    const QString thumbnail = paths.thumbnailFile(pictureId);
    const bool thumbnailPlaced = placeNew(thumbnailTemp, thumbnail);
    if (thumbnailPlaced) writing.noteCreated(thumbnail);
    const bool photoPlaced = thumbnailPlaced && placeNew(photoTemp, photo);
    if (photoPlaced) writing.noteCreated(photo);
    QString failure = kNotWritten;
    if (photoPlaced) {
        db::Recordset& album = data.rsPhotoAlbum;
        try {
            album.addNew();
            album.setValue(QStringLiteral("PictureID"), pictureId);
            album.update();
            data.notifier.announcePhotos({pictureId});
            return {};
        } catch (const db::DbError& error) {
            album.cancelUpdate();
            failure = QStringLiteral("the album refused it: ") + error.message();
        }
    }
    // Only the files placed here go: a name already taken kept its file.
    for (const QString& path : {photoTemp, thumbnailTemp}) QFile::remove(path);
    if (photoPlaced) {
        QFile::remove(photo);
        writing.noteRemoved(photo);
    }
    if (thumbnailPlaced) {
        QFile::remove(thumbnail);
        writing.noteRemoved(thumbnail);
    }
    return failure;
}

bool syncToDisk(const QString& path) {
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
