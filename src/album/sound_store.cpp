#include "album/sound_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "album/photo_paths.h"
#include "album/picture_id.h"

namespace tresko {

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
    if (!remove(base, error)) return {};
    const QString target = QDir(audio).filePath(base + extension);
    if (!temporary.rename(target)) {
        *error = QStringLiteral("Could not name the sound %1: %2").arg(QDir::toNativeSeparators(target), temporary.errorString());
        return {};
    }
    temporary.setAutoRemove(false);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return target;
}

bool SoundStore::remove(const QString& base, QString* error) const {
    for (const QString& file : files(base)) {
        QFile sound(file);
        if (!sound.remove()) {
            *error = QStringLiteral("Could not remove %1: %2").arg(QDir::toNativeSeparators(file), sound.errorString());
            return false;
        }
    }
    return true;
}

}  // namespace tresko
