/*
 * Combines a StreamPlayer, a SoundRecorder and a background SoundOpening behind one device. While
 * opening_ is set, play, pause, stop and position only update openingMode_ and openingPosition_,
 * and finishOpening() applies them to the player. After that, commands go straight to the player.
 * record() drops the player and starts the recorder; a stop or a recorder failure then calls
 * openRecording() to load what was recorded into the player. mode() checks the recorder first,
 * then the opening, then the player.
 */
#include "platform/multimedia/media_device.h"

#include <QSignalBlocker>
#include <QTimer>

#include "platform/multimedia/sound_opening.h"
#include "platform/multimedia/sound_recorder.h"
#include "platform/multimedia/stream_player.h"

namespace tresko {

MediaDevice::MediaDevice(QObject* parent) : QObject(parent) {
    player_ = new StreamPlayer(this);
    recorder_ = new SoundRecorder(this);
    ticker_ = new QTimer(this);
    ticker_->setInterval(1000);
    connect(ticker_, &QTimer::timeout, this, &MediaDevice::statusUpdate);
    // Started here and never stopped, so statusUpdate comes every second in every mode.
    ticker_->start();
    connect(player_, &StreamPlayer::modeChanged, this, &MediaDevice::modeChanged);
    connect(player_, &StreamPlayer::done, this, &MediaDevice::done);
    connect(player_, &StreamPlayer::failed, this, &MediaDevice::failed);
    // A failed recording keeps what was heard: the player is opened on it before the reason is
    // passed on.
    connect(recorder_, &SoundRecorder::failed, this, [this](const QString& reason) {
        openRecording();
        emit failed(reason);
    });
}

MediaDevice::~MediaDevice() {
    // A device goes with its parent's children, when the parent that listens to it is no
    // longer whole: its closing tells no one.
    const QSignalBlocker quiet(this);
    // Signals are blocked for the close, so the final modeChanged reaches no one.
    close();
}

bool MediaDevice::open(const QString& path) {
    // Any earlier sound or recording is dropped first, so an empty path leaves the device closed.
    close();
    if (path.isEmpty()) return false;
    path_ = path;
    openingMode_ = Mode::Stopped;
    openingPosition_ = 0;
    // The callback comes back through finishOpening(), which replaces opening_; the opening is
    // parented to this device.
    opening_ = new SoundOpening(path, openingTimeLimit_, [this](OpenedSound sound) { finishOpening(std::move(sound)); }, this);
    emit modeChanged();
    return true;
}

void MediaDevice::finishOpening(OpenedSound sound) {
    // This is reached from the opening's own callback, so the object is deleted later, not in the
    // middle of its call.
    opening_->deleteLater();
    opening_ = nullptr;
    // Without a stream, the path is cleared so isOpen() turns false before refused() is emitted.
    if (!sound.stream) {
        path_.clear();
        emit modeChanged();
        emit refused(sound.error);
        return;
    }
    // The player's own signals say the mode from here on.
    player_->setSound(std::move(sound.stream));
    // The position is set before play(), so a play requested during opening starts from the
    // position that was asked for.
    player_->setPosition(openingPosition_);
    if (openingMode_ == Mode::Playing) player_->play();
    emit opened();
}

bool MediaDevice::isOpen() const {
    return isOpening() || player_->mode() != Mode::NotOpen || holdsRecording();
}

void MediaDevice::play() {
    if (isOpening()) {
        openingMode_ = Mode::Playing;
        emit modeChanged();
    } else {
        player_->play();
    }
}

void MediaDevice::pause() {
    // While opening, a pause can only cancel a pending play; a stopped request stays as it is.
    if (!isOpening()) return player_->pause();
    if (openingMode_ != Mode::Playing) return;
    openingMode_ = Mode::Stopped;
    emit modeChanged();
}

void MediaDevice::stop() {
    if (recorder_->isRecording()) {
        recorder_->stop();
        openRecording();
        return;
    }
    if (!isOpening()) return player_->stop();
    openingPosition_ = 0;
    // modeChanged is emitted only when a pending play was actually cancelled.
    if (std::exchange(openingMode_, Mode::Stopped) != Mode::Stopped) emit modeChanged();
}

void MediaDevice::openRecording() {
    // The recording plays from what is held, never from the file it will replace.
    closePlayer();
    // An empty recording leaves the player without a sound, and mode() still reports it through
    // holdsRecording().
    if (recorder_->length() > 0) player_->setSound(std::make_unique<HeldSoundStream>(recorder_->sound()));
    emit modeChanged();
}

void MediaDevice::close() {
    // Checked before anything is cleared, so modeChanged comes only when something was actually
    // closed.
    const bool wasOpen = isOpen() || recorder_->isRecording();
    recorder_->clear();
    closePlayer();
    if (wasOpen) emit modeChanged();
}

void MediaDevice::closePlayer() {
    delete opening_;
    opening_ = nullptr;
    player_->clear();
    // Every close or new sound turns looping off, so it never carries over to the next sound.
    setLooping(false);
    path_.clear();
}

void MediaDevice::setLooping(bool looping) {
    player_->setLooping(looping);
}

bool MediaDevice::record(const WaveFormat& format, QString* error) {
    // Only the player side is dropped here; the recorder itself is handed the start.
    closePlayer();
    const bool started = recorder_->start(format, error);
    emit modeChanged();
    return started;
}

bool MediaDevice::holdsRecording() const {
    return recorder_->isRecording() || recorder_->length() > 0;
}

bool MediaDevice::saveRecording(const QString& path, QString* error) const {
    if (!holdsRecording()) {
        if (error) *error = QStringLiteral("Nothing was recorded.");
        return false;
    }
    return recorder_->save(path, error);
}

std::optional<qint64> MediaDevice::length() const {
    // While recording, length and position both report the length recorded so far.
    if (recorder_->isRecording()) return recorder_->length();
    if (isOpening()) return std::nullopt;
    return player_->length();
}

qint64 MediaDevice::position() const {
    if (recorder_->isRecording()) return recorder_->length();
    return isOpening() ? openingPosition_ : player_->position();
}

void MediaDevice::setPosition(qint64 milliseconds) {
    // The requested position is kept, clamped at 0, until finishOpening() applies it.
    if (isOpening()) openingPosition_ = std::max(milliseconds, qint64(0));
    else player_->setPosition(milliseconds);
}

MediaDevice::Mode MediaDevice::mode() const {
    if (recorder_->isRecording()) return Mode::Recording;
    if (isOpening()) return openingMode_;
    // A held recording reports Stopped even when the player has no sound, for example when the
    // recording was empty.
    if (player_->mode() == Mode::NotOpen && holdsRecording()) return Mode::Stopped;
    return player_->mode();
}

}  // namespace tresko
