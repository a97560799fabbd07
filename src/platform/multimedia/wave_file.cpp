/*
 * Reads and writes RIFF/WAVE files with little-endian helpers. readWaveLayout() walks the chunk
 * headers after the 12-byte RIFF header, seeking past each body, until it has found both the PCM
 * format chunk and the data chunk, then returns where the samples lie. writeWave() builds the
 * whole file in memory, a 44-byte header then the samples, and hands it to saveWholeFile().
 * WaveFormat::milliseconds() turns byte counts into time for both.
 */
#include "platform/multimedia/wave_file.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "platform/saved_file.h"

namespace tresko {

namespace {

// The format tag that the file's format chunk must hold.
constexpr quint16 kPcm = 1;
// The PCM part of the format chunk: tag, channels, rate, byte rate, block align and bits. A longer
// format chunk is accepted, and its rest is skipped with the chunk.
constexpr qsizetype kFmtSize = 16;
// Chunks looked through for the format and the samples: a file of empty chunks ends soon.
constexpr int kMostChunks = 1000;

// The caller must have the 2 or 4 bytes in hand.
quint16 read16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 read32(const char* p) { return qFromLittleEndian<quint32>(p); }

void put16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

bool fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}

}  // namespace

qint64 WaveFormat::milliseconds(qint64 bytes) const {
    const qint64 perSecond = static_cast<qint64>(bytesPerFrame()) * sampleRate;
    // For example, 16-bit stereo at 44100 Hz is 176400 bytes a second, so 88200 bytes give 500 ms.
    // The division truncates, and a zero rate or frame size gives 0 rather than dividing by zero.
    return perSecond > 0 ? bytes * 1000 / perSecond : 0;
}

std::optional<WaveLayout> readWaveLayout(const QString& path, QString* error) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("%1 could not be opened: %2").arg(name, file.errorString()));
        return std::nullopt;
    }
    auto damaged = [&](const QString& what) {
        fail(error, QStringLiteral("%1 is not a usable wave file: %2.").arg(name, what));
        return std::nullopt;
    };
    // Every chunk is bounded by the real file size; the size in the RIFF header is not used.
    const qint64 fileSize = file.size();
    const QByteArray header = file.read(12);
    if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return damaged(QStringLiteral("it has no RIFF/WAVE header"));

    std::optional<WaveFormat> format;
    std::optional<WaveLayout> layout;
    // The loop ends once both chunks are found, at the end of the file, or on a failed seek or
    // short read; a chunk not found is then reported below.
    qint64 at = 12;
    // Only the chunk headers are read: the samples stay on disk.
    for (int chunks = 0; at + 8 <= fileSize && !(format && layout); ++chunks) {
        if (chunks == kMostChunks) return damaged(QStringLiteral("it has more than %1 chunks before its sound").arg(kMostChunks));
        if (!file.seek(at)) break;
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8) break;
        const QByteArray id = chunk.left(4);
        const quint32 size = read32(chunk.constData() + 4);
        const qint64 body = at + 8;
        // Compared with the bytes left rather than by adding to body, so a 32-bit size near its
        // maximum cannot overflow the sum.
        if (size > fileSize - body)
            return damaged(QStringLiteral("its %1 chunk runs past the end of the file").arg(QString::fromLatin1(id).trimmed()));
        if (id == "fmt ") {
            if (size < kFmtSize) return damaged(QStringLiteral("its format chunk is too short"));
            // The file position is just past the 8-byte chunk header, so this reads the start of
            // the body.
            const QByteArray fmt = file.read(kFmtSize);
            if (fmt.size() < kFmtSize) return damaged(QStringLiteral("its format chunk could not be read"));
            const char* f = fmt.constData();
            const quint16 tag = read16(f);
            if (tag != kPcm) return damaged(QStringLiteral("it holds sound in format %1, not PCM").arg(tag));
            // Channels are at offset 2, the rate at 4 and the bits at 14. The byte rate and block
            // align are not read, since bytesPerFrame() derives the frame size. A rate above the
            // int range turns negative and is rejected below.
            format = WaveFormat{read16(f + 2), static_cast<int>(read32(f + 4)), read16(f + 14)};
            if (format->channels < 1 || format->channels > 2)
                return damaged(QStringLiteral("it has %1 channels, not one or two").arg(format->channels));
            if (format->bitsPerSample != 8 && format->bitsPerSample != 16)
                return damaged(QStringLiteral("it has %1-bit samples, not 8 or 16").arg(format->bitsPerSample));
            if (format->sampleRate <= 0) return damaged(QStringLiteral("its sample rate is %1").arg(format->sampleRate));
        } else if (id == "data") {
            // The format chunk may come before or after this one; layout->format is filled in once
            // both are known.
            layout = WaveLayout{{}, body, size};
        }
        // For example, a 15-byte chunk whose header is at 12 puts the next header at 12 + 8 + 15 +
        // 1 = 36.
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    if (!format) return damaged(QStringLiteral("it has no format chunk"));
    if (!layout) return damaged(QStringLiteral("it has no data chunk"));
    // For example, 1023 data bytes of 16-bit stereo keep 1020.
    layout->format = *format;
    // A trailing part of a frame is not sound.
    layout->dataBytes -= layout->dataBytes % format->bytesPerFrame();
    return layout;
}

bool writeWave(const QString& path, const WaveSound& sound, QString* error) {
    const WaveFormat& f = sound.format;
    const qsizetype dataSize = sound.samples.size();
    QByteArray out;
    // Room for the 44-byte header, the samples and a possible pad byte.
    out.reserve(44 + dataSize + 1);
    out.append("RIFF");
    // The RIFF size counts all after its own 8 bytes: "WAVE" 4, the format chunk 8 + 16, the data
    // header 8, the samples and the pad. For example, 1001 samples give 1038, and the file is 1046
    // bytes.
    put32(out, static_cast<quint32>(4 + 8 + kFmtSize + 8 + dataSize + (dataSize & 1)));
    out.append("WAVEfmt ");
    put32(out, kFmtSize);
    put16(out, kPcm);
    put16(out, static_cast<quint16>(f.channels));
    put32(out, static_cast<quint32>(f.sampleRate));
    // The byte rate, then the block align, both derived from the format.
    put32(out, static_cast<quint32>(f.sampleRate * f.bytesPerFrame()));
    put16(out, static_cast<quint16>(f.bytesPerFrame()));
    put16(out, static_cast<quint16>(f.bitsPerSample));
    out.append("data");
    put32(out, static_cast<quint32>(dataSize));
    out.append(sound.samples);
    // The data chunk's size stays odd, but the chunk is padded to an even length, as readers
    // expect.
    if (dataSize & 1) out.append('\0');

    WriteFailure failure;
    // The reason saveWholeFile() gives goes into *error, with the file's name.
    if (!saveWholeFile(path, out, &failure))
        return fail(error, QStringLiteral("%1 could not be written: %2").arg(QFileInfo(path).fileName(), failure.reason));
    return true;
}

}  // namespace tresko
