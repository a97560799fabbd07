#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/file_bytes.h"
#include "platform/multimedia/media_device.h"
#include "support/sounds.h"
#include "support/speaker.h"

using namespace tresko;
using test::bytesOf;
using test::writeBytes;

namespace {

// A wave file of `dataBytes` of 16-bit mono silence at 22,050 Hz whose samples are a hole
// in the file: it takes no room on disk.
bool writeSparseWave(const QString& path, qint64 dataBytes) {
    QByteArray header = QByteArray::fromHex("52494646" "00000000" "57415645" "666d7420" "10000000" "0100" "0100"
                                            "22560000" "44ac0000" "0200" "1000" "64617461" "00000000");
    qToLittleEndian<quint32>(quint32(36 + dataBytes), header.data() + 4);
    qToLittleEndian<quint32>(quint32(dataBytes), header.data() + 40);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(header) == header.size() && file.resize(header.size() + dataBytes);
}

// Kilobytes of this process's memory in use.
qint64 residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Waits for the device to open its sound; false when it was refused or took too long.
bool waitUntilOpen(MediaDevice& device) {
    QSignalSpy opened(&device, &MediaDevice::opened);
    QSignalSpy refused(&device, &MediaDevice::refused);
    // An open that ended before the wait began signalled before the spies were there.
    if (!device.isOpening()) return device.isOpen();
    return QTest::qWaitFor([&] { return !opened.isEmpty() || !refused.isEmpty(); }, 15000) && !opened.isEmpty();
}

}  // namespace

TEST(MediaDevice, PlaysWaveAndMidiToTheirEnd) {
    TRESKO_SKIP_WITHOUT_SOUND_SERVER();
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeWav(dir.filePath("tone.wav"), 400));
    ASSERT_TRUE(test::writeMidi(dir.filePath("note.mid")));
    struct Sound {
        const char* name;
        qint64 length;
    };
    // The same song wrapped in RIFF, as some programs save MIDI.
    QFile midi(dir.filePath("note.mid"));
    ASSERT_TRUE(midi.open(QIODevice::ReadOnly));
    const QByteArray song = midi.readAll();
    QByteArray wrapped = "RIFF" + QByteArray(4, '\0') + "RMIDdata" + QByteArray(4, '\0') + song;
    qToLittleEndian<quint32>(quint32(wrapped.size() - 8), wrapped.data() + 4);
    qToLittleEndian<quint32>(quint32(song.size()), wrapped.data() + 16);
    ASSERT_TRUE(writeBytes(dir.filePath("wrapped.rmi"), wrapped));
    for (const Sound& sound : {Sound{"tone.wav", 400}, Sound{"note.mid", 500}, Sound{"wrapped.rmi", 500}}) {
        const char* name = sound.name;
        SCOPED_TRACE(name);
        MediaDevice device;
        ASSERT_TRUE(device.open(dir.filePath(name)));
        // Not known yet, which is not the same as no length.
        EXPECT_EQ(device.length(), std::nullopt);
        EXPECT_TRUE(device.isOpen());
        EXPECT_EQ(device.mode(), MediaDevice::Mode::Stopped);
        ASSERT_TRUE(waitUntilOpen(device));
        EXPECT_EQ(device.length(), sound.length);
        EXPECT_EQ(device.mode(), MediaDevice::Mode::Stopped);
        QSignalSpy done(&device, &MediaDevice::done);
        device.play();
        EXPECT_TRUE(done.wait(8000));
        device.close();
        EXPECT_EQ(device.mode(), MediaDevice::Mode::NotOpen);
        EXPECT_EQ(device.length(), 0);
    }
}

// A play given while the sound still opens plays it once it is open, from the start.
TEST(MediaDevice, APlayGivenWhileOpeningPlaysOnceTheSoundIsOpen) {
    TRESKO_SKIP_WITHOUT_SOUND_SERVER();
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeMidi(dir.filePath("note.mid")));
    MediaDevice device;
    ASSERT_TRUE(device.open(dir.filePath("note.mid")));
    QSignalSpy done(&device, &MediaDevice::done);
    device.play();
    EXPECT_EQ(device.mode(), MediaDevice::Mode::Playing);
    EXPECT_EQ(device.position(), 0);
    ASSERT_TRUE(done.wait(8000));
    EXPECT_EQ(device.mode(), MediaDevice::Mode::Stopped);
}

TEST(MediaDevice, WhatCannotOpenIsRefusedWithTheReason) {
    QTemporaryDir dir;
    // A MIDI file whose track claims to run on for four gigabytes.
    QByteArray endless = QByteArray::fromHex("4D546864000000060000000101E0" "4D54726B" "FFFFFFFF");
    for (int i = 0; endless.size() < 122; ++i) endless.append(QByteArray::fromHex("00903C64"));
    ASSERT_EQ(endless.size(), 122);
    ASSERT_TRUE(writeBytes(dir.filePath("endless.mid"), endless));
    ASSERT_TRUE(writeBytes(dir.filePath("junk.wav"), "not a sound at all"));
    ASSERT_TRUE(writeSparseWave(dir.filePath("huge.wav"), qint64(2) << 30));
    ASSERT_TRUE(test::writeMidi(dir.filePath("huge.mid")));
    ASSERT_TRUE(QFile(dir.filePath("huge.mid")).resize(5 << 20));
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"missing.wav", "missing.wav could not be opened: "},
        {"junk.wav", "junk.wav is neither a wave sound nor a MIDI song."},
        {"endless.mid", "endless.mid is not a usable MIDI file: its MTrk chunk runs past the end of the file."},
        {"huge.wav", "huge.wav is 2049 MB, larger than the 1024 MB a sound may have."},
        {"huge.mid", "huge.mid is 5 MB, larger than the 4 MB a MIDI song may have."},
    };
    MediaDevice device;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy refused(&device, &MediaDevice::refused);
        QSignalSpy opened(&device, &MediaDevice::opened);
        ASSERT_TRUE(device.open(dir.filePath(c.name)));
        ASSERT_TRUE(refused.wait(10000));
        EXPECT_TRUE(refused.first().first().toString().startsWith(QLatin1String(c.reason)))
            << refused.first().first().toString().toStdString();
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_FALSE(device.isOpen());
        device.play();
        device.pause();
        device.stop();
        EXPECT_EQ(device.mode(), MediaDevice::Mode::NotOpen);
        EXPECT_EQ(device.length(), 0);
        EXPECT_EQ(device.fileName(), QString());
    }
    EXPECT_FALSE(device.open(QString()));
    EXPECT_FALSE(device.isOpen());
}

// A device goes with its parent's children, when the parent that listens is half destroyed:
// its closing must reach no one.
TEST(MediaDevice, ADeviceThatGoesWithASoundOpenTellsNoOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeWav(dir.filePath("tone.wav"), 400));
    auto device = std::make_unique<MediaDevice>();
    ASSERT_TRUE(device->open(dir.filePath("tone.wav")));
    ASSERT_TRUE(device->isOpen());
    int told = 0;
    QObject::connect(device.get(), &MediaDevice::modeChanged, [&told] { ++told; });
    device.reset();
    EXPECT_EQ(told, 0);
}

// A pipe that nobody writes to stands for a drive that stops answering: reading it waits
// for ever, on the opening's own thread.
TEST(MediaDevice, ASoundThatTakesTooLongToOpenIsRefusedAndTheNextOneOpens) {
    QTemporaryDir dir;
    const QByteArray stuck = QFile::encodeName(dir.filePath("stuck.mid"));
    ASSERT_EQ(::mkfifo(stuck.constData(), 0600), 0);
    ASSERT_TRUE(test::writeWav(dir.filePath("tone.wav"), 400));
    MediaDevice device;
    device.setOpeningTimeLimit(500);
    QSignalSpy refused(&device, &MediaDevice::refused);
    QSignalSpy opened(&device, &MediaDevice::opened);
    ASSERT_TRUE(device.open(QString::fromLocal8Bit(stuck)));
    device.play();
    ASSERT_TRUE(refused.wait(10000));
    EXPECT_EQ(refused.first().first().toString(), "stuck.mid could not be opened within 0.5 seconds.");
    EXPECT_EQ(device.mode(), MediaDevice::Mode::NotOpen);

    // The abandoned opening finishes once the pipe gives way, and is not heard of.
    device.setOpeningTimeLimit(10000);
    const int writer = ::open(stuck.constData(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ::close(writer);
    ASSERT_TRUE(device.open(dir.filePath("tone.wav")));
    ASSERT_TRUE(waitUntilOpen(device));
    EXPECT_EQ(device.fileName(), dir.filePath("tone.wav"));
    EXPECT_EQ(device.length(), 400);
    EXPECT_EQ(refused.size(), 1);
    EXPECT_EQ(opened.size(), 1);
}

// The samples stay on disk until they play: a long sound costs no more memory than a short one.
TEST(MediaDevice, ALongWaveSoundIsReadAsItPlays) {
    TRESKO_SKIP_WITHOUT_SOUND_SERVER();
    QTemporaryDir dir;
    constexpr qint64 kBytes = qint64(900) << 20;
    ASSERT_TRUE(writeSparseWave(dir.filePath("long.wav"), kBytes));
    const qint64 before = residentKilobytes();
    MediaDevice device;
    ASSERT_TRUE(device.open(dir.filePath("long.wav")));
    ASSERT_TRUE(waitUntilOpen(device));
    EXPECT_EQ(device.length(), kBytes * 1000 / 44100);
    device.setPosition(*device.length() - 600);
    QSignalSpy done(&device, &MediaDevice::done);
    device.play();
    ASSERT_TRUE(done.wait(8000));
    EXPECT_LT(residentKilobytes() - before, 64 * 1024);
}

TEST(MediaDevice, AWaveSoundPausesWhereItIsAndPlaysOnFromAChosenPlace) {
    TRESKO_SKIP_WITHOUT_SOUND_SERVER();
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeWav(dir.filePath("tone.wav"), 2000));
    MediaDevice device;
    ASSERT_TRUE(device.open(dir.filePath("tone.wav")));
    ASSERT_TRUE(waitUntilOpen(device));
    QSignalSpy done(&device, &MediaDevice::done);
    device.play();
    EXPECT_EQ(device.mode(), MediaDevice::Mode::Playing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.position() > 200; }, 5000));
    device.pause();
    EXPECT_EQ(device.mode(), MediaDevice::Mode::Paused);
    const qint64 paused = device.position();
    QTest::qWait(300);
    EXPECT_EQ(device.position(), paused);

    device.setPosition(1700);
    EXPECT_EQ(device.position(), 1700);
    EXPECT_EQ(device.mode(), MediaDevice::Mode::Paused);
    device.play();
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(device.mode(), MediaDevice::Mode::Stopped);
    EXPECT_EQ(device.position(), 0);

    device.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.position() > 0; }, 5000));
    device.stop();
    EXPECT_EQ(device.mode(), MediaDevice::Mode::Stopped);
    EXPECT_EQ(device.position(), 0);
}

// Windows open one sound after another as the user clicks through photos, often before
// the last one has begun to play.
TEST(MediaDevice, OpensOneSoundAfterAnotherWithoutWaiting) {
    TRESKO_SKIP_WITHOUT_SOUND_SERVER();
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeWav(dir.filePath("low.wav"), 800, 220));
    ASSERT_TRUE(test::writeWav(dir.filePath("high.wav"), 800, 880, 11025));
    ASSERT_TRUE(test::writeMidi(dir.filePath("note.mid")));
    MediaDevice device;
    for (int i = 0; i < 30; ++i) {
        const QString name = i % 3 == 0 ? "note.mid" : i % 3 == 1 ? "high.wav" : "low.wav";
        ASSERT_TRUE(device.open(dir.filePath(name))) << i;
        device.play();
        EXPECT_EQ(device.mode(), MediaDevice::Mode::Playing) << i;
        QTest::qWait(i % 4 * 10);
    }
    ASSERT_TRUE(waitUntilOpen(device));
    EXPECT_EQ(device.mode(), MediaDevice::Mode::Playing);
    device.close();
    EXPECT_EQ(device.mode(), MediaDevice::Mode::NotOpen);
}

// Heard on a speaker of the test's own: the song from its first note on, however long after
// opening it plays, and about as loud as a recorded sound.
TEST(MediaDevice, AMidiSongIsHeardWholeAndAsLoudAsARecording) {
    TRESKO_SKIP_WITHOUT_SOUND_SERVER();
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeWav(dir.filePath("tone.wav"), 500));
    ASSERT_TRUE(test::writeMidi(dir.filePath("tune.mid"), {{0, 150, 84}, {800, 150, 84}}));
    const auto heard = [&](const QString& name, int wait) {
        test::SpeakerRecording speaker;
        EXPECT_TRUE(speaker.started());
        MediaDevice device;
        EXPECT_TRUE(device.open(dir.filePath(name)));
        EXPECT_TRUE(waitUntilOpen(device));
        QTest::qWait(wait);  // the user takes a while to press Play
        QSignalSpy done(&device, &MediaDevice::done);
        device.play();
        EXPECT_TRUE(done.wait(8000));
        QTest::qWait(200);  // what is still on its way to the speaker
        return speaker.stop();
    };
    const int recording = test::loudest(heard("tone.wav", 0));
    EXPECT_GT(recording, 8000);
    for (int wait : {300, 2000}) {
        SCOPED_TRACE(wait);
        const std::vector<int> song = heard("tune.mid", wait);
        const int loudest = test::loudest(song);
        EXPECT_GT(loudest, recording / 2);
        const std::vector<int> notes = test::onsets(song, loudest / 6);
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_NEAR(notes[1] - notes[0], 800, 40);
        EXPECT_NEAR(test::heardFor(song, loudest / 6), 950, 60);  // to the end of the last note
    }
}
