#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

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
