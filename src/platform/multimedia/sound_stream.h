// A sound's PCM samples, read a piece at a time as they play: from a wave file, from a MIDI
// song as it is synthesized, or from a recording held in memory. Nothing holds a whole
// sound file in memory.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/multimedia/wave_file.h"

namespace tresko {

class SoundStream {
public:
    virtual ~SoundStream() = default;

    virtual WaveFormat format() const = 0;
    // Bytes of samples in the whole sound, in whole frames.
    virtual qint64 size() const = 0;
    // The next read starts at this byte, the first of a frame.
    virtual void seek(qint64 byte) = 0;
    // Up to maxBytes of samples from where the last read ended, in whole frames; empty at
    // the end or when reading failed.
    virtual QByteArray read(qint64 maxBytes) = 0;
    // Why reading failed; empty while it works.
    virtual QString error() const { return {}; }

    qint64 milliseconds() const { return format().milliseconds(size()); }
};

// A recording played back from memory, never from the file it is to replace.
class HeldSoundStream : public SoundStream {
public:
    explicit HeldSoundStream(WaveSound sound) : sound_(std::move(sound)) {}

    WaveFormat format() const override { return sound_.format; }
    qint64 size() const override { return sound_.samples.size(); }
    void seek(qint64 byte) override { next_ = byte; }
    QByteArray read(qint64 maxBytes) override {
        const QByteArray piece = sound_.samples.mid(next_, maxBytes - maxBytes % sound_.format.bytesPerFrame());
        next_ += piece.size();
        return piece;
    }

private:
    WaveSound sound_;
    qint64 next_ = 0;
};

}  // namespace tresko
