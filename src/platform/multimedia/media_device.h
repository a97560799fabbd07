// A sound player for the windows: opens a wave or MIDI file (or whatever the sound
// backend can play), plays, pauses, stops and closes it, reports its length, position
// and mode, signals the end of the sound and ticks once a second while it plays.
// Commands on a device that could not open do nothing.
#pragma once

#include <QObject>
#include <QString>

#include "platform/multimedia/device_mode.h"

class QAudioOutput;
class QMediaPlayer;
class QTimer;

namespace tresko {

class MediaDevice : public QObject {
    Q_OBJECT

public:
    using Mode = DeviceMode;

    explicit MediaDevice(QObject* parent = nullptr);
    ~MediaDevice() override;

    // Opens a sound file; false when there is none or the backend cannot read it.
    bool open(const QString& path);
    bool isOpen() const { return open_; }
    QString fileName() const { return path_; }
    void play();
    void pause();
    void stop();
    void close();
    // Plays the sound again and again until it is stopped or closed.
    void setLooping(bool looping);

    qint64 length() const;    // milliseconds
    qint64 position() const;  // milliseconds
    void setPosition(qint64 milliseconds);
    Mode mode() const;

signals:
    // The sound played to its end.
    void done();
    // Once a second while the sound plays.
    void statusUpdate();

private:
    QMediaPlayer* player_;
    QAudioOutput* output_;
    QTimer* ticker_;
    QString path_;
    bool open_ = false;
};

}  // namespace tresko
