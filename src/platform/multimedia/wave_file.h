// Wave files of our own: reads the PCM format and samples of a RIFF/WAVE file (the
// recording templates) and writes recorded PCM samples as one, replacing a file only
// once the new one is complete on disk.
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

struct WaveSound {
    WaveFormat format;
    QByteArray samples;
};

// Reads a PCM wave file; nothing, with the reason in *error, when the file cannot be
// read, is damaged, or holds anything but 8- or 16-bit PCM in one or two channels.
std::optional<WaveSound> readWave(const QString& path, QString* error = nullptr);

// Writes the samples as a PCM wave file. On failure the file that was there stays as
// it was and *error tells why.
bool writeWave(const QString& path, const WaveSound& sound, QString* error = nullptr);

}  // namespace tresko
