/*
 * Maps a PictureID to file paths. inStore parses the key and builds Folder/<stem>.jpg, either in
 * the program folder or on a mounted photo CD. Sound lookups list an Audio folder for stem.<any
 * extension>. Lookups fall back in a chain: thumbnail falls back to picture, and the shown
 * variants fall back to the not-found picture.
 */
#include "album/photo_paths.h"

#include <QDir>
#include <QFileInfo>

#include "album/picture_id.h"

namespace tresko {

QString PhotoPaths::inStore(const QString& pictureId, const QString& folder) const {
    const auto id = PictureId::parse(pictureId);
    if (!id) return {};
    const QString relative = folder + u'/' + id->fileStem() + QStringLiteral(".jpg");
    if (!id->onCd()) return folder_.path(relative);
    const QString cd = FindPhotoCdDrive(volumes_);
    if (cd.isEmpty()) return {};
    // On the CD a case-insensitive match is tried first; without one, the path is built as written
    // and may not exist.
    const QString found = findIgnoringCase(cd, relative);
    return found.isEmpty() ? QDir::cleanPath(cd + u'/' + relative) : found;
}

QString PhotoPaths::picture(const QString& pictureId) const {
    return inStore(pictureId, QStringLiteral("Photos"));
}

QString PhotoPaths::thumbnail(const QString& pictureId) const {
    const QString thumb = thumbnailFile(pictureId);
    // The picture returned in its place may itself be missing, so callers that draw use
    // shownThumbnail, which checks again.
    return !thumb.isEmpty() && QFileInfo::exists(thumb) ? thumb : picture(pictureId);
}

namespace {

QStringList soundFilesIn(const QString& folder, const QString& stem) {
    const QDir audio(folder);
    QStringList files;
    for (const QString& name : audio.entryList({stem + QStringLiteral(".*")}, QDir::Files, QDir::Name)) {
        // The listing filter alone could take "12.old.wav" for stem 12; its completeBaseName
        // "12.old" fails this check, so only a single extension after the stem counts.
        if (QFileInfo(name).completeBaseName().compare(stem, Qt::CaseInsensitive) == 0) files << audio.filePath(name);
    }
    return files;
}

}  // namespace

QStringList PhotoPaths::soundFiles(const QString& stem) const {
    return soundFilesIn(folder_.path(QStringLiteral("Audio")), stem);
}

QString PhotoPaths::cdSound(const QString& stem) const {
    const QString cd = FindPhotoCdDrive(volumes_);
    if (cd.isEmpty()) return {};
    const QString audio = findIgnoringCase(cd, QStringLiteral("Audio"));
    // value(0) gives an empty string when nothing matched; the list is sorted by name, so the
    // first is alphabetical.
    return audio.isEmpty() ? QString() : soundFilesIn(audio, stem).value(0);
}

QString PhotoPaths::thumbnailFile(const QString& pictureId) const {
    return inStore(pictureId, QStringLiteral("Thumbnails"));
}

QString PhotoPaths::sound(const QString& pictureId) const {
    const auto id = PictureId::parse(pictureId);
    return id ? soundFiles(id->fileStem()).value(0) : QString();
}

QString PhotoPaths::albumSound(int albumId) const {
    // Album 7 looks for Audio/A7.* with any extension.
    return soundFiles(QStringLiteral("A%1").arg(albumId)).value(0);
}

QString PhotoPaths::shownPicture(const QString& pictureId) const {
    const QString path = picture(pictureId);
    return !path.isEmpty() && QFileInfo::exists(path) ? path : folder_.notFoundPicture();
}

QString PhotoPaths::shownThumbnail(const QString& pictureId) const {
    const QString path = thumbnail(pictureId);
    return !path.isEmpty() && QFileInfo::exists(path) ? path : folder_.notFoundPicture();
}

}  // namespace tresko
