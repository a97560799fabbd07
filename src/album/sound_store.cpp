#include "album/sound_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "album/photo_paths.h"
#include "album/picture_id.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tresko {

namespace {

// Deletes the files, all but `keep`; stops at the first that stays.
bool removeSounds(const QStringList& files, const QString& keep, QString* error) {
    for (const QString& file : files) {
        if (file == keep) continue;
        QFile sound(file);
        if (!sound.remove()) {
            *error = QStringLiteral("Could not remove %1: %2").arg(QDir::toNativeSeparators(file), sound.errorString());
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<QString> photoSoundBase(const QString& pictureId) {
    const auto id = PictureId::parse(pictureId);
    if (!id) return std::nullopt;
    return id->fileStem();
}

std::optional<QString> albumSoundBase(int albumId) {
    if (albumId < 1) return std::nullopt;
    return QStringLiteral("A%1").arg(albumId);
}

QStringList SoundStore::files(const QString& base) const {
    return paths_.soundFiles(base);
}

QString SoundStore::replace(const QString& base, const QString& extension,
                            const std::function<bool(const QString&, QString*)>& write, QString* error) const {
    const QString audio = paths_.folder().path(QStringLiteral("Audio"));
    // A leading "~" keeps the file out of every base.* pattern: bases are digits or "A" and digits.
    QTemporaryFile temporary(audio + QStringLiteral("/~sound-XXXXXX.part"));
    if (!temporary.open()) {
        *error = QStringLiteral("Could not write in %1: %2").arg(QDir::toNativeSeparators(audio), temporary.errorString());
        return {};
    }
    temporary.close();
    if (!write(temporary.fileName(), error)) return {};
    const QString target = QDir(audio).filePath(base + extension);
    // Sounds under other names go first; one of the same name is replaced in the rename
    // itself, so the target is never left without a sound.
    if (!removeSounds(files(base), target, error)) return {};
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        *error = QStringLiteral("Could not name the sound %1: %2").arg(QDir::toNativeSeparators(target),
                                                                       QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    temporary.setAutoRemove(false);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return target;
}

bool SoundStore::remove(const QString& base, QString* error) const {
    return removeSounds(files(base), QString(), error);
}

}  // namespace tresko
