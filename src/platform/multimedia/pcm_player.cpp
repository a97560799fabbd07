/*
 * Drives one PcmOutput at a time. startOutput makes it, sends its drained signal to the caller's
 * end action and its failed signal to stopWith. pause and resume reach it only in the matching
 * mode, and releaseOutput stops it and deletes it later. Modes change only through setMode.
 */
#include "platform/multimedia/pcm_player.h"

namespace tresko {

void PcmPlayer::pause() {
    if (mode_ != DeviceMode::Playing || !output_) return;
    output_->suspend();
    setMode(DeviceMode::Paused);
}

bool PcmPlayer::resume() {
    if (mode_ != DeviceMode::Paused || !output_) return false;
    output_->resume();
    setMode(DeviceMode::Playing);
    return true;
}

void PcmPlayer::startOutput(const WaveFormat& format, PcmSource source, const QString& what, std::function<void()> atEnd) {
    output_ = new PcmOutput(format, std::move(source), what, this);
    connect(output_, &PcmOutput::drained, this, std::move(atEnd));
    connect(output_, &PcmOutput::failed, this, &PcmPlayer::stopWith);
    QString error;
    // On failure stopWith has the subclass drop the output and signals failed, so Playing is never
    // set.
    if (!output_->start(&error)) return stopWith(error);
    setMode(DeviceMode::Playing);
}

qint64 PcmPlayer::heardFromOutput() const {
    return output_ ? output_->heard() : 0;
}

void PcmPlayer::releaseOutput() {
    if (!output_) return;
    output_->stop();
    // Later, as this may run inside the output's own signal.
    output_->deleteLater();
    output_ = nullptr;
}

void PcmPlayer::stopWith(const QString& reason) {
    dropOutput();
    setMode(DeviceMode::Stopped);
    emit failed(reason);
}

void PcmPlayer::setMode(DeviceMode mode) {
    // Repeated modes emit nothing, so listeners hear only real changes.
    if (mode_ == mode) return;
    mode_ = mode;
    emit modeChanged();
}

}  // namespace tresko
