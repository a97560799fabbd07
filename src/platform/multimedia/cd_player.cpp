/*
 * Plays an audio CD by treating its audio tracks as one run of places, one per sector, laid end to
 * end. open() builds trackPlaces_ from the track lengths. While nothing plays, cursor_ holds the
 * place; while output runs, the place is outputStart_ plus the bytes heard so far. Each jump first
 * calls dropOutput(), which saves the heard place into cursor_, then sets cursor_ and, when the
 * player was playing, startPlaying() restarts the reader from there.
 */
#include "platform/multimedia/cd_player.h"

#include <QSignalBlocker>

#include <algorithm>

#include "platform/multimedia/cd_audio_reader.h"
#include "platform/multimedia/pcm_output.h"

namespace tresko {

namespace {

// Bytes of CD audio per second, used to turn the heard byte count into milliseconds in position().
constexpr qint64 kBytesPerSecond = qint64(kCdSectorBytes) * kCdSectorsPerSecond;
// Back goes to the start of the current track after this much of it, as CD players do.
constexpr int kRestartPlaces = 2 * kCdSectorsPerSecond;
constexpr WaveFormat kCdFormat{2, 44100, 16};

}  // namespace

CdPlayer::CdPlayer(QObject* parent) : PcmPlayer(parent) {}

CdPlayer::~CdPlayer() {
    // A device goes with its parent's children, when the parent that listens to it is no
    // longer whole: its closing tells no one.
    const QSignalBlocker quiet(this);
    // Runs with this object's signals blocked, so the mode change to NotOpen reaches no receiver
    // during destruction.
    close();
}

bool CdPlayer::open(const QString& drive, QString* error) {
    // Closing first means a failed open leaves the player closed, as open() promises.
    close();
    disc_ = CdDisc::open(drive, error);
    if (!disc_) return false;
    // Running sums of the track lengths: tracks of 100 and 50 sectors give {0, 100, 150}, so the
    // last entry is the total length.
    trackPlaces_ = {0};
    for (const CdTrack& track : disc_->tracks()) trackPlaces_.push_back(trackPlaces_.back() + track.sectors);
    // The reader is given *disc_, and close() resets it before the disc.
    reader_ = std::make_unique<CdAudioReader>(*disc_);
    cursor_ = 0;
    setMode(DeviceMode::Stopped);
    return true;
}

void CdPlayer::close() {
    // dropOutput() must run while trackPlaces_ is still filled, because it reads
    // trackPlaces_.back().
    dropOutput();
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
    // When resume() returns true, nothing more is done; otherwise playing starts only from Stopped
    // or Paused, so a second play() while playing does nothing.
    if (resume() || (mode() != DeviceMode::Stopped && mode() != DeviceMode::Paused)) return;
    startPlaying();
}

void CdPlayer::playTrack(int track) {
    if (track < 1 || track > trackCount()) return;
    // dropOutput() writes the heard place into cursor_, so the track start is set after it.
    dropOutput();
    cursor_ = trackPlaces_[track - 1];
    startPlaying();
}

void CdPlayer::stop() {
    if (!isOpen()) return;
    const int track = trackAt(place());
    dropOutput();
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
    // Back restarts the current track when more than kRestartPlaces of it lie behind the place;
    // otherwise it goes to the previous track, or stays at the first.
    moveTo(trackPlaces_[now - trackPlaces_[track] > kRestartPlaces ? track : std::max(track - 1, 0)]);
}

qint64 CdPlayer::length() const {
    // Multiplies before dividing so whole sectors are not lost to integer division.
    return isOpen() ? qint64(trackPlaces_.back()) * 1000 / kCdSectorsPerSecond : 0;
}

qint64 CdPlayer::position() const {
    return positionBytes() * 1000 / kBytesPerSecond;
}

qint64 CdPlayer::positionBytes() const {
    if (!hasOutput()) return qint64(cursor_) * kCdSectorBytes;
    return qint64(outputStart_) * kCdSectorBytes + heardFromOutput();
}

int CdPlayer::trackAt(int place) const {
    // Searches every entry but the end marker, so a place at or past the end, such as 150 in {0,
    // 100, 150}, still maps to the last track (1), and place 120 maps to 1 as well. It needs an
    // open player, with trackPlaces_ filled.
    const auto after = std::upper_bound(trackPlaces_.begin(), trackPlaces_.end() - 1, place);
    return std::max(int(after - trackPlaces_.begin()) - 1, 0);
}

void CdPlayer::startPlaying() {
    // The disc's audio tracks from the cursor on, as runs of sectors on the disc.
    std::vector<CdTrack> runs;
    for (int t = trackAt(cursor_); t < trackCount(); ++t) {
        CdTrack run = disc_->tracks()[t];
        // Only the track holding the cursor is cut: with {0, 100, 150} and cursor 120, track 1
        // starts 20 sectors in and keeps 30. Later tracks give a negative difference, clamped to
        // 0. A cursor at the very end leaves zero sectors, so no run is added.
        const int skip = std::max(cursor_ - trackPlaces_[t], 0);
        run.firstSector += skip;
        run.sectors -= skip;
        if (run.sectors > 0) runs.push_back(run);
    }
    reader_->start(std::move(runs));

    // positionBytes() adds the heard bytes to this starting place.
    outputStart_ = cursor_;
    CdAudioReader* reader = reader_.get();
    // The callbacks hold the raw reader; close() and dropOutput() release the output before the
    // reader is halted or reset.
    const PcmSource source{[reader](qint64 bytes) { return reader->take(bytes); }, [reader] { return reader->finished(); },
                           [reader] { return reader->error(); }};
    // At the end of the last track, the player stops back at place 0 and then reports done().
    startOutput(kCdFormat, source, QStringLiteral("the CD"), [this] {
        dropOutput();
        cursor_ = 0;
        setMode(DeviceMode::Stopped);
        emit done();
    });
}

void CdPlayer::dropOutput() {
    if (!hasOutput()) return;
    // Saves the heard place, no further than the end of the last track.
    cursor_ = std::min(place(), trackPlaces_.back());
    releaseOutput();
    reader_->halt();
}

void CdPlayer::moveTo(int place) {
    // Read before dropOutput(), so the decision uses the mode from before the output is dropped.
    const bool playing = mode() == DeviceMode::Playing;
    dropOutput();
    cursor_ = place;
    if (playing) startPlaying();
}

}  // namespace tresko
