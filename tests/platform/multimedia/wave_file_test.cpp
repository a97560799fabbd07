/*
 * Checks the WAV reader and writer. Sounds written by writeWave read back byte for byte, with the
 * canonical 44-byte header fields right and a second reader agreeing on the frames. readWaveLayout
 * finds the format and the data's place without loading samples, and refuses broken or non-PCM
 * files with a reason that begins with the file's name. WaveStream reads whole frames from any
 * offset and says when the file was cut short, and a failed write leaves what was on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "support/file_bytes.h"
#include "platform/multimedia/wave_file.h"
#include "platform/multimedia/wave_stream.h"
#include "support/sndfile_info.h"
#include "support/sounds.h"

using namespace tresko;
using test::bytesOf;
using test::writeBytes;

namespace {

// Bytes that are not the same from one frame to the next, so a shifted or cut copy shows.
QByteArray ramp(qsizetype size) {
    // Each byte is i × 7 + 3 kept to its low eight bits: 3, 10, 17, and so on. Since 7 is odd, no
    // two neighbouring bytes match, and the pattern repeats only every 256 bytes.
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
    return bytes;
}

}  // namespace

TEST(WaveFile, WrittenSoundsReadBackWithTheirFormatAndSizes) {
    struct Case {
        WaveFormat format;
        qsizetype bytes;
    };
    // Mono and stereo, 8 and 16 bit, with empty, one-byte, small and odd-sized data, each written
    // in turn to the same path.
    const Case cases[] = {
        {{1, 11025, 8}, 11025},   // one second, an odd number of bytes: the data chunk is padded
        {{1, 11025, 8}, 1},
        {{2, 22050, 16}, 88200},  // one second
        {{1, 8000, 16}, 6},
        {{2, 44100, 8}, 0},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format.channels << " ch " << c.format.sampleRate << " Hz "
                                        << c.format.bitsPerSample << " bit, " << c.bytes << " bytes");
        const QString path = dir.filePath(QStringLiteral("sound.wav"));
        QString error;
        ASSERT_TRUE(writeWave(path, {c.format, ramp(c.bytes)}, &error)) << error.toStdString();
        const QByteArray written = bytesOf(path);
        // A 44-byte header, then the data, then one pad byte when the data is odd: 11025 bytes
        // give 44 + 11025 + 1 = 11070.
        EXPECT_EQ(written.size(), 44 + c.bytes + c.bytes % 2);
        // The RIFF size at offset 4 counts everything after its own chunk ID and size.
        EXPECT_EQ(qFromLittleEndian<quint32>(written.constData() + 4), written.size() - 8);
        // The byte rate at offset 28: 22050 Hz × 4 bytes per stereo 16-bit frame gives 88200.
        EXPECT_EQ(qFromLittleEndian<quint32>(written.constData() + 28),
                  static_cast<quint32>(c.format.sampleRate * c.format.bytesPerFrame()));
        const auto read = test::readWaveSound(path, &error);
        ASSERT_TRUE(read) << error.toStdString();
        EXPECT_EQ(read->format, c.format);
        EXPECT_EQ(read->samples, ramp(c.bytes));
        // Frame counts: 88200 bytes of 4-byte frames are 22050, and 6 bytes of 16-bit mono are 3.
        test::expectSndfileReads(path, c.format.channels, c.format.sampleRate, c.format.bitsPerSample,
                                 c.bytes / c.format.bytesPerFrame());
    }
}

TEST(WaveFile, ReadsSoundsWrittenByOthers) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(test::writeWav(path, 500));
    // A chunk of its own before the data, as many programs write, is stepped over.
    QByteArray bytes = bytesOf(path);
    // Offset 36 is where the data chunk begins in a 44-byte header, so the extra chunk sits
    // between the format and data chunks; the RIFF size is then raised to match.
    bytes.insert(36, QByteArray::fromHex("4c495354" "03000000" "61626300"));
    qToLittleEndian<quint32>(bytes.size() - 8, bytes.data() + 4);
    ASSERT_TRUE(writeBytes(path, bytes));
    const auto read = test::readWaveSound(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->format, (WaveFormat{1, 22050, 16}));
    // Half a second of 16-bit mono at 22050 Hz is 11025 frames of 2 bytes.
    EXPECT_EQ(read->samples.size(), 11025 * 2);
    EXPECT_EQ(read->format.milliseconds(read->samples.size()), 500);
}

TEST(WaveFile, DamagedOrCompressedSoundsAreRefusedWithTheReason) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.wav"));
    ASSERT_TRUE(writeWave(good, {{1, 11025, 8}, ramp(100)}));
    const QByteArray wave = bytesOf(good);
    // Overwrites the format tag at offset 20, the channel count at 22 and the bits per sample at
    // 34 of an otherwise good file.
    auto withFormat = [&](quint16 tag, quint16 channels, quint16 bits) {
        QByteArray bytes = wave;
        qToLittleEndian(tag, bytes.data() + 20);
        qToLittleEndian(channels, bytes.data() + 22);
        qToLittleEndian(bits, bytes.data() + 34);
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    // Thirty bytes end inside the format chunk; eighty keep the header but only 36 of the 100 data
    // bytes; 36 end just before the data chunk.
    const Case cases[] = {
        {"text", "just some words, not a sound", "RIFF/WAVE header"},
        {"cut header", wave.left(30), "runs past the end"},
        {"cut data", wave.left(80), "data chunk runs past the end"},
        {"no data", wave.left(36), "no data chunk"},
        {"ADPCM", withFormat(2, 1, 4), "not PCM"},
        {"float", withFormat(3, 1, 32), "not PCM"},
        {"24 bit", withFormat(1, 1, 24), "24-bit"},
        {"six channels", withFormat(1, 6, 8), "6 channels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("bad.wav"));
        ASSERT_TRUE(writeBytes(path, c.bytes));
        QString error;
        EXPECT_FALSE(readWaveLayout(path, &error));
        // The reason names the file by its name, not its full path.
        EXPECT_TRUE(error.startsWith(QStringLiteral("bad.wav "))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
    QString error;
    EXPECT_FALSE(readWaveLayout(dir.filePath(QStringLiteral("missing.wav")), &error));
    EXPECT_TRUE(error.contains(QLatin1String("missing.wav could not be opened"))) << error.toStdString();
}

// The samples of a file larger than memory allows are found without reading them, and read
// a piece at a time from anywhere.
TEST(WaveFile, ASoundIsFoundWithoutReadingItAndReadInPieces) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.wav"));
    // Three gibibytes and one byte: past the signed 32-bit range, yet still within the header's
    // 32-bit size fields.
    constexpr qint64 kBytes = (qint64(3) << 30) + 1;  // an odd size: the last byte is part of no frame
    ASSERT_TRUE(writeWave(path, {{2, 22050, 16}, QByteArray()}));
    QByteArray header = bytesOf(path);
    // Only the header comes from writeWave; its RIFF and data sizes are then set by hand, and the
    // resize fills the rest with zero bytes.
    qToLittleEndian<quint32>(quint32(36 + kBytes), header.data() + 4);
    qToLittleEndian<quint32>(quint32(kBytes), header.data() + 40);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(header), header.size());
    ASSERT_TRUE(file.resize(header.size() + kBytes));
    ASSERT_TRUE(file.seek(header.size() + kBytes - 5));
    ASSERT_EQ(file.write("abcd"), 4);  // the last frame
    file.close();

    QString error;
    const auto layout = readWaveLayout(path, &error);
    ASSERT_TRUE(layout) << error.toStdString();
    EXPECT_EQ(layout->dataStart, 44);
    // Frames are 4 bytes here and 3 GiB is a whole number of them, so only the odd last byte is
    // left out.
    EXPECT_EQ(layout->dataBytes, kBytes - 1);
    const auto stream = WaveStream::open(path, &error);
    ASSERT_TRUE(stream) << error.toStdString();
    // kBytes − 9 is frame-aligned. The eight bytes from there to the end of the last whole frame
    // are zeros, then the four written bytes, and a second read finds nothing left.
    stream->seek(kBytes - 9);
    EXPECT_EQ(stream->read(1000), QByteArray(4, '\0') + "abcd");
    EXPECT_EQ(stream->read(1000), QByteArray());
    EXPECT_EQ(stream->error(), QString());
    stream->seek(0);
    // Seven bytes asked for give one 4-byte frame.
    EXPECT_EQ(stream->read(7), QByteArray(4, '\0'));  // whole frames only
}

// A file cut short after it was opened plays what it has and says why it stopped.
TEST(WaveFile, AFileCutShortWhileItPlaysSaysSo) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.wav"));
    ASSERT_TRUE(writeWave(path, {{1, 11025, 8}, ramp(1000)}));
    QString error;
    const auto stream = WaveStream::open(path, &error);
    ASSERT_TRUE(stream) << error.toStdString();
    // Cut to 600 of its 1000 data bytes after the stream was opened.
    ASSERT_TRUE(QFile(path).resize(44 + 600));
    EXPECT_EQ(stream->read(1000), ramp(1000).left(600));
    EXPECT_EQ(stream->error(), QStringLiteral("cut.wav ended before its sound did."));
}

TEST(WaveFile, AFailedWriteLeavesWhatWasThere) {
    QTemporaryDir dir;
    const QByteArray old = "what was there";
    // The folder of the sound is a file; the sound's own name is a folder.
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("Audio")), old));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("A7.wav/inside")));
    for (const char* target : {"Audio/00012.wav", "A7.wav"}) {
        SCOPED_TRACE(target);
        QString error;
        EXPECT_FALSE(writeWave(dir.filePath(QString::fromLatin1(target)), {{1, 11025, 8}, ramp(10)}, &error));
        EXPECT_TRUE(error.contains(QLatin1String("could not be written"))) << error.toStdString();
    }
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("Audio"))), old);
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("A7.wav"))).exists(QStringLiteral("inside")));
    // No other entry, such as a partly written file, is left beside the two.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("A7.wav"), QStringLiteral("Audio")}));
}
