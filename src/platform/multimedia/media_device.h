// A sound player and recorder for the windows: opens a wave or MIDI file (or whatever the
// sound backend can play), plays, pauses, stops and closes it, records from the sound input
// and holds the recording until it is saved, reports its length, position and mode, signals
// the end of the sound and ticks once a second for as long as it exists.
// Commands on a device that could not open do nothing. PCM wave files play through a
// player of our own; MIDI and other sounds through Qt's media player.
#pragma once

#include <QObject>
#include <QString>

#include "platform/multimedia/device_mode.h"
#include "platform/multimedia/wave_file.h"

class QAudioOutput;
class QMediaPlayer;
class QTimer;

namespace tresko {

class SoundRecorder;
class WavePlayer;

class MediaDevice : public QObject {
    Q_OBJECT

public:
    using Mode = DeviceMode;

    explicit MediaDevice(QObject* parent = nullptr);
    ~MediaDevice() override;

    // Opens a sound file; false when there is none or the backend cannot read it.
    bool open(const QString& path);
    // Open on a file, or holding a recording.
    bool isOpen() const;
    QString fileName() const { return path_; }
    void play();
    void pause();
    void stop();
    void close();
    // Plays the sound again and again until it is stopped or closed.
    void setLooping(bool looping);

    // Drops what the device held and records from the sound input in this format; false,
    // with the reason, when nothing can record. Stop ends the recording, which can then be
    // played and saved.
    bool record(const WaveFormat& format, QString* error = nullptr);
    // The device holds a sound recorded since it was last opened or closed.
    bool holdsRecording() const;
    // Writes the recording held as a wave file.
    bool saveRecording(const QString& path, QString* error = nullptr) const;

    qint64 length() const;    // milliseconds; while recording, what was recorded so far
    qint64 position() const;  // milliseconds; while recording, the length recorded
    void setPosition(qint64 milliseconds);
    Mode mode() const;

signals:
    // The sound played to its end.
    void done();
    // Once a second, whatever the mode.
    void statusUpdate();
    void modeChanged();
    // A recording or a wave sound stopped by itself, or a wave sound could not start (no
    // sound output, the sound server went away); what a recording heard is kept.
    void failed(const QString& reason);

private:
    bool openPlayer(const QString& path);
    bool playsWave() const;
    void closePlayer();
    // Opens the player on the finished recording, held in memory.
    void openRecording();

    QMediaPlayer* player_;
    QAudioOutput* output_;
    WavePlayer* wave_;
    QTimer* ticker_;
    SoundRecorder* recorder_;
    QString path_;
    bool open_ = false;
};

}  // namespace tresko
