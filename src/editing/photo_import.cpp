/*
 * Imports pictures in two phases. Worker pools decode each source and write its thumbnail and
 * photo to ".part" files, while the calling thread takes the results in source order. For each
 * result it numbers the photo after the PictureID on the album's last row, renames the files to
 * their final names and adds the row. Futures keep that order however the workers finish, so
 * numbers follow the sources list. Once numbering fails, the remaining results are drained and
 * discarded; the return value is the count of photos added.
 */
#include "editing/photo_import.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <cstdio>
#include <future>
#include <memory>
#include <vector>

#include "platform/db/db_error.h"
#include "platform/imaging/picture.h"
#include "shell/app_context.h"
#include "shell/picture_id.h"

namespace tresko {

namespace {

// What a worker made of one source: two finished files waiting for their names.
struct Prepared {
    // Set true only after both files read back as pictures.
    bool ok = false;
    QString photoTemp;
    QString thumbnailTemp;
    QImage preview;
};

// QFile::copy refuses an existing target, so any leftover is removed first.
bool copyFile(const QString& from, const QString& to) {
    QFile::remove(to);
    return QFile::copy(from, to);
}

QImage scaledTo(const QImage& image, QSize size) {
    return image.size() == size ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

Prepared prepare(const QString& source, const QString& photoTemp, const QString& thumbnailTemp, bool reduceLarge,
                 QSize previewBox) {
    Prepared prepared{false, photoTemp, thumbnailTemp, {}};
    const QSize size = pictureSize(source);
    // An unreadable or zero-sized source fails before any file is written.
    if (!size.isValid() || size.isEmpty()) return prepared;
    const QSize thumbnail = thumbnailSize(size);
    // Example: a 4000x3000 source in a 400x400 box gives a 400x300 preview; an invalid box means
    // no preview.
    const QSize preview = previewBox.isValid() ? size.scaled(previewBox, Qt::KeepAspectRatio) : QSize();
    if (isJpegByName(source)) {
        // One decode at the larger of the two small sizes; the photo is the source's own bytes.
        const QSize decoded = preview.isValid() && preview.width() > thumbnail.width() ? preview : thumbnail;
        const QImage image = loadPicture(source, decoded);
        if (image.isNull() || !saveJpeg(scaledTo(image, thumbnail), thumbnailTemp, kThumbnailFactor)) return prepared;
        if (preview.isValid()) prepared.preview = scaledTo(image, preview);
        // A JPEG photo is the source's bytes copied unchanged, not re-encoded.
        if (!copyFile(source, photoTemp)) return prepared;
    } else {
        // Sources that are not JPEG are decoded at full size and re-encoded at kPhotoFactor.
        const QImage full = loadPicture(source);
        const bool written = !full.isNull() && saveJpeg(scaledTo(full, thumbnail), thumbnailTemp, kThumbnailFactor) &&
                             saveJpeg(full, photoTemp, kPhotoFactor);
        if (!written) return prepared;
        if (preview.isValid()) prepared.preview = scaledTo(full, preview);
    }
    const qint64 bytes = QFileInfo(photoTemp).size();
    // Reads the written photo back, so a copied JPEG is shrunk too when it is larger than
    // kShrinkLimit.
    if (reduceLarge && bytes > kShrinkLimit) {
        const QImage full = loadPicture(photoTemp);
        const bool written = !full.isNull() &&
                             saveJpeg(full.scaled(shrunkSize(full.size(), bytes), Qt::IgnoreAspectRatio,
                                                  Qt::SmoothTransformation),
                                      photoTemp, kPhotoFactor);
        if (!written) return prepared;
    }
    // The photo file must read back as a picture before anything relies on it.
    prepared.ok = pictureSize(photoTemp).isValid() && pictureSize(thumbnailTemp).isValid();
    return prepared;
}

void removeFiles(std::initializer_list<QString> paths) {
    for (const QString& path : paths)
        if (!path.isEmpty()) QFile::remove(path);
}

// QFile::rename would refuse an existing target; this returns true only when std::rename succeeds.
bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A source may go only when it is not one of the album's own files.
bool mayDeleteSource(const AppContext& context, const QString& source, const QString& photo) {
    // A missing source has no canonical path and is kept.
    const QString canonical = QFileInfo(source).canonicalFilePath();
    if (canonical.isEmpty() || canonical == QFileInfo(photo).canonicalFilePath()) return false;
    for (const char* folder : {"Photos", "Thumbnails"}) {
        const QString own = QFileInfo(context.folder.path(QString::fromLatin1(folder))).canonicalFilePath();
        // A source inside the album's Photos or Thumbnails folder is never deleted.
        if (!own.isEmpty() && canonical.startsWith(own + u'/')) return false;
    }
    return true;
}

}  // namespace

bool isJpegByName(const QString& path) {
    // Case-sensitive and with no dot check: "x.jpeg" and "x.Jpg" take the full-decode path, while
    // "xjpg" is treated as a JPEG.
    return path.endsWith(QLatin1String("jpg")) || path.endsWith(QLatin1String("JPG"));
}

int importPhotos(AppContext& context, const QStringList& sources, const ImportOptions& options,
                 const ImportCallbacks& callbacks) {
    const QString photos = context.folder.path(QStringLiteral("Photos"));
    const QString thumbnails = context.folder.path(QStringLiteral("Thumbnails"));
    QDir().mkpath(photos);
    QDir().mkpath(thumbnails);
    // The process id and this call's address keep temp names apart between imports that run at the
    // same time.
    const QString tag = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(reinterpret_cast<quintptr>(&sources));

    // JPEG sources only decode a thumbnail: many may run at once. Pictures decoded at full
    // size take tens of megabytes each, so they get a pool of their own with two lanes,
    // which also keeps them from blocking the light work.
    QThreadPool light;
    light.setMaxThreadCount(std::max(1, std::min(QThread::idealThreadCount(), 6)));
    QThreadPool heavy;
    heavy.setMaxThreadCount(2);
    std::vector<std::future<Prepared>> results;
    for (int i = 0; i < sources.size(); ++i) {
        auto promise = std::make_shared<std::promise<Prepared>>();
        results.push_back(promise->get_future());
        const QString photoTemp = QStringLiteral("%1/adding-%2-%3.jpg.part").arg(photos, tag).arg(i);
        const QString thumbnailTemp = QStringLiteral("%1/adding-%2-%3.jpg.part").arg(thumbnails, tag).arg(i);
        const QString source = sources[i];
        const bool reduce = options.reduceLarge;
        const QSize previewBox = options.previewBox;
        // Reducing reloads the photo at full size, so even JPEG sources go to the heavy pool when
        // reduceLarge is set.
        QThreadPool& pool = isJpegByName(source) && !reduce ? light : heavy;
        pool.start([promise, source, photoTemp, thumbnailTemp, reduce, previewBox] {
            try {
                promise->set_value(prepare(source, photoTemp, thumbnailTemp, reduce, previewBox));
            } catch (...) {
                // Every future gets a value even when prepare throws, so get() below never waits
                // forever.
                promise->set_value(Prepared{false, photoTemp, thumbnailTemp, {}});
            }
        });
    }

    db::Recordset& album = context.data.rsPhotoAlbum;
    int added = 0;
    bool stopped = false;
    for (int i = 0; i < sources.size(); ++i) {
        const QString& source = sources[i];
        // Blocks in source order; later sources may already be finished.
        Prepared prepared = results[i].get();
        // Progress is reported for every source, including failed and discarded ones.
        if (callbacks.progress) callbacks.progress(i, source, prepared.preview);
        if (stopped) {
            removeFiles({prepared.photoTemp, prepared.thumbnailTemp});
            continue;
        }
        if (!prepared.ok) {
            removeFiles({prepared.photoTemp, prepared.thumbnailTemp});
            if (callbacks.failed) callbacks.failed(source);
            continue;
        }
        NextPhotoNumber next;
        try {
            // The next number comes from the PictureID on the recordset's last row, or from a null
            // value when the album is empty.
            if (album.recordCount() > 0) {
                album.moveLast();
                next = nextPhotoNumber(album.value(QStringLiteral("PictureID")));
            } else {
                next = nextPhotoNumber(QVariant());
            }
        } catch (const db::DbError& error) {
            next.problem = error.message();
        }
        // With no number, nothing more can be added: this source and every later one is discarded.
        if (!next.number) {
            removeFiles({prepared.photoTemp, prepared.thumbnailTemp});
            stopped = true;
            if (callbacks.stopped) callbacks.stopped(next.problem);
            continue;
        }
        const PictureId id{PictureId::Source::HD, *next.number};
        const QString photo = QStringLiteral("%1/%2.jpg").arg(photos, id.fileStem());
        const QString thumbnail = QStringLiteral("%1/%2.jpg").arg(thumbnails, id.fileStem());
        bool done = renameOver(prepared.thumbnailTemp, thumbnail) && renameOver(prepared.photoTemp, photo);
        if (done) {
            try {
                album.addNew();
                album.setValue(QStringLiteral("PictureID"), id.text());
                album.update();
            } catch (const db::DbError&) {
                album.cancelUpdate();
                done = false;
            }
        }
        if (!done) {
            // Removes the temp and final names alike, since either rename may already have
            // happened.
            removeFiles({prepared.photoTemp, prepared.thumbnailTemp, photo, thumbnail});
            if (callbacks.failed) callbacks.failed(source);
            continue;
        }
        // The photo is safe in the album: a moved source may go now, or stay silently.
        if (options.moveSources && mayDeleteSource(context, source, photo)) QFile::remove(source);
        ++added;
    }
    // Every future has been read, but a worker may still be returning; wait before the pools go
    // out of scope.
    light.waitForDone();
    heavy.waitForDone();
    return added;
}

}  // namespace tresko
