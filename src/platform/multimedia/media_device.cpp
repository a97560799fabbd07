#include "platform/multimedia/media_device.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace tresko {

MediaDevice::MediaDevice(QObject* parent) : QObject(parent) {
    player_ = new QMediaPlayer(this);
    output_ = new QAudioOutput(this);
    player_->setAudioOutput(output_);
    ticker_ = new QTimer(this);
    ticker_->setInterval(1000);
    connect(ticker_, &QTimer::timeout, this, &MediaDevice::statusUpdate);
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia && player_->loops() == 1) {
            ticker_->stop();
            emit done();
        }
    });
    connect(player_, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        if (state == QMediaPlayer::PlayingState) ticker_->start();
        else ticker_->stop();
    });
}

MediaDevice::~MediaDevice() {
    close();
}

bool MediaDevice::open(const QString& path) {
    close();
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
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

void MediaDevice::play() {
    if (open_) player_->play();
}

void MediaDevice::pause() {
    if (open_) player_->pause();
}

void MediaDevice::stop() {
    if (open_) player_->stop();
}

void MediaDevice::close() {
    if (!open_) return;
    player_->stop();
    player_->setSource(QUrl());
    player_->setLoops(1);
    open_ = false;
    path_.clear();
}

void MediaDevice::setLooping(bool looping) {
    player_->setLoops(looping ? QMediaPlayer::Infinite : 1);
}

qint64 MediaDevice::length() const {
    return open_ ? player_->duration() : 0;
}

qint64 MediaDevice::position() const {
    return open_ ? player_->position() : 0;
}

void MediaDevice::setPosition(qint64 milliseconds) {
    if (open_) player_->setPosition(milliseconds);
}

MediaDevice::Mode MediaDevice::mode() const {
    if (!open_) return Mode::NotOpen;
    switch (player_->playbackState()) {
    case QMediaPlayer::PlayingState: return Mode::Playing;
    case QMediaPlayer::PausedState: return Mode::Paused;
    default: return Mode::Stopped;
    }
}

}  // namespace tresko
