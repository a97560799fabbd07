// The sound server's streams through Qt Multimedia: QAudioSink plays, QAudioSource records.
#pragma once

#include <QAudioSink>
#include <QAudioSource>

#include "platform/multimedia/sound_devices.h"

namespace tresko {

// Plays to one device in one format, with the buffer size fixed when the sink is made.
class QtSoundSink : public SoundSink {
public:
    QtSoundSink(const QAudioDevice& device, const QAudioFormat& format, qint64 bufferBytes);

    QIODevice* start() override;
    void suspend() override;
    void resume() override;
    void stop() override;
    qint64 processedUSecs() const override;
    qint64 bytesFree() const override;
    bool isIdle() const override;
    void onBroken(QObject* receiver, std::function<void()> call) override;

private:
    // Held by value, so the sink dies with this wrapper, and the connections made by onBroken,
    // which have it as their sender, end with it.
    QAudioSink sink_;
};

// Records from one device in one format into the QIODevice given to start.
class QtSoundSource : public SoundSource {
public:
    QtSoundSource(const QAudioDevice& device, const QAudioFormat& format);

    bool start(QIODevice* into) override;
    void stop() override;
    void onBroken(QObject* receiver, std::function<void()> call) override;

private:
    QAudioSource source_;
};

}  // namespace tresko
