// Wave files of our own: finds the PCM format and the samples of a RIFF/WAVE file without
// reading the samples, which are read in pieces as they play, and writes recorded PCM
// samples as one, replacing a file only once the new one is complete on disk.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tresko {

struct WaveFormat {
    int channels = 1;
    int sampleRate = 11025;
    int bitsPerSample = 8;  // 8 (unsigned) or 16 (signed, little-endian)

    int bytesPerFrame() const { return channels * bitsPerSample / 8; }
    // Milliseconds of sound in so many bytes of samples.
    qint64 milliseconds(qint64 bytes) const;
    friend bool operator==(const WaveFormat&, const WaveFormat&) = default;
};

// A sound held in memory: a recording.
struct WaveSound {
    WaveFormat format;
    QByteArray samples;
};

// Where the samples of a wave file lie.
struct WaveLayout {
    WaveFormat format;
    qint64 dataStart = 0;  // the first sample's byte in the file
    qint64 dataBytes = 0;  // whole frames only
    qint64 milliseconds() const { return format.milliseconds(dataBytes); }
};

// The largest wave file played: about 100 minutes at CD quality, 27 hours at the lowest
// recording quality. Its samples are read as they play, never at once.
inline constexpr qint64 kLargestWaveBytes = qint64(1) << 30;

// Reads the chunks of a PCM wave file up to its samples; nothing, with the reason in
// *error, when the file cannot be read, is damaged, or holds anything but 8- or 16-bit PCM
// in one or two channels.
std::optional<WaveLayout> readWaveLayout(const QString& path, QString* error = nullptr);

// Writes the samples as a PCM wave file. On failure the file that was there stays as
// it was and *error tells why.
bool writeWave(const QString& path, const WaveSound& sound, QString* error = nullptr);

}  // namespace tresko
