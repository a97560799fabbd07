// A wave format's name for messages and its rate in bytes.
#pragma once

#include <QString>

#include "platform/multimedia/wave_file.h"

namespace tresko {

// "11,025 Hz, 8 bit, mono"
QString describe(const WaveFormat& format);
// Bytes of samples in one second.
qint64 bytesPerSecond(const WaveFormat& format);

}  // namespace tresko
