/*
 * Records from the input device given by soundDevices() into samples_, which buffer_ wraps so that
 * whatever the source writes lands there. start() checks the device and the format, sets format_
 * and opens a source that writes into buffer_. stop() ends the source and trims samples_ to whole
 * frames of format_. length() and save() read samples_ in format_, and a broken source stops the
 * recording and emits failed().
 */
#include "platform/multimedia/sound_recorder.h"

#include "platform/multimedia/pcm_format.h"
#include "platform/multimedia/sound_devices.h"
#include "platform/multimedia/sound_module.h"

namespace tresko {

namespace {

// Sets *error only when a place for it was given, and returns false so that callers can return its
// result directly.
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
    // The last recording goes even if the start below fails.
    clear();
    QString reason;
    const SoundDevices* devices = soundDevices(&reason);
    if (!devices) return fail(error, QStringLiteral("Sounds cannot be recorded: %1.").arg(reason));
    const std::unique_ptr<SoundInput> device = devices->input(&reason);
    if (!device) return fail(error, reason);
    if (!device->supports(format))
        return fail(error, QStringLiteral("%1 cannot record at %2.").arg(device->description(), describe(format)));
    // Set only once the device accepts the format, so that stop() trims by the frame size the
    // samples were recorded in.
    format_ = format;
    buffer_.open(QIODevice::WriteOnly);
    source_ = device->openSource(format);
    // The source is captured, so a call that comes after source_ was reset or replaced by a later
    // start() does nothing.
    source_->onBroken(this, [this, source = source_.get(), name = device->description()] {
        if (source_.get() != source) return;
        stop();
        emit failed(QStringLiteral("Recording from %1 stopped by itself.").arg(name));
    });
    if (!source_->start(&buffer_)) {
        // stop() inside clear() resets source_ and closes buffer_.
        clear();
        return fail(error, QStringLiteral("Recording from %1 could not start.").arg(device->description()));
    }
    return true;
}

void SoundRecorder::stop() {
    if (!source_) return;
    source_->stop();
    source_.reset();
    // For example, 16-bit stereo has 4-byte frames, so 1023 bytes held are cut to 1020.
    buffer_.close();
    // Only whole frames are sound.
    samples_.truncate(samples_.size() - samples_.size() % format_.bytesPerFrame());
}

void SoundRecorder::clear() {
    stop();
    samples_.clear();
}

qint64 SoundRecorder::length() const {
    // For example, 22050 bytes of 8-bit mono at 11025 Hz give 2000 ms.
    return format_.milliseconds(samples_.size());
}

bool SoundRecorder::save(const QString& path, QString* error) const {
    return writeWave(path, sound(), error);
}

}  // namespace tresko
