#include "platform/multimedia/cd_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>

#include "platform/multimedia/cd_audio_reader.h"

namespace tresko {

namespace {

constexpr qint64 kBytesPerSecond = qint64(kCdSectorBytes) * kCdSectorsPerSecond;
// Back goes to the start of the current track after this much of it, as CD players do.
constexpr int kRestartPlaces = 2 * kCdSectorsPerSecond;

QAudioFormat cdFormat() {
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

}  // namespace

CdPlayer::CdPlayer(QObject* parent) : QObject(parent), feeder_(new QTimer(this)) {
    // Topped up often, the sink plays on through a busy moment of the GUI thread.
    feeder_->setInterval(20);
    connect(feeder_, &QTimer::timeout, this, &CdPlayer::feed);
}

CdPlayer::~CdPlayer() {
    close();
}

bool CdPlayer::open(const QString& drive, QString* error) {
    close();
    disc_ = CdDisc::open(drive, error);
    if (!disc_) return false;
    trackPlaces_ = {0};
    for (const CdTrack& track : disc_->tracks()) trackPlaces_.push_back(trackPlaces_.back() + track.sectors);
    reader_ = std::make_unique<CdAudioReader>(*disc_);
    cursor_ = 0;
    setMode(DeviceMode::Stopped);
    return true;
}

void CdPlayer::close() {
    dropSink();
    reader_.reset();
    disc_.reset();
    trackPlaces_.clear();
    cursor_ = 0;
    setMode(DeviceMode::NotOpen);
}

int CdPlayer::trackCount() const {
    return isOpen() ? int(disc_->tracks().size()) : 0;
}

int CdPlayer::currentTrack() const {
    return isOpen() ? trackAt(place()) + 1 : 0;
}

void CdPlayer::play() {
    if (mode_ == DeviceMode::Paused && sink_) {
        sink_->resume();
        feeder_->start();
        setMode(DeviceMode::Playing);
    } else if (mode_ == DeviceMode::Stopped || mode_ == DeviceMode::Paused) {
        startPlaying();
    }
}

void CdPlayer::playTrack(int track) {
    if (track < 1 || track > trackCount()) return;
    dropSink();
    cursor_ = trackPlaces_[track - 1];
    startPlaying();
}

void CdPlayer::pause() {
    if (mode_ != DeviceMode::Playing) return;
    sink_->suspend();
    feeder_->stop();
    setMode(DeviceMode::Paused);
}

void CdPlayer::stop() {
    if (!isOpen()) return;
    const int track = trackAt(place());
    dropSink();
    cursor_ = trackPlaces_[track];
    setMode(DeviceMode::Stopped);
}

void CdPlayer::next() {
    if (!isOpen()) return;
    const int track = trackAt(place());
    if (track + 1 < trackCount()) moveTo(trackPlaces_[track + 1]);
}

void CdPlayer::previous() {
    if (!isOpen()) return;
    const int now = place();
    const int track = trackAt(now);
    moveTo(trackPlaces_[now - trackPlaces_[track] > kRestartPlaces ? track : std::max(track - 1, 0)]);
}

qint64 CdPlayer::length() const {
    return isOpen() ? qint64(trackPlaces_.back()) * 1000 / kCdSectorsPerSecond : 0;
}

qint64 CdPlayer::position() const {
    return positionBytes() * 1000 / kBytesPerSecond;
}

qint64 CdPlayer::positionBytes() const {
    if (!sink_) return qint64(cursor_) * kCdSectorBytes;
    return qint64(sinkStart_) * kCdSectorBytes + std::max(heard_, sinkHeard());
}

qint64 CdPlayer::sinkHeard() const {
    // The sink's clock runs with what the sound server has played, which lags what it
    // was given; it never counts more than that. It reads 0 once the server is gone.
    const qint64 heard = std::min(sink_->processedUSecs() * kBytesPerSecond / 1000000, written_);
    return heard - heard % 4;
}

int CdPlayer::trackAt(int place) const {
    const auto after = std::upper_bound(trackPlaces_.begin(), trackPlaces_.end() - 1, place);
    return std::max(int(after - trackPlaces_.begin()) - 1, 0);
}

void CdPlayer::startPlaying() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return stopWith(QStringLiteral("No sound output device was found."));
    const QAudioFormat format = cdFormat();
    if (!device.isFormatSupported(format))
        return stopWith(QStringLiteral("%1 cannot play the 44,100 Hz, 16 bit, stereo sound of a CD.").arg(device.description()));

    // The disc's audio tracks from the cursor on, as runs of sectors on the disc.
    std::vector<CdTrack> runs;
    for (int t = trackAt(cursor_); t < trackCount(); ++t) {
        CdTrack run = disc_->tracks()[t];
        const int skip = std::max(cursor_ - trackPlaces_[t], 0);
        run.firstSector += skip;
        run.sectors -= skip;
        if (run.sectors > 0) runs.push_back(run);
    }
    reader_->start(std::move(runs));

    sinkStart_ = cursor_;
    written_ = 0;
    heard_ = 0;
    sink_ = new QAudioSink(device, format, this);
    // The sound server holds up to about half of this; the position is what it has played,
    // so a long buffer costs no accuracy.
    sink_->setBufferSize(kBytesPerSecond);
    // Queued, so that dropping the sink never happens inside its own signal.
    connect(
        sink_, &QAudioSink::stateChanged, this,
        [this, sink = sink_, name = device.description()] {
            if (sink_ != sink || sink_->state() != QAudio::StoppedState || sink_->error() == QAudio::NoError) return;
            stopWith(QStringLiteral("Playing the CD through %1 stopped by itself.").arg(name));
        },
        Qt::QueuedConnection);
    output_ = sink_->start();
    if (!output_ || sink_->error() != QAudio::NoError)
        return stopWith(QStringLiteral("Playing the CD through %1 could not start.").arg(device.description()));
    feeder_->start();
    setMode(DeviceMode::Playing);
    feed();
}

// Keeps the place heard so far as the cursor.
void CdPlayer::dropSink() {
    if (!sink_) return;
    cursor_ = std::min(place(), trackPlaces_.back());
    feeder_->stop();
    sink_->stop();
    delete sink_;
    sink_ = nullptr;
    output_ = nullptr;
    pending_.clear();
    reader_->halt();
}

void CdPlayer::moveTo(int place) {
    const bool playing = mode_ == DeviceMode::Playing;
    dropSink();
    cursor_ = place;
    if (playing) startPlaying();
}

void CdPlayer::feed() {
    heard_ = std::max(heard_, sinkHeard());
    const QString error = reader_->error();
    if (!error.isEmpty()) return stopWith(error);
    if (pending_.isEmpty()) pending_ = reader_->take(sink_->bytesFree());
    if (!pending_.isEmpty()) {
        const qint64 accepted = output_->write(pending_);
        if (accepted > 0) {
            written_ += accepted;
            pending_.remove(0, accepted);
        }
    }
    // The sink idles once the sound server has played everything it was given.
    if (pending_.isEmpty() && reader_->finished() && sink_->state() == QAudio::IdleState) {
        dropSink();
        cursor_ = 0;
        setMode(DeviceMode::Stopped);
        emit done();
    }
}

void CdPlayer::stopWith(const QString& reason) {
    dropSink();
    setMode(DeviceMode::Stopped);
    emit failed(reason);
}

void CdPlayer::setMode(DeviceMode mode) {
    if (mode_ == mode) return;
    mode_ = mode;
    emit modeChanged();
}

}  // namespace tresko
