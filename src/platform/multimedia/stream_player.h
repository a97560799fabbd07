// Plays a sound stream through the sound server: play, pause, stop, a place to play from,
// looping, and the position heard. Wave files, MIDI songs and recordings all play here,
// rather than through Qt's media player, whose GStreamer backend (Qt 6.4) can lock up when a
// new sound is set while the last one is still being prepared, and parses MIDI files on the
// GUI thread.
#pragma once

#include <memory>

#include "platform/multimedia/pcm_player.h"
#include "platform/multimedia/sound_stream.h"

namespace tresko {

class StreamPlayer : public PcmPlayer {
    Q_OBJECT

public:
    explicit StreamPlayer(QObject* parent = nullptr);
    ~StreamPlayer() override;

    // Holds the sound, stopped at its start.
    void setSound(std::unique_ptr<SoundStream> sound);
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
    qint64 size() const { return sound_ ? sound_->size() : 0; }
    qint64 positionBytes() const;
    void startPlaying();
    void dropOutput() override;

    std::unique_ptr<SoundStream> sound_;
    bool looping_ = false;
    qint64 cursor_ = 0;       // the byte to play from when nothing plays
    qint64 outputStart_ = 0;  // the byte the output started at
    qint64 taken_ = 0;        // the next byte the output takes
};

}  // namespace tresko
