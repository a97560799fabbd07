#include "platform/multimedia/media_device.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include "platform/multimedia/sound_recorder.h"
#include "platform/multimedia/wave_player.h"

namespace tresko {

MediaDevice::MediaDevice(QObject* parent) : QObject(parent) {
    player_ = new QMediaPlayer(this);
    output_ = new QAudioOutput(this);
    player_->setAudioOutput(output_);
    wave_ = new WavePlayer(this);
    recorder_ = new SoundRecorder(this);
    ticker_ = new QTimer(this);
    ticker_->setInterval(1000);
    connect(ticker_, &QTimer::timeout, this, &MediaDevice::statusUpdate);
    ticker_->start();
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia && player_->loops() == 1) emit done();
    });
    connect(player_, &QMediaPlayer::playbackStateChanged, this, &MediaDevice::modeChanged);
    connect(wave_, &WavePlayer::modeChanged, this, &MediaDevice::modeChanged);
    connect(wave_, &WavePlayer::done, this, &MediaDevice::done);
    connect(wave_, &WavePlayer::failed, this, &MediaDevice::failed);
    connect(recorder_, &SoundRecorder::failed, this, [this](const QString& reason) {
        openRecording();
        emit failed(reason);
    });
}

MediaDevice::~MediaDevice() {
    close();
}

bool MediaDevice::open(const QString& path) {
    close();
    const bool opened = openPlayer(path);
    emit modeChanged();
    return opened;
}

bool MediaDevice::openPlayer(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    if (auto sound = readWave(path)) {
        wave_->setSound(std::move(*sound));
        open_ = true;
        path_ = path;
        return true;
    }
    // MIDI, and wave files in other codings than PCM.
    player_->setSource(QUrl::fromLocalFile(path));
    // Wait for the backend to say whether it can play the file.
    QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired() && player_->mediaStatus() == QMediaPlayer::LoadingMedia)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QMediaPlayer::MediaStatus status = player_->mediaStatus();
    open_ = status != QMediaPlayer::InvalidMedia && status != QMediaPlayer::NoMedia && player_->error() == QMediaPlayer::NoError;
    if (!open_) {
        player_->setSource(QUrl());
        return false;
    }
    path_ = path;
    return true;
}

bool MediaDevice::isOpen() const {
    return open_ || holdsRecording();
}

bool MediaDevice::playsWave() const {
    return wave_->mode() != DeviceMode::NotOpen;
}

void MediaDevice::play() {
    if (!open_) return;
    if (playsWave()) wave_->play();
    else player_->play();
}

void MediaDevice::pause() {
    if (!open_) return;
    if (playsWave()) wave_->pause();
    else player_->pause();
}

void MediaDevice::stop() {
    if (recorder_->isRecording()) {
        recorder_->stop();
        openRecording();
        return;
    }
    if (!open_) return;
    if (playsWave()) wave_->stop();
    else player_->stop();
}

void MediaDevice::openRecording() {
    // The recording plays from what is held, never from the file it will replace.
    closePlayer();
    if (recorder_->length() > 0) {
        wave_->setSound(recorder_->sound());
        open_ = true;
    }
    emit modeChanged();
}

void MediaDevice::close() {
    const bool wasOpen = isOpen() || recorder_->isRecording();
    recorder_->clear();
    closePlayer();
    if (wasOpen) emit modeChanged();
}

void MediaDevice::closePlayer() {
    if (!open_) return;
    if (playsWave()) {
        wave_->clear();
    } else {
        player_->stop();
        player_->setSource(QUrl());
    }
    setLooping(false);
    open_ = false;
    path_.clear();
}

void MediaDevice::setLooping(bool looping) {
    player_->setLoops(looping ? QMediaPlayer::Infinite : 1);
    wave_->setLooping(looping);
}

bool MediaDevice::record(const WaveFormat& format, QString* error) {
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

qint64 MediaDevice::length() const {
    if (holdsRecording()) return recorder_->length();
    if (!open_) return 0;
    return playsWave() ? wave_->length() : player_->duration();
}

qint64 MediaDevice::position() const {
    if (recorder_->isRecording()) return recorder_->length();
    if (!open_) return 0;
    return playsWave() ? wave_->position() : player_->position();
}

void MediaDevice::setPosition(qint64 milliseconds) {
    if (!open_) return;
    if (playsWave()) wave_->setPosition(milliseconds);
    else player_->setPosition(milliseconds);
}

MediaDevice::Mode MediaDevice::mode() const {
    if (recorder_->isRecording()) return Mode::Recording;
    if (!open_) return holdsRecording() ? Mode::Stopped : Mode::NotOpen;
    if (playsWave()) return wave_->mode();
    switch (player_->playbackState()) {
    case QMediaPlayer::PlayingState: return Mode::Playing;
    case QMediaPlayer::PausedState: return Mode::Paused;
    default: return Mode::Stopped;
    }
}

}  // namespace tresko
