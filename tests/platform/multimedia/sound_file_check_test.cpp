/*
 * Checks soundFileFault, which returns an empty string for a wave or MIDI file it accepts and
 * otherwise a sentence naming the file and its fault. The helpers build RIFF files byte by byte:
 * chunk frames a body, format builds a fmt body, and riff wraps chunks under a kind such as WAVE
 * or RMID. Each case is written to its own named file and checked by path. Judging by noise.mid
 * and text.wav, the reason's wording follows the file's extension rather than its content.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "platform/multimedia/sound_file_check.h"
#include "support/sounds.h"

using namespace tresko;

namespace {

QByteArray le32(quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}
QByteArray le16(quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    return QByteArray(b, 2);
}

QByteArray chunk(const char* id, const QByteArray& body) {
    // RIFF chunks keep even sizes, so an odd body gets one zero pad byte that its length does not
    // count.
    return QByteArray(id, 4) + le32(static_cast<quint32>(body.size())) + body + (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

QByteArray format(quint16 coding, quint16 channels, quint32 rate, quint16 blockAlign, quint16 bits) {
    // The byte rate is derived as rate × blockAlign, for example 22050 × 4 = 88200 for the stereo
    // 16-bit pcm below.
    return le16(coding) + le16(channels) + le32(rate) + le32(rate * blockAlign) + le16(blockAlign) + le16(bits);
}

QByteArray riff(const char* kind, const QByteArray& chunks) {
    // The size field counts the 4-byte kind plus the chunks, but not the 8 bytes of RIFF id and
    // size.
    return QByteArray("RIFF") + le32(static_cast<quint32>(4 + chunks.size())) + QByteArray(kind, 4) + chunks;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // Returns an empty array when the file cannot be read, which would make the midi cases fail
    // their checks rather than crash.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(SoundFileCheck, WholeWaveAndMidiFilesPassAndEveryOtherFileIsToldWhy) {
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeMidi(dir.filePath("midi")));
    const QByteArray midi = fileBytes(dir.filePath("midi"));
    // Two channels of 16 bits make 4-byte blocks.
    const QByteArray pcm = format(1, 2, 22050, 4, 16);
    const QByteArray samples(400, '\0');
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* fault;  // "" when the file passes
    };
    // In cut.wav, 12 bytes of RIFF header, 24 of fmt chunk and 8 of data header leave only 156 of
    // the 400 sample bytes within left(200). In notrack.mid, left(14) keeps only the MThd chunk.
    // The adpcm case shows that a format chunk longer than 16 bytes is accepted.
    const Case cases[] = {
        {"pcm.wav", riff("WAVE", chunk("fmt ", pcm) + chunk("data", samples)), ""},
        {"LOUD.WAV", riff("WAVE", chunk("fmt ", pcm) + chunk("data", samples)), ""},
        {"tagged.wav", riff("WAVE", chunk("LIST", "INFOISFT") + chunk("fmt ", pcm) + chunk("data", samples)), ""},
        {"adpcm.wav", riff("WAVE", chunk("fmt ", format(2, 1, 22050, 256, 4) + le16(32) + QByteArray(32, '\0')) + chunk("data", samples)), ""},
        {"song.mid", midi, ""},
        {"wrapped.mid", riff("RMID", chunk("data", midi)), ""},
        {"empty.wav", QByteArray(), "empty.wav is empty: it holds no sound."},
        {"text.wav", "Not a sound.", "text.wav is not a usable wave file: it has no RIFF/WAVE header."},
        {"nofmt.wav", riff("WAVE", chunk("data", samples)), "nofmt.wav is not a usable wave file: its data comes before its format."},
        {"nodata.wav", riff("WAVE", chunk("fmt ", pcm)), "nodata.wav is not a usable wave file: it has no data chunk."},
        {"cut.wav", riff("WAVE", chunk("fmt ", pcm) + chunk("data", samples)).left(200),
         "cut.wav is not a usable wave file: its data chunk runs past the end of the file."},
        {"short.wav", riff("WAVE", chunk("fmt ", pcm.left(12)) + chunk("data", samples)),
         "short.wav is not a usable wave file: its format chunk is too short."},
        {"rate0.wav", riff("WAVE", chunk("fmt ", format(1, 1, 0, 2, 16)) + chunk("data", samples)),
         "rate0.wav is not a usable wave file: its sample rate is 0."},
        {"many.wav", riff("WAVE", chunk("fmt ", format(1, 65535, 22050, 2, 16)) + chunk("data", samples)),
         "many.wav is not a usable wave file: it has 65535 channels."},
        {"wide.wav", riff("WAVE", chunk("fmt ", format(1, 1, 22050, 0, 65535)) + chunk("data", samples)),
         "wide.wav is not a usable wave file: it has 65535-bit samples in blocks of 0 bytes."},
        {"noise.mid", QByteArray(64, '\x5a'), "noise.mid is not a usable MIDI file: it has no MIDI header."},
        {"notrack.mid", midi.left(14), "notrack.mid is not a usable MIDI file: it has no track."},
        {"cut.mid", midi.left(midi.size() - 3), "cut.mid is not a usable MIDI file: its first track runs past the end of the file."},
        {"song.mp3", "ID3", "song.mp3 is neither a wave nor a MIDI file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(dir.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(c.bytes), c.bytes.size());
        // Closing flushes the bytes to disk before soundFileFault opens the file by name.
        file.close();
        EXPECT_EQ(soundFileFault(file.fileName()), QString::fromUtf8(c.fault));
    }
    // Only the first 32 characters, "missing.wav could not be opened:", are fixed; the rest is the
    // reason the open failed.
    EXPECT_EQ(soundFileFault(dir.filePath("missing.wav")).left(32), "missing.wav could not be opened:");
}
