#include "platform/multimedia/sound_opening.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtEndian>

#include <mutex>
#include <thread>

#include "platform/multimedia/midi_file.h"
#include "platform/multimedia/midi_stream.h"
#include "platform/multimedia/wave_stream.h"

namespace tresko {

namespace {

// Whole megabytes, rounded up.
QString megabytes(qint64 bytes) {
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

// The body of the first data chunk of a RIFF file; empty when it has none within the file.
QByteArray riffData(const QByteArray& riff) {
    for (qint64 at = 12; at + 8 <= riff.size();) {
        const quint32 size = qFromLittleEndian<quint32>(riff.constData() + at + 4);
        if (size > riff.size() - at - 8) break;
        if (riff.mid(at, 4) == "data") return riff.mid(at + 8, size);
        at += 8 + size + (size & 1);
    }
    return {};
}

OpenedSound refused(const QString& reason) {
    return {nullptr, reason};
}

}  // namespace

OpenedSound openSoundFile(const QString& path, const QDeadlineTimer& deadline) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("%1 could not be opened: %2").arg(name, file.errorString()));
    const QByteArray header = file.read(12);
    const qint64 size = file.size();
    if (header.startsWith("RIFF") && header.mid(8, 4) == "WAVE") {
        if (size > kLargestWaveBytes)
            return refused(QStringLiteral("%1 is %2 MB, larger than the %3 MB a sound may have.")
                               .arg(name, megabytes(size), megabytes(kLargestWaveBytes)));
        QString error;
        std::unique_ptr<SoundStream> wave = WaveStream::open(path, &error);
        return {std::move(wave), error};
    }
    // A MIDI file may come wrapped in RIFF, the standard file as its data chunk.
    const bool wrapped = header.startsWith("RIFF") && header.mid(8, 4) == "RMID";
    if (header.startsWith("MThd") || wrapped) {
        if (size > kLargestMidiBytes)
            return refused(QStringLiteral("%1 is %2 MB, larger than the %3 MB a MIDI song may have.")
                               .arg(name, megabytes(size), megabytes(kLargestMidiBytes)));
        file.seek(0);
        const QByteArray bytes = file.read(kLargestMidiBytes);
        QString error;
        auto song = parseMidi(wrapped ? riffData(bytes) : bytes, name, &error);
        if (!song) return refused(error);
        std::unique_ptr<MidiStream> midi = MidiStream::create(std::move(*song), &error);
        if (!midi) return refused(error);
        midi->setLevelFromOpening(deadline);
        return {std::move(midi), {}};
    }
    return refused(QStringLiteral("%1 is neither a wave sound nor a MIDI song.").arg(name));
}

// What the opening thread and the opening object share: the thread hands its sound over only
// while the object still waits for it.
struct SoundOpening::Shared {
    std::mutex mutex;
    SoundOpening* waiting = nullptr;
};

SoundOpening::SoundOpening(const QString& path, int timeLimit, std::function<void(OpenedSound)> finished, QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()), finished_(std::move(finished)), timeLimit_(new QTimer(this)) {
    shared_->waiting = this;
    timeLimit_->setSingleShot(true);
    connect(timeLimit_, &QTimer::timeout, this, [this, path] {
        abandon();
        finish(refused(QStringLiteral("%1 could not be opened within %2 seconds.")
                           .arg(QFileInfo(path).fileName()).arg(double(timeLimit_->interval()) / 1000)));
    });
    timeLimit_->start(timeLimit);
    // Measuring a MIDI song's level takes at most half the time there is.
    const QDeadlineTimer measuring(timeLimit / 2);
    std::thread([shared = shared_, path, measuring] {
        auto sound = std::make_shared<OpenedSound>(openSoundFile(path, measuring));
        const std::lock_guard lock(shared->mutex);
        if (!shared->waiting) return;
        // Queued: delivered only while the object lives, since it drops what was posted to it.
        SoundOpening* waiting = shared->waiting;
        QMetaObject::invokeMethod(waiting, [waiting, sound] { waiting->finish(std::move(*sound)); }, Qt::QueuedConnection);
    }).detach();
}

SoundOpening::~SoundOpening() {
    abandon();
}

void SoundOpening::abandon() {
    const std::lock_guard lock(shared_->mutex);
    shared_->waiting = nullptr;
}

void SoundOpening::finish(OpenedSound sound) {
    timeLimit_->stop();
    abandon();
    if (finished_) std::exchange(finished_, nullptr)(std::move(sound));
}

}  // namespace tresko
