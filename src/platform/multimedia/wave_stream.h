// The samples of a wave file, read from disk a piece at a time as they play.
#pragma once

#include <QString>

#include <memory>

#include "platform/multimedia/sound_stream.h"

namespace tresko {

class WaveStream : public SoundStream {
public:
    // Nothing, with the reason, when the file is no PCM wave file (readWaveLayout).
    static std::unique_ptr<WaveStream> open(const QString& path, QString* error);
    ~WaveStream() override;

    WaveFormat format() const override { return layout_.format; }
    qint64 size() const override { return layout_.dataBytes; }
    void seek(qint64 byte) override { next_ = byte; }
    QByteArray read(qint64 maxBytes) override;
    QString error() const override { return error_; }

private:
    WaveStream(const QString& path, int descriptor, const WaveLayout& layout);

    QString name_;
    int descriptor_;  // a plain descriptor: the stream is opened on one thread and read on another
    WaveLayout layout_;
    qint64 next_ = 0;
    QString error_;
};

}  // namespace tresko
