// Plays PCM samples through the sound server's default output: a sink topped up every
// 20 ms from a source, and the bytes heard counted by the server's own clock. The CD
// player and the wave player play through it.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "platform/multimedia/wave_file.h"

class QIODevice;
class QTimer;

namespace tresko {

class SoundSink;

struct PcmSource {
    std::function<QByteArray(qint64 bytes)> take;  // at most so many bytes; empty when none now
    std::function<bool()> finished;                // nothing more will come
    std::function<QString()> error;                // why the source failed; empty while it works
};

class PcmOutput : public QObject {
    Q_OBJECT

public:
    // `what` names the sound in messages: "the CD", "the sound".
    PcmOutput(const WaveFormat& format, PcmSource source, const QString& what, QObject* parent = nullptr);
    ~PcmOutput() override;

    // Starts playing what the source gives; false, with the reason, when nothing can play.
    bool start(QString* error);
    void suspend();
    void resume();
    // Stops at once; nothing is signalled after.
    void stop();
    // Bytes the sound server has played since the start, never more than it was given,
    // and whole frames only; kept when the server goes away.
    qint64 heard() const;

signals:
    // The source finished and the server played everything it gave.
    void drained();
    // The source failed, or playing stopped by itself (the sound server went away).
    void failed(const QString& reason);

private:
    qint64 sinkPlayed() const;  // bytes played since the start, silence after the sound too
    qint64 sinkHeard() const;   // bytes of the sound played
    void feed();
    void fail(const QString& reason);

    WaveFormat format_;
    PcmSource source_;
    QString what_;
    std::unique_ptr<SoundSink> sink_;
    QIODevice* device_ = nullptr;  // the sink's, while it plays
    QTimer* feeder_;
    QByteArray pending_;       // taken from the source, not yet accepted by the sink
    qint64 written_ = 0;       // bytes of the sound the sink accepted
    qint64 padded_ = 0;        // bytes of silence after them
    mutable qint64 heard_ = 0; // the most the sink's clock said
    bool stopped_ = false;
};

}  // namespace tresko
