/*
 * Plays a SoundStream through PcmPlayer's output. startPlaying() seeks the stream to cursor_ and
 * gives startOutput() a take, a finished and an error function, so pieces are pulled as the output
 * needs them. While an output exists, the place heard is outputStart_ plus what the output reports
 * heard. With no output, the place is cursor_. dropOutput() copies the heard place into cursor_
 * before releasing the output, and each change of sound, place or mode goes through it.
 */
#include "platform/multimedia/stream_player.h"

#include <algorithm>

#include "platform/multimedia/pcm_format.h"

namespace tresko {

StreamPlayer::StreamPlayer(QObject* parent) : PcmPlayer(parent) {}

StreamPlayer::~StreamPlayer() {
    dropOutput();
}

void StreamPlayer::setSound(std::unique_ptr<SoundStream> sound) {
    dropOutput();
    sound_ = std::move(sound);
    cursor_ = 0;
    // A null stream leaves the player NotOpen, and size() and length() give 0.
    setMode(sound_ ? DeviceMode::Stopped : DeviceMode::NotOpen);
}

void StreamPlayer::clear() {
    setSound(nullptr);
}

void StreamPlayer::play() {
    // When resume() returns true nothing more is done; otherwise only Stopped or Paused start a
    // new output.
    if (resume() || (mode() != DeviceMode::Stopped && mode() != DeviceMode::Paused)) return;
    // A place at or past the end starts again from the first byte.
    if (cursor_ >= size()) cursor_ = 0;
    startPlaying();
}

void StreamPlayer::stop() {
    if (mode() == DeviceMode::NotOpen) return;
    dropOutput();
    cursor_ = 0;
    setMode(DeviceMode::Stopped);
}

qint64 StreamPlayer::length() const {
    return sound_ ? sound_->milliseconds() : 0;
}

qint64 StreamPlayer::position() const {
    return sound_ ? sound_->format().milliseconds(positionBytes()) : 0;
}

void StreamPlayer::setPosition(qint64 milliseconds) {
    if (!sound_) return;
    const WaveFormat format = sound_->format();
    const qint64 bytes = std::clamp(milliseconds, qint64(0), length()) * bytesPerSecond(format) / 1000;
    // Noted before the output is dropped, so that a playing sound goes on from the new place and a
    // paused or stopped one just waits there.
    const bool playing = mode() == DeviceMode::Playing;
    dropOutput();
    // Rounded down to the start of a frame, as seek() requires, then capped at the stream's size.
    // For example, 1001 bytes with 4-byte frames become 1000.
    cursor_ = std::min(bytes - bytes % format.bytesPerFrame(), size());
    if (playing) startPlaying();
}

qint64 StreamPlayer::positionBytes() const {
    if (!hasOutput()) return cursor_;
    // Capped because the output may report more heard than the stream holds.
    return std::min(outputStart_ + heardFromOutput(), size());
}

void StreamPlayer::startPlaying() {
    outputStart_ = cursor_;
    // Counts the bytes pulled so far, which finished() compares with size().
    taken_ = cursor_;
    sound_->seek(cursor_);
    const auto take = [this](qint64 bytes) {
        const QByteArray piece = sound_->read(bytes);
        taken_ += piece.size();
        return piece;
    };
    // A stream that fails part way has given all it will.
    const auto finished = [this] { return taken_ >= size() || !sound_->error().isEmpty(); };
    const auto error = [this] { return sound_->error(); };
    // At the end the place goes back to 0; looping starts over from there, and otherwise the
    // player is Stopped and done() is emitted.
    startOutput(sound_->format(), {take, finished, error}, QStringLiteral("the sound"), [this] {
        dropOutput();
        cursor_ = 0;
        if (looping_) return startPlaying();
        setMode(DeviceMode::Stopped);
        emit done();
    });
}

void StreamPlayer::dropOutput() {
    if (!hasOutput()) return;
    // Keeps the place heard, so that a later play() or setPosition() starts from where the sound
    // was.
    cursor_ = positionBytes();
    releaseOutput();
}

}  // namespace tresko
