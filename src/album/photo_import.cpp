#include "album/photo_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <future>
#include <memory>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/db/db_error.h"
#include "platform/db/save_failure.h"
#include "platform/db/system_error.h"
#include "platform/file_operations.h"
#include "platform/imaging/picture.h"
#include "platform/imaging/picture_operations.h"
#include "platform/program_folder.h"
#include "platform/saved_file.h"
#include "album/album_data.h"
#include "album/photo_files.h"
#include "album/photo_paths.h"
#include "album/picture_id.h"
#include "album/sound_store.h"

namespace tresko {

namespace {

using Fault = NotAdded::Fault;

// What a worker made of one source: two finished files waiting for their names.
struct Prepared {
    bool ok = false;
    QString photoTemp;
    QString thumbnailTemp;
    QImage preview;
    QString failure;  // why it is not ok
    Fault fault = Fault::Source;
};

const QString kTooLarge = QStringLiteral("too large");

Fault writingFault(bool diskFull) { return diskFull ? Fault::DiskFull : Fault::Writing; }

Prepared prepare(const QString& source, const QString& photoTemp, const QString& thumbnailTemp, bool reduceLarge,
                 QSize previewBox) {
    Prepared prepared{false, photoTemp, thumbnailTemp, {}, {}};
    const auto fail = [&](const QString& why) {
        prepared.failure = why;
        return prepared;
    };
    const auto notWrittenBecause = [&](const WriteFailure& failure) {
        prepared.fault = writingFault(db::diskFull(failure.systemError));
        return fail(notWritten(failure));
    };
    const QSize size = pictureSize(source);
    if (!size.isValid() || size.isEmpty()) return fail(pictureFailure(source));
    const QSize thumbnail = thumbnailSize(size);
    const QSize preview = previewBox.isValid() ? size.scaled(previewBox, Qt::KeepAspectRatio) : QSize();
    QImage full;  // decoded whole only when the photo is re-encoded
    if (isJpegByName(source)) {
        // One decode at the larger of the two small sizes; the photo is the source's own bytes.
        const QSize decoded = preview.isValid() && preview.width() > thumbnail.width() ? preview : thumbnail;
        const QImage image = loadPicture(source, decoded);
        if (image.isNull()) return fail(pictureFailure(source));
        WriteFailure failure;
        if (!saveJpeg(imaging::reduce(image, thumbnail), thumbnailTemp, kThumbnailFactor, &failure))
            return notWrittenBecause(failure);
        if (preview.isValid()) prepared.preview = imaging::reduce(image, preview);
        if (failure = copyWholeFile(source, photoTemp); failure.failed()) return notWrittenBecause(failure);
    } else if (std::optional<PhotoFilesFromPng> made = writePhotoFilesFromPng(source, photoTemp, thumbnailTemp, previewBox)) {
        if (made->failure.failed()) return notWrittenBecause(made->failure);
        prepared.preview = made->preview;
    } else {
        full = loadPicture(source);
        if (full.isNull()) return fail(pictureFailure(source));
        if (const WriteFailure failure = writePhotoFiles(full, photoTemp, thumbnailTemp); failure.failed())
            return notWrittenBecause(failure);
        if (preview.isValid()) prepared.preview = imaging::reduce(full, preview);
    }
    const qint64 bytes = QFileInfo(photoTemp).size();
    if (reduceLarge && bytes > kShrinkLimit) {
        if (full.isNull()) full = loadPicture(photoTemp);
        if (full.isNull()) return fail(pictureFailure(photoTemp));
        WriteFailure failure;
        const bool written = saveJpeg(full.scaled(shrunkSize(full.size(), bytes), Qt::IgnoreAspectRatio,
                                                  Qt::SmoothTransformation),
                                      photoTemp, kPhotoFactor, &failure);
        if (!written) return notWrittenBecause(failure);
    }
    // The photo file must read back as a picture before anything relies on it.
    if (!pictureSize(photoTemp).isValid() || !pictureSize(thumbnailTemp).isValid())
        return notWrittenBecause({QStringLiteral("the written file does not read back as a picture")});
    prepared.ok = true;
    return prepared;
}

// What a stopped import did not add and what it did, after the headline that says why it stopped.
QString stoppedText(const QString& headline, const QString& reason, const QStringList& sources, int at, int added) {
    const QString source = QDir::toNativeSeparators(sources[at]);
    const qsizetype after = sources.size() - at - 1;
    const QString notAdded = after == 0   ? source
                             : after == 1 ? QStringLiteral("%1 and the file after it").arg(source)
                                          : QStringLiteral("%1 and the %2 files after it").arg(source).arg(after);
    const QString kept = added == 0   ? QStringLiteral("No photo was added.")
                         : added == 1 ? QStringLiteral("The photo added before it is in the album.")
                                      : QStringLiteral("The %1 photos added before it are in the album.").arg(added);
    QString text = QStringLiteral("%1\nNot added: %2. %3").arg(headline, notAdded, kept);
    if (!reason.isEmpty()) text += QStringLiteral("\n\n") + reason;
    return text;
}

// A read-only source is one the user means to keep: "Move Files" leaves it where it is.
bool isReadOnly(const QString& source) {
    return !(QFileInfo(source).permissions() & QFileDevice::WriteOwner);
}

}  // namespace

bool isInAlbumFolders(const ProgramFolder& folder, const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) return false;
    for (const char* name : {"Photos", "Thumbnails"}) {
        const QString own = QFileInfo(folder.path(QString::fromLatin1(name))).canonicalFilePath();
        if (!own.isEmpty() && (canonical == own || canonical.startsWith(own + u'/'))) return true;
    }
    return false;
}

void removeHalfMadeLeftovers(const ProgramFolder& folder, const QStringList& needed) {
    // The prefix only narrows the listing; the exact name decides, so a user's file stays.
    const std::tuple<const char*, QString, bool (*)(const QString&)> places[] = {
        {"Photos", kHalfMadePrefix, isHalfMadeName},
        {"Thumbnails", kHalfMadePrefix, isHalfMadeName},
        {"Audio", kSoundHalfMadePrefix, isSoundHalfMadeName}};
    for (const auto& [name, prefix, isHalfMade] : places) {
        const QDir dir(folder.path(QString::fromLatin1(name)));
        for (const QString& leftover : dir.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden)) {
            const QString path = dir.filePath(leftover);
            if (isHalfMade(leftover) && !needed.contains(path)) removeHalfMade({path});
        }
    }
}

QString notAddedText(const std::vector<NotAdded>& notAdded) {
    if (notAdded.empty()) return {};
    // A long list is cut so that the message still fits the screen.
    constexpr std::size_t kShown = 15;
    QString text = QStringLiteral("\n\nThese files were not added:");
    for (std::size_t i = 0; i < std::min(notAdded.size(), kShown); ++i)
        text += u'\n' + QDir::toNativeSeparators(notAdded[i].source) + QStringLiteral(": ") + notAdded[i].reason;
    if (notAdded.size() > kShown) text += QStringLiteral("\n... and %1 more.").arg(notAdded.size() - kShown);
    const auto any = [&](Fault fault) {
        return std::any_of(notAdded.begin(), notAdded.end(), [fault](const NotAdded& one) { return one.fault == fault; });
    };
    // A file that is not a picture fares no better the next time: only the album's side has a next step.
    const QString again = QStringLiteral("add the files not added again");
    if (any(Fault::DiskFull)) text += QStringLiteral("\n\n") + db::diskFullText(again);
    if (any(Fault::Writing))
        text += QStringLiteral("\n\nThe album's Photos and Thumbnails folders could not be written.\n"
                               "Make sure the disk that holds them is there and may be written, and %1.")
                    .arg(again);
    return text;
}

bool isJpegByName(const QString& path) {
    return path.endsWith(QLatin1String("jpg")) || path.endsWith(QLatin1String("JPG"));
}

int importPhotos(AlbumData& data, const PhotoPaths& paths, const QStringList& sources, const ImportOptions& options,
                 const ImportCallbacks& callbacks) {
    const QString photos = paths.folder().path(QStringLiteral("Photos"));
    const QString thumbnails = paths.folder().path(QStringLiteral("Thumbnails"));
    for (const QString& folder : {photos, thumbnails}) {
        if (const QString reason = makeFoldersReason(folder); !reason.isEmpty()) {
            if (callbacks.stopped)
                callbacks.stopped(QStringLiteral("The folder %1 could not be made: %2").arg(QDir::toNativeSeparators(folder), reason));
            return 0;
        }
    }
    // Each photo added changes both folders: the lookup of the next photo's names must not
    // list them again, or adding a photo would cost as much as the album is large.
    const FoldersBeingWritten writing({photos, thumbnails});

    // JPEG sources only decode a thumbnail, and opaque PNGs pass through a row at a time:
    // many may run at once. Pictures decoded at full size take tens of megabytes each, so
    // they get a pool of their own with two lanes, which also keeps them from blocking the
    // light work.
    QThreadPool light;
    light.setMaxThreadCount(std::max(1, std::min(QThread::idealThreadCount(), 6)));
    QThreadPool heavy;
    heavy.setMaxThreadCount(2);
    std::vector<std::future<Prepared>> results;
    for (int i = 0; i < sources.size(); ++i) {
        auto promise = std::make_shared<std::promise<Prepared>>();
        results.push_back(promise->get_future());
        const QString photoTemp = halfMadeFile(photos, &sources, i);
        const QString thumbnailTemp = halfMadeFile(thumbnails, &sources, i);
        const QString source = sources[i];
        if (isInAlbumFolders(paths.folder(), source)) {
            promise->set_value(Prepared{false, {}, {}, {}, QStringLiteral("already one of the album's own photos")});
            continue;
        }
        const bool reduce = options.reduceLarge;
        const QSize previewBox = options.previewBox;
        QThreadPool& pool = !reduce && (isJpegByName(source) || photoFilesPassRowByRow(source, options.previewBox)) ? light : heavy;
        pool.start([promise, source, photoTemp, thumbnailTemp, reduce, previewBox] {
            try {
                promise->set_value(prepare(source, photoTemp, thumbnailTemp, reduce, previewBox));
            } catch (const std::bad_alloc&) {
                promise->set_value(Prepared{false, photoTemp, thumbnailTemp, {}, kTooLarge});
            } catch (...) {
                promise->set_value(Prepared{false, photoTemp, thumbnailTemp, {}, pictureFailure(source)});
            }
        });
    }

    int added = 0;
    bool stopped = false;
    for (int i = 0; i < sources.size(); ++i) {
        const QString& source = sources[i];
        Prepared prepared = results[i].get();
        if (callbacks.progress) callbacks.progress(i, source, prepared.preview);
        if (stopped) {
            removeHalfMade({prepared.photoTemp, prepared.thumbnailTemp});
            continue;
        }
        if (!prepared.ok) {
            removeHalfMade({prepared.photoTemp, prepared.thumbnailTemp});
            if (callbacks.failed) callbacks.failed({source, prepared.failure, prepared.fault});
            continue;
        }
        // What stops one photo stops the rest: the user hears it once, not once a file.
        const auto stop = [&](const QString& headline, const QString& reason) {
            stopped = true;
            if (callbacks.stopped) callbacks.stopped(stoppedText(headline, reason, sources, i, added));
        };
        const NextPhotoNumber next = nextFreePhotoNumber(data, paths);
        if (!next.number) {
            removeHalfMade({prepared.photoTemp, prepared.thumbnailTemp});
            stop(next.problem, {});
            continue;
        }
        const QString pictureId = newPictureId(*next.number);
        const PlacedPhoto placed =
            placeNewPhoto(data, paths, writing, pictureId, prepared.photoTemp, prepared.thumbnailTemp);
        if (placed.refusal) {
            stop(QStringLiteral("Adding stopped at %1: the album refused its photo.").arg(QDir::toNativeSeparators(source)),
                 db::saveFailureReason(*placed.refusal, QStringLiteral("add the files not added again")));
            continue;
        }
        if (!placed.failure.isEmpty()) {
            if (callbacks.failed) callbacks.failed({source, placed.failure, writingFault(placed.diskFull)});
            continue;
        }
        const QString photo = paths.picture(pictureId);
        // The photo is safe in the album and on the disk: a moved source may go now, or stay silently.
        if (options.moveSources && !isReadOnly(source) && syncToDisk(photo)) QFile::remove(source);
        ++added;
    }
    light.waitForDone();
    heavy.waitForDone();
    return added;
}

}  // namespace tresko
