#include "platform/multimedia/pcm_format.h"

namespace tresko {

QAudioFormat audioFormatOf(const WaveFormat& format) {
    QAudioFormat audio;
    audio.setChannelCount(format.channels);
    audio.setSampleRate(format.sampleRate);
    audio.setSampleFormat(format.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return audio;
}

QString describe(const WaveFormat& format) {
    return QStringLiteral("%L1 Hz, %2 bit, %3")
        .arg(format.sampleRate)
        .arg(format.bitsPerSample)
        .arg(format.channels == 1 ? QStringLiteral("mono") : QStringLiteral("stereo"));
}

qint64 bytesPerSecond(const WaveFormat& format) {
    return qint64(format.sampleRate) * format.bytesPerFrame();
}

}  // namespace tresko
