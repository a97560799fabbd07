// Plays an audio CD, in a drive or as a CD image, through the default sound output, with
// the buttons of a CD player: play, pause, stop, next and previous track. The disc is read
// ahead in a thread of its own; positions count what has been heard.
// Commands on a player that is not open do nothing.
#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "platform/multimedia/cd_disc.h"
#include "platform/multimedia/pcm_player.h"

namespace tresko {

class CdAudioReader;

class CdPlayer : public PcmPlayer {
    Q_OBJECT

public:
    explicit CdPlayer(QObject* parent = nullptr);
    ~CdPlayer() override;

    // Opens the disc in `drive` (a device path or a .cue image; empty for the machine's
    // first CD drive), stopped at the start of its first track. False, closed and with the
    // reason in *error when there is no drive, no audio CD or the disc cannot be read.
    bool open(const QString& drive, QString* error = nullptr);
    void close();
    bool isOpen() const { return disc_ != nullptr; }

    // The disc's audio tracks, counted from 1; 0 when closed.
    int trackCount() const;
    int currentTrack() const;

    // Plays from the current position; failed() says why when there is no sound output.
    void play();
    void playTrack(int track);
    // Stops and goes back to the start of the current track.
    void stop();
    // Steps a track on or back, playing on when playing. Back goes to the start of the
    // current track instead when more than two seconds of it were heard.
    void next();
    void previous();

    // Milliseconds of all the audio tracks.
    qint64 length() const;
    // Milliseconds from the start of the first audio track to what is heard now.
    qint64 position() const;
    // done() comes at the end of the last track, the player stopped back at track 1.

private:
    // A place is a sector of the disc's audio tracks laid end to end, counted from 0.
    qint64 positionBytes() const;
    int place() const { return int(positionBytes() / kCdSectorBytes); }
    int trackAt(int place) const;  // from 0
    void startPlaying();
    void dropOutput() override;
    void moveTo(int place);

    std::unique_ptr<CdDisc> disc_;
    std::unique_ptr<CdAudioReader> reader_;
    std::vector<int> trackPlaces_;  // where each track starts, then where the last one ends
    int cursor_ = 0;       // the place when nothing plays
    int outputStart_ = 0;  // the place the output started at
};

}  // namespace tresko
