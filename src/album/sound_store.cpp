#include "album/sound_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include "album/album_compaction.h"
#include "album/photo_paths.h"
#include "album/picture_id.h"
#include "album/write_steps.h"
#include "platform/message.h"
#include "platform/saved_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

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

// The record that a sound is being placed: named after the file that is to stay, made
// before that file takes its name and removed once the target's other sounds are gone.
QString placingMark(const QString& audio, const QString& soundName) {
    return QDir(audio).filePath(kSoundPlacingPrefix + soundName);
}

bool makePlacingMark(const QString& mark, QString* error) {
    QFile file(mark);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("Could not write in %1: %2").arg(QDir::toNativeSeparators(QFileInfo(mark).absolutePath()),
                                                               file.errorString());
        return false;
    }
    file.close();
    syncFolder(QFileInfo(mark).absolutePath());
    return true;
}

constexpr qint64 kMegabyte = 1024 * 1024;
constexpr qint64 kPiece = 4 * kMegabyte;

// Copies the file a piece at a time, so that a large sound neither fills the memory nor
// leaves the progress unsaid.
bool copyInPieces(const QString& source, const QString& target, ProgressReport& progress, QString* error) {
    const QString name = QDir::toNativeSeparators(source);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Could not read %1: %2").arg(name, in.errorString());
        return false;
    }
    // Unbuffered, so that a disk filling up part way fails the write that met it.
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *error = QStringLiteral("Could not copy %1: %2").arg(name, out.errorString());
        return false;
    }
    reachWriteStep(WriteStep::SoundFileMade);
    const qint64 total = in.size();
    const bool shown = total > kPiece;
    if (shown) {
        progress.setValue(0);
        progress.showNow();
    }
    QByteArray piece(kPiece, Qt::Uninitialized);
    qint64 copied = 0;
    bool ok = true;
    while (ok) {
        const qint64 got = in.read(piece.data(), kPiece);
        if (got == 0) break;
        if (got < 0) {
            *error = QStringLiteral("Could not read %1: %2").arg(name, in.errorString());
            ok = false;
        } else if (out.write(piece.constData(), got) != got) {
            *error = QStringLiteral("Could not copy %1: %2").arg(name, out.errorString());
            ok = false;
        } else {
            copied += got;
            if (shown) progress.setValue(static_cast<int>(copied * 100 / total));
        }
    }
    // On the disk before it takes the sound's name.
    if (ok && ::fsync(out.handle()) != 0) {
        *error = QStringLiteral("Could not copy %1: %2").arg(name, QString::fromLocal8Bit(std::strerror(errno)));
        ok = false;
    }
    if (shown) progress.finish();
    return ok;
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

QString soundTooLarge(const QString& path) {
    const QFileInfo info(path);
    if (info.size() <= kLargestSoundMegabytes * kMegabyte) return {};
    return QStringLiteral("%1 is %2 MB: a sound larger than %3 MB cannot be attached.")
        .arg(info.fileName())
        .arg(info.size() / kMegabyte)
        .arg(kLargestSoundMegabytes);
}

bool isSoundHalfMadeName(const QString& fileName) {
    // QTemporaryFile's six letters in place of its XXXXXX.
    static const QRegularExpression name = targetOrBesideName(QRegularExpression::escape(kSoundHalfMadePrefix) +
                                                              QStringLiteral("[A-Za-z0-9]{6}") +
                                                              QRegularExpression::escape(kSoundHalfMadeSuffix));
    return name.match(fileName).hasMatch();
}

std::optional<QString> placedSoundOf(const QString& markName) {
    // The bases of photoSoundBase and albumSoundBase, and the extensions a recording and an
    // attached .wav or .mid file get.
    static const QRegularExpression mark(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(kSoundPlacingPrefix) +
        QStringLiteral("((?:[0-9]{5}|A[1-9][0-9]*)\\.(?:[Ww][Aa][Vv]|[Mm][Ii][Dd]))")));
    const QRegularExpressionMatch match = mark.match(markName);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1);
}

QStringList SoundStore::files(const QString& base) const {
    return paths_.soundFiles(base);
}

QString SoundStore::replace(const QString& base, const QString& extension,
                            const std::function<bool(const QString&, QString*)>& write, QString* error) const {
    const QString audio = paths_.folder().path(QStringLiteral("Audio"));
    QTemporaryFile temporary(audio + u'/' + kSoundHalfMadePrefix + QStringLiteral("XXXXXX") + kSoundHalfMadeSuffix);
    if (!temporary.open()) {
        *error = QStringLiteral("Could not write in %1: %2").arg(QDir::toNativeSeparators(audio), temporary.errorString());
        return {};
    }
    temporary.close();
    if (!write(temporary.fileName(), error)) return {};
    reachWriteStep(WriteStep::SoundWritten);
    QFile::setPermissions(temporary.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString target = QDir(audio).filePath(base + extension);
    // One of the same name is replaced in the rename itself, and those under other names go
    // after it, so the target is never left without a sound; a stop in between leaves the
    // mark that tells the next start which of them stays.
    const QString mark = placingMark(audio, base + extension);
    if (!makePlacingMark(mark, error)) return {};
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        *error = QStringLiteral("Could not name the sound %1: %2").arg(QDir::toNativeSeparators(target),
                                                                       QString::fromLocal8Bit(std::strerror(errno)));
        QFile::remove(mark);
        return {};
    }
    temporary.setAutoRemove(false);
    reachWriteStep(WriteStep::SoundPlaced);
    if (!removeSounds(files(base), target, error)) return {};
    QFile::remove(mark);  // one left behind only makes the next start look again
    return target;
}

QString SoundStore::attachCopy(const QString& base, const QString& source, ProgressReport& progress,
                              QString* error) const {
    return replace(base, QFileInfo(source).fileName().right(4), [&](const QString& temporary, QString* error) {
        return copyInPieces(source, temporary, progress, error);
    }, error);
}

QStringList SoundStore::finishStoppedPlacings() const {
    const QDir audio(paths_.folder().path(QStringLiteral("Audio")));
    QStringList unfinished;
    // The prefix only narrows the listing; the mark's exact name decides, so a user's file
    // stays, and so does every file a like-named one would name.
    for (const QString& markName : audio.entryList({kSoundPlacingPrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const std::optional<QString> placedName = placedSoundOf(markName);
        if (!placedName) continue;
        const QString placed = audio.filePath(*placedName);
        QString error;
        // Not yet named, the new sound was still half-made, and the old ones are the target's.
        if (QFileInfo(placed).isFile() && !removeSounds(files(QFileInfo(placed).completeBaseName()), placed, &error)) {
            unfinished << error;
            continue;
        }
        QFile::remove(audio.filePath(markName));
    }
    return unfinished;
}

bool SoundStore::remove(const QString& base, QString* error) const {
    return removeSounds(files(base), QString(), error);
}

}  // namespace tresko
