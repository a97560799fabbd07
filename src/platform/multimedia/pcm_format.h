// The sound devices' format for PCM samples of a wave format, and its name for messages.
#pragma once

#include <QAudioFormat>
#include <QString>

#include "platform/multimedia/wave_file.h"

namespace tresko {

QAudioFormat audioFormatOf(const WaveFormat& format);
// "11,025 Hz, 8 bit, mono"
QString describe(const WaveFormat& format);
// Bytes of samples in one second.
qint64 bytesPerSecond(const WaveFormat& format);

}  // namespace tresko
