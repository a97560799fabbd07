/*
 * Checks a wave or MIDI file from its headers alone, choosing the check by the name's last four
 * characters. The wave check walks RIFF chunks from offset 12, reading each 8-byte header with
 * chunkAt. It needs a sane format chunk before the first data chunk, and every chunk up to that
 * one within the file. The MIDI check needs an MThd header, past a RIFF/RMID wrapper when there is
 * one, and the track after it, both within the file. Each fault is a sentence beginning with the
 * file's name, and an empty one means usable.
 */
#include "platform/multimedia/sound_file_check.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <optional>

namespace tresko {

namespace {

// Bounds on the format fields; a value outside them is reported as it was read.
constexpr int kMostChannels = 8;
constexpr quint32 kHighestRate = 384000;
constexpr int kWidestSample = 64;

struct Chunk {
    QByteArray id;
    quint32 size = 0;
    qint64 body = 0;  // where its bytes begin
};

// Reads the chunk header at `at`; nothing when the file ends before it.
std::optional<Chunk> chunkAt(QFile& file, qint64 at, bool bigEndian) {
    if (!file.seek(at)) return std::nullopt;
    const QByteArray header = file.read(8);
    if (header.size() < 8) return std::nullopt;
    // The size follows the four-byte id: little-endian in RIFF, big-endian in MIDI.
    const quint32 size = bigEndian ? qFromBigEndian<quint32>(header.constData() + 4)
                                   : qFromLittleEndian<quint32>(header.constData() + 4);
    return Chunk{header.left(4), size, at + 8};
}

QString waveFault(QFile& file, const QString& name) {
    auto fault = [&](const QString& what) { return QStringLiteral("%1 is not a usable wave file: %2.").arg(name, what); };
    const QByteArray riff = file.read(12);
    // The RIFF size in bytes 4 to 7 is not checked.
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE") return fault(QStringLiteral("it has no RIFF/WAVE header"));
    bool haveFormat = false;
    // The loop ends because each step moves `at` forward by at least 8, and chunkAt gives nothing
    // once the file runs out.
    for (qint64 at = 12;;) {
        const auto chunk = chunkAt(file, at, false);
        if (!chunk) return fault(haveFormat ? QStringLiteral("it has no data chunk") : QStringLiteral("it has no format chunk"));
        // The sum is in 64 bits, since body is a qint64, so a size near 4 GB cannot wrap. For
        // example, body 20 and size 100 in a 110-byte file give 120, which is a fault.
        if (chunk->body + chunk->size > file.size())
            return fault(QStringLiteral("its %1 chunk runs past the end of the file").arg(QString::fromLatin1(chunk->id).trimmed()));
        if (chunk->id == "fmt ") {
            if (chunk->size < 16) return fault(QStringLiteral("its format chunk is too short"));
            // The file stands at the chunk's body after chunkAt, and the chunk holds at least 16
            // bytes within the file, so all 16 are read.
            const QByteArray format = file.read(16);
            // Channels at offset 2, rate at 4, block align at 12, bits at 14; the format tag at 0
            // is not checked.
            const int channels = qFromLittleEndian<quint16>(format.constData() + 2);
            const quint32 rate = qFromLittleEndian<quint32>(format.constData() + 4);
            const int blockAlign = qFromLittleEndian<quint16>(format.constData() + 12);
            const int bits = qFromLittleEndian<quint16>(format.constData() + 14);
            if (channels < 1 || channels > kMostChannels) return fault(QStringLiteral("it has %1 channels").arg(channels));
            if (rate == 0 || rate > kHighestRate) return fault(QStringLiteral("its sample rate is %1").arg(rate));
            if (bits < 1 || bits > kWidestSample || blockAlign == 0)
                return fault(QStringLiteral("it has %1-bit samples in blocks of %2 bytes").arg(bits).arg(blockAlign));
            haveFormat = true;
        } else if (chunk->id == "data") {
            // The walk stops at the first data chunk; a format chunk after it would not count.
            return haveFormat ? QString() : fault(QStringLiteral("its data comes before its format"));
        }
        // A 5-byte chunk whose body starts at 20 is followed by one pad byte, so the next header
        // is at 26.
        at = chunk->body + chunk->size + (chunk->size & 1);  // chunks are padded to an even size
    }
}

QString midiFault(QFile& file, const QString& name) {
    auto fault = [&](const QString& what) { return QStringLiteral("%1 is not a usable MIDI file: %2.").arg(name, what); };
    const QByteArray start = file.read(12);
    // A MIDI file may come wrapped in RIFF, its standard file in the data chunk.
    const qint64 begin = start.startsWith("RIFF") && start.mid(8, 4) == "RMID" ? 20 : 0;
    const auto header = chunkAt(file, begin, true);
    // Only the header's size is checked; its format, track count and division are not read.
    if (!header || header->id != "MThd" || header->size < 6) return fault(QStringLiteral("it has no MIDI header"));
    if (header->body + header->size > file.size()) return fault(QStringLiteral("its header runs past the end of the file"));
    // The track must follow the header directly, and chunks between them are not skipped.
    const auto track = chunkAt(file, header->body + header->size, true);
    if (!track || track->id != "MTrk") return fault(QStringLiteral("it has no track"));
    if (track->body + track->size > file.size()) return fault(QStringLiteral("its first track runs past the end of the file"));
    return {};
}

}  // namespace

QString soundFileFault(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("%1 could not be opened: %2").arg(name, file.errorString());
    if (file.size() == 0) return QStringLiteral("%1 is empty: it holds no sound.").arg(name);
    // Lowercased, so "SONG.MID" counts as MIDI, while "x.wave" is neither.
    const QString extension = name.right(4).toLower();
    if (extension == QLatin1String(".wav")) return waveFault(file, name);
    if (extension == QLatin1String(".mid")) return midiFault(file, name);
    return QStringLiteral("%1 is neither a wave nor a MIDI file.").arg(name);
}

}  // namespace tresko
