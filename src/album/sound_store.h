// The sounds of photos and sub-albums in the Audio folder: the base name a target's sound
// files share, how large a sound may be, and the replacing and removing of those
// files so that a target keeps at most one sound.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tresko {

class PhotoPaths;
class ProgressReport;

// The largest file that becomes a sound. A sound is played from memory, and copying a
// larger one would keep the user waiting for minutes and fill the Audio folder.
constexpr qint64 kLargestSoundMegabytes = 512;

// A photo's sound base is its photo number (HD00012 and CD00012 share 00012); nothing
// for a malformed key.
std::optional<QString> photoSoundBase(const QString& pictureId);
// A sub-album's sound base is "A" and its AlbumID; nothing for an id below 1.
std::optional<QString> albumSoundBase(int albumId);

// A sound being written: this prefix, six random characters, then ".part". The "~" keeps it
// out of every base.* look-up (bases are digits or "A" and digits); what a killed program
// leaves of it goes at the next start.
inline const QString kSoundHalfMadePrefix = QStringLiteral("~sound-");
inline const QString kSoundHalfMadeSuffix = QStringLiteral(".part");
// Whether a file name is exactly that of a sound being written, or what writing it leaves
// when killed at its rename; a user's own file of a like name stays.
bool isSoundHalfMadeName(const QString& fileName);

// The mark of a sound being placed: this prefix, then the name of the file that stays.
inline const QString kSoundPlacingPrefix = QStringLiteral("~placing-");
// The sound a placing mark names, when the mark's whole name is one the program writes: the
// prefix, a photo's or a sub-album's sound base and ".wav" or ".mid" (in the case the chosen
// file's name had). Nothing for any other name: a user's file of a like name names nothing.
std::optional<QString> placedSoundOf(const QString& markName);

// Why the file cannot become a sound for its size, said to the user; empty when it can.
QString soundTooLarge(const QString& path);

class SoundStore {
public:
    explicit SoundStore(const PhotoPaths& paths) : paths_(paths) {}

    // Every file of the target: base.<any extension>.
    QStringList files(const QString& base) const;
    // Makes base + extension the target's only sound. write fills the temporary file it is
    // given (named so that no base.* look-up takes it while it is written); the sound files
    // are touched only once write succeeded, and the old ones go only once the new one has
    // its name, so that a stop at any moment leaves the target a whole sound, old or new.
    // The new file's path; empty with *error set when it could not be written or named, or
    // when an old sound under another name could not go (the new one is then in place).
    QString replace(const QString& base, const QString& extension,
                    const std::function<bool(const QString& temporary, QString* error)>& write,
                    QString* error) const;
    // Makes a copy of `source` the target's only sound, named base and the last four
    // characters of the source's name (".wav" or ".mid", in the case the name has). The copy
    // goes in pieces and shows its progress when it takes more than one.
    QString attachCopy(const QString& base, const QString& source, ProgressReport& progress, QString* error) const;
    // At the start: finishes the replacements a stopped program left with the new sound
    // named and the old ones not yet gone; the new one stays. Only a plain file whose whole
    // name is a mark the program writes counts. What could not be removed, each with its
    // reason, stays for the next start.
    QStringList finishStoppedPlacings() const;
    // Deletes every file of the target; false, with the file that stayed in *error, when one
    // could not be deleted.
    bool remove(const QString& base, QString* error) const;

private:
    const PhotoPaths& paths_;
};

}  // namespace tresko
