// What the CD player and the wave player share: a mode and its signals, and playing a
// PCM source through an output of its own that pauses, resumes and is let go of.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "platform/multimedia/device_mode.h"
#include "platform/multimedia/pcm_output.h"

namespace tresko {

class PcmPlayer : public QObject {
    Q_OBJECT

public:
    DeviceMode mode() const { return mode_; }
    void pause();

signals:
    void modeChanged();
    // Playing reached the end; the player stopped back at its start.
    void done();
    // Playing could not start or ended early (no sound output, the sound server went
    // away, the source could not be read); the player stopped where it was.
    void failed(const QString& reason);

protected:
    explicit PcmPlayer(QObject* parent) : QObject(parent) {}

    // Plays on when paused with an output; false when there is none to play on.
    bool resume();
    // Plays the source through a new output, calling `atEnd` once it was all heard; stops
    // with the reason when nothing can play.
    void startOutput(const WaveFormat& format, PcmSource source, const QString& what, std::function<void()> atEnd);
    // Bytes heard from the output; 0 without one.
    qint64 heardFromOutput() const;
    bool hasOutput() const { return output_ != nullptr; }
    // Stops the output and lets go of it.
    void releaseOutput();
    // Lets go of the output, keeping the place heard.
    virtual void dropOutput() = 0;
    void stopWith(const QString& reason);
    void setMode(DeviceMode mode);

private:
    PcmOutput* output_ = nullptr;
    DeviceMode mode_ = DeviceMode::NotOpen;
};

}  // namespace tresko
