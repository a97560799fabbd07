// The sounds of photos and sub-albums in the Audio folder: the base name a target's sound
// files share, and the replacing and removing of those files so that a target keeps at
// most one sound.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tresko {

class PhotoPaths;

// A photo's sound base is its photo number (HD00012 and CD00012 share 00012); nothing
// for a malformed key.
std::optional<QString> photoSoundBase(const QString& pictureId);
// A sub-album's sound base is "A" and its AlbumID; nothing for an id below 1.
std::optional<QString> albumSoundBase(int albumId);

class SoundStore {
public:
    explicit SoundStore(const PhotoPaths& paths) : paths_(paths) {}

    // Every file of the target: base.<any extension>.
    QStringList files(const QString& base) const;
    // Makes base + extension the target's only sound. write fills the temporary file it is
    // given (named so that no base.* look-up takes it while it is written); the sound files
    // are touched only once write succeeded. The new file's path, or empty with *error set.
    QString replace(const QString& base, const QString& extension,
                    const std::function<bool(const QString& temporary, QString* error)>& write,
                    QString* error) const;
    // Deletes every file of the target; false, with the file that stayed in *error, when one
    // could not be deleted.
    bool remove(const QString& base, QString* error) const;

private:
    const PhotoPaths& paths_;
};

}  // namespace tresko
