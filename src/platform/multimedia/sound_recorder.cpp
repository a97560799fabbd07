#include "platform/multimedia/sound_recorder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

#include "platform/multimedia/pcm_format.h"

namespace tresko {

namespace {

bool fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}

}  // namespace

SoundRecorder::SoundRecorder(QObject* parent) : QObject(parent), buffer_(&samples_) {}

SoundRecorder::~SoundRecorder() {
    stop();
}

bool SoundRecorder::start(const WaveFormat& format, QString* error) {
    clear();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) return fail(error, QStringLiteral("No sound input device was found."));
    const QAudioFormat audio = audioFormatOf(format);
    if (!device.isFormatSupported(audio))
        return fail(error, QStringLiteral("%1 cannot record at %2.").arg(device.description(), describe(format)));
    format_ = format;
    buffer_.open(QIODevice::WriteOnly);
    source_ = new QAudioSource(device, audio, this);
    // Queued, so that stop() does not delete the source inside its own signal.
    connect(
        source_, &QAudioSource::stateChanged, this,
        [this, source = source_, name = device.description()] {
            if (source_ != source || source_->state() != QAudio::StoppedState || source_->error() == QAudio::NoError) return;
            stop();
            emit failed(QStringLiteral("Recording from %1 stopped by itself.").arg(name));
        },
        Qt::QueuedConnection);
    source_->start(&buffer_);
    if (source_->error() != QAudio::NoError) {
        clear();
        return fail(error, QStringLiteral("Recording from %1 could not start.").arg(device.description()));
    }
    return true;
}

void SoundRecorder::stop() {
    if (!source_) return;
    source_->stop();
    delete source_;
    source_ = nullptr;
    buffer_.close();
    // Only whole frames are sound.
    samples_.truncate(samples_.size() - samples_.size() % format_.bytesPerFrame());
}

void SoundRecorder::clear() {
    stop();
    samples_.clear();
}

qint64 SoundRecorder::length() const {
    return format_.milliseconds(samples_.size());
}

bool SoundRecorder::save(const QString& path, QString* error) const {
    return writeWave(path, sound(), error);
}

}  // namespace tresko
