#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "platform/multimedia/media_device.h"
#include "support/sounds.h"

using namespace tresko;

TEST(MediaDevice, PlaysWaveAndMidiToTheirEnd) {
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeWav(dir.filePath("tone.wav"), 400));
    ASSERT_TRUE(test::writeMidi(dir.filePath("note.mid")));
    struct Sound {
        const char* name;
        qint64 length;
    };
    for (const Sound& sound : {Sound{"tone.wav", 400}, Sound{"note.mid", 500}}) {
        const char* name = sound.name;
        MediaDevice device;
        ASSERT_TRUE(device.open(dir.filePath(name))) << name;
        EXPECT_EQ(device.mode(), MediaDevice::Mode::Stopped) << name;
        EXPECT_NEAR(device.length(), sound.length, 60) << name;
        QSignalSpy done(&device, &MediaDevice::done);
        device.play();
        EXPECT_TRUE(done.wait(8000)) << name;
        device.close();
        EXPECT_EQ(device.mode(), MediaDevice::Mode::NotOpen);
    }
}

TEST(MediaDevice, WhatCannotOpenFailsQuietly) {
    QTemporaryDir dir;
    QFile junk(dir.filePath("junk.wav"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a sound at all");
    junk.close();
    MediaDevice device;
    EXPECT_FALSE(device.open(dir.filePath("missing.wav")));
    EXPECT_FALSE(device.open(junk.fileName()));
    EXPECT_FALSE(device.isOpen());
    device.play();
    device.pause();
    device.stop();
    EXPECT_EQ(device.mode(), MediaDevice::Mode::NotOpen);
    EXPECT_EQ(device.length(), 0);
}

TEST(MediaDevice, AWaveSoundPausesWhereItIsAndPlaysOnFromAChosenPlace) {
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeWav(dir.filePath("tone.wav"), 2000));
    MediaDevice device;
    ASSERT_TRUE(device.open(dir.filePath("tone.wav")));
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
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeWav(dir.filePath("low.wav"), 800, 220));
    ASSERT_TRUE(test::writeWav(dir.filePath("high.wav"), 800, 880, 11025));
    MediaDevice device;
    for (int i = 0; i < 30; ++i) {
        const QString name = i % 2 ? "high.wav" : "low.wav";
        ASSERT_TRUE(device.open(dir.filePath(name))) << i;
        device.play();
        EXPECT_EQ(device.mode(), MediaDevice::Mode::Playing) << i;
        QTest::qWait(i % 3 * 10);
    }
    device.close();
    EXPECT_EQ(device.mode(), MediaDevice::Mode::NotOpen);
}
