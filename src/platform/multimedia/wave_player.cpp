/*
 * Plays a WaveSound held in memory through PcmPlayer's output, in the same way as StreamPlayer
 * does with a stream. startPlaying() gives startOutput() a take function that slices
 * sound_.samples from taken_, and a finished check, but no error function. cursor_ holds the place
 * while no output exists. positionBytes() adds what the output reports heard to outputStart_.
 * dropOutput() copies the heard place back into cursor_ before releasing the output. length(),
 * position() and setPosition() treat NotOpen as having no sound.
 */
#include "platform/multimedia/wave_player.h"

#include <algorithm>

#include "platform/multimedia/pcm_format.h"

namespace tresko {

WavePlayer::WavePlayer(QObject* parent) : PcmPlayer(parent) {}

WavePlayer::~WavePlayer() {
    dropOutput();
}

void WavePlayer::setSound(WaveSound sound) {
    dropOutput();
    sound_ = std::move(sound);
    cursor_ = 0;
    // Stopped even for an empty sound, unlike StreamPlayer with a null stream.
    setMode(DeviceMode::Stopped);
}

void WavePlayer::clear() {
    dropOutput();
    // Back to a default WaveSound, which is 8-bit mono at 11025 Hz with no samples.
    sound_ = {};
    cursor_ = 0;
    setMode(DeviceMode::NotOpen);
}

void WavePlayer::play() {
    // When resume() returns true nothing more is done; otherwise only Stopped or Paused start a
    // new output.
    if (resume() || (mode() != DeviceMode::Stopped && mode() != DeviceMode::Paused)) return;
    // A place at or past the end starts again from the first byte.
    if (cursor_ >= sound_.samples.size()) cursor_ = 0;
    startPlaying();
}

void WavePlayer::stop() {
    if (mode() == DeviceMode::NotOpen) return;
    dropOutput();
    cursor_ = 0;
    setMode(DeviceMode::Stopped);
}

qint64 WavePlayer::length() const {
    return mode() == DeviceMode::NotOpen ? 0 : sound_.format.milliseconds(sound_.samples.size());
}

qint64 WavePlayer::position() const {
    return mode() == DeviceMode::NotOpen ? 0 : sound_.format.milliseconds(positionBytes());
}

void WavePlayer::setPosition(qint64 milliseconds) {
    if (mode() == DeviceMode::NotOpen) return;
    const int frame = sound_.format.bytesPerFrame();
    const qint64 bytes = std::clamp(milliseconds, qint64(0), length()) * bytesPerSecond(sound_.format) / 1000;
    // Noted before the output is dropped, so that only a playing sound goes on from the new place.
    const bool playing = mode() == DeviceMode::Playing;
    dropOutput();
    // Rounded down to a frame start and capped at the samples held. For example, 8-bit mono frames
    // are 1 byte and are never rounded, while 1001 bytes of 16-bit stereo become 1000.
    cursor_ = std::min(bytes - bytes % frame, qint64(sound_.samples.size()));
    if (playing) startPlaying();
}

qint64 WavePlayer::positionBytes() const {
    if (!hasOutput()) return cursor_;
    return std::min(outputStart_ + heardFromOutput(), qint64(sound_.samples.size()));
}

void WavePlayer::startPlaying() {
    outputStart_ = cursor_;
    taken_ = cursor_;
    const auto take = [this](qint64 bytes) {
        // mid() returns fewer bytes near the end and none past it, so taken_ grows only by what
        // was handed over.
        const QByteArray chunk = sound_.samples.mid(taken_, bytes);
        taken_ += chunk.size();
        return chunk;
    };
    const auto finished = [this] { return taken_ >= sound_.samples.size(); };
    // At the end the place goes back to 0; looping starts over, and otherwise the player is
    // Stopped and done() is emitted.
    startOutput(sound_.format, {take, finished, {}}, QStringLiteral("the sound"), [this] {
        dropOutput();
        cursor_ = 0;
        if (looping_) return startPlaying();
        setMode(DeviceMode::Stopped);
        emit done();
    });
}

void WavePlayer::dropOutput() {
    if (!hasOutput()) return;
    // Keeps the place heard, so that a later play() or setPosition() starts from there.
    cursor_ = positionBytes();
    releaseOutput();
}

}  // namespace tresko
