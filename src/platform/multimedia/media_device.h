// A sound player and recorder for the windows: opens a wave or MIDI file, plays, pauses,
// stops and closes it, records from the sound input and holds the recording until it is
// saved, reports its length, position and mode, signals the end of the sound and ticks once
// a second for as long as it exists.
// A sound opens away from the GUI thread (SoundOpening): open() returns at once, and
// opened() or refused() tells how it went. Commands given meanwhile apply once it is open
// (a play plays from the start, or from a position set); its length is not known until then.
// Commands on a device that could not open do nothing.
#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include "platform/multimedia/device_mode.h"
#include "platform/multimedia/wave_file.h"

class QTimer;

namespace tresko {

struct OpenedSound;
class SoundOpening;
class SoundRecorder;
class StreamPlayer;

class MediaDevice : public QObject {
    Q_OBJECT

public:
    using Mode = DeviceMode;

    explicit MediaDevice(QObject* parent = nullptr);
    ~MediaDevice() override;

    // Starts opening a sound file; false when no file is named.
    bool open(const QString& path);
    // Open on a file or opening one, or holding a recording.
    bool isOpen() const;
    bool isOpening() const { return opening_ != nullptr; }
    QString fileName() const { return path_; }
    void play();
    void pause();
    void stop();
    void close();
    // Plays the sound again and again until it is stopped or closed.
    void setLooping(bool looping);
    // How long a sound may take to open before it is refused; 10 seconds unless set.
    void setOpeningTimeLimit(int milliseconds) { openingTimeLimit_ = milliseconds; }

    // Drops what the device held and records from the sound input in this format; false,
    // with the reason, when nothing can record. Stop ends the recording, which can then be
    // played and saved.
    bool record(const WaveFormat& format, QString* error = nullptr);
    // The device holds a sound recorded since it was last opened or closed.
    bool holdsRecording() const;
    // Writes the recording held as a wave file.
    bool saveRecording(const QString& path, QString* error = nullptr) const;

    // Milliseconds; while recording, what was recorded so far; nothing while the sound is
    // still being opened; 0 when nothing is open.
    std::optional<qint64> length() const;
    qint64 position() const;  // milliseconds; while recording, the length recorded
    void setPosition(qint64 milliseconds);
    Mode mode() const;

signals:
    // The sound being opened is open: its length is known.
    void opened();
    // The sound being opened could not be, for this reason; the device is not open.
    void refused(const QString& reason);
    // The sound played to its end.
    void done();
    // Once a second, whatever the mode.
    void statusUpdate();
    void modeChanged();
    // A recording or a sound stopped by itself, or a sound could not start (no sound
    // output, the sound server went away, its file could not be read); what a recording
    // heard is kept.
    void failed(const QString& reason);

private:
    void finishOpening(OpenedSound sound);
    void closePlayer();
    // Opens the player on the finished recording, held in memory.
    void openRecording();

    StreamPlayer* player_;
    QTimer* ticker_;
    SoundRecorder* recorder_;
    SoundOpening* opening_ = nullptr;
    int openingTimeLimit_ = 10000;
    // What was asked for while the sound opens.
    Mode openingMode_ = Mode::Stopped;
    qint64 openingPosition_ = 0;
    QString path_;
};

}  // namespace tresko
