/*
 * Names a wave format for messages and gives its playing rate in bytes per second.
 */
#include "platform/multimedia/pcm_format.h"

namespace tresko {

QString describe(const WaveFormat& format) {
    return QStringLiteral("%L1 Hz, %2 bit, %3")
        .arg(format.sampleRate)
        .arg(format.bitsPerSample)
        .arg(format.channels == 1 ? QStringLiteral("mono") : QStringLiteral("stereo"));
}

qint64 bytesPerSecond(const WaveFormat& format) {
    // Widened to 64 bits before multiplying, so a high rate times a wide frame cannot overflow an
    // int.
    return qint64(format.sampleRate) * format.bytesPerFrame();
}

}  // namespace tresko
