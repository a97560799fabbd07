// Plays a PCM wave sound held in memory through the sound server: play, pause, stop, a
// place to play from, looping, and the position heard. Wave sounds play here rather than
// through the media player, whose GStreamer backend (Qt 6.4) can lock up when a new sound
// is set while the last one is still being prepared.
#pragma once

#include "platform/multimedia/pcm_player.h"
#include "platform/multimedia/wave_file.h"

namespace tresko {

class WavePlayer : public PcmPlayer {
    Q_OBJECT

public:
    explicit WavePlayer(QObject* parent = nullptr);
    ~WavePlayer() override;

    // Holds the sound, stopped at its start.
    void setSound(WaveSound sound);
    // Lets the sound go; the mode is NotOpen.
    void clear();
    void play();
    // Stops and goes back to the start.
    void stop();
    // Plays the sound again and again until it is stopped or cleared; done() never comes.
    void setLooping(bool looping) { looping_ = looping; }

    qint64 length() const;    // milliseconds
    qint64 position() const;  // milliseconds heard from the start
    void setPosition(qint64 milliseconds);

private:
    qint64 positionBytes() const;
    void startPlaying();
    void dropOutput() override;

    WaveSound sound_;
    bool looping_ = false;
    qint64 cursor_ = 0;       // the byte to play from when nothing plays
    qint64 outputStart_ = 0;  // the byte the output started at
    qint64 taken_ = 0;        // the next byte the output takes
};

}  // namespace tresko
