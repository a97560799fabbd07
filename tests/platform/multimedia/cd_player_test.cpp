/*
 * Exercises CdPlayer against cue-sheet disc images written into a temporary directory. It covers
 * opening and closing, the reasons given when a path holds no audio CD, and the track buttons
 * while stopped, paused and playing. It also checks playback timing against a wall clock.
 * Positions and lengths are milliseconds from the start of the disc, so the default image is
 * expected to hold two tracks in 4000 ms, with track 2 starting at 2000. Tests that need sound
 * call TRESKO_SKIP_WITHOUT_SOUND_SERVER first, and the last test reruns itself in a child process
 * whose sound server cannot be reached.
 */
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#include "platform/multimedia/cd_player.h"
#include "support/cd_image.h"
#include "support/child_test.h"
#include "support/speaker.h"

using namespace tresko;

namespace {

// True only when the file opened and every byte was written, so a short write fails the ASSERT
// that calls it.
bool writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The state every closed player must show, whether it was closed by close() or by a failed open:
// not open, mode NotOpen, and every count and time zero.
void expectClosed(const CdPlayer& player) {
    EXPECT_FALSE(player.isOpen());
    EXPECT_EQ(player.mode(), DeviceMode::NotOpen);
    EXPECT_EQ(player.trackCount(), 0);
    EXPECT_EQ(player.currentTrack(), 0);
    EXPECT_EQ(player.length(), 0);
    EXPECT_EQ(player.position(), 0);
}

class CdPlayerTest : public ::testing::Test {
protected:
    // An empty path means the image could not be written, and every test here would then fail for
    // the wrong reason.
    void SetUp() override { ASSERT_FALSE(image.isEmpty()); }

    // Opens the image, failing the test when it does not open.
    void openImage() {
        QString error;
        ASSERT_TRUE(player.open(image, &error)) << error.toStdString();
    }

    // dir must stay declared before image, because members initialize in declaration order and
    // image is written into dir.path(); swapping them would use a directory not yet made.
    QTemporaryDir dir;
    QString image = test::writeCdImage(dir.path());
    // Declared last, so it is destroyed first, before the directory holding its image is removed.
    CdPlayer player;
};

TEST_F(CdPlayerTest, AnImageOpensStoppedAtTheStartOfItsFirstTrack) {
    // The spy exists before opening, so it counts the change from NotOpen to Stopped as one; close
    // adds a second.
    QSignalSpy modes(&player, &CdPlayer::modeChanged);
    openImage();
    EXPECT_TRUE(player.isOpen());
    EXPECT_EQ(player.trackCount(), 2);
    EXPECT_EQ(player.length(), 4000);
    EXPECT_EQ(player.mode(), DeviceMode::Stopped);
    EXPECT_EQ(player.currentTrack(), 1);
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(modes.size(), 1);
    player.close();
    expectClosed(player);
    EXPECT_EQ(modes.size(), 2);
}

// A player goes with its parent's children, when the parent that listens is half destroyed:
// its closing must reach no one.
TEST_F(CdPlayerTest, APlayerThatGoesWithADiscOpenTellsNoOne) {
    // Made on the heap so the test chooses the moment it is destroyed, with a disc open and a
    // listener connected.
    auto going = std::make_unique<CdPlayer>();
    QString error;
    ASSERT_TRUE(going->open(image, &error)) << error.toStdString();
    int told = 0;
    QObject::connect(going.get(), &CdPlayer::modeChanged, [&told] { ++told; });
    // Destroying the player with its disc open must not emit modeChanged, so told must stay 0.
    going.reset();
    EXPECT_EQ(told, 0);
}

TEST_F(CdPlayerTest, WhatHoldsNoAudioCdLeavesThePlayerClosedWithAReason) {
    const QString junk = dir.filePath(QStringLiteral("junk.cue"));
    ASSERT_TRUE(writeFile(junk, "these are not the tracks of a disc\n"));
    QTemporaryDir dataDisc;
    const QString data = dataDisc.filePath(QStringLiteral("x.cue"));
    // A disc whose only track is a MODE1 data track, so the cue sheet parses but holds no audio.
    ASSERT_TRUE(writeFile(data, "FILE \"x.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"));
    // The cue sheet's file must exist with a real size, here 150 sectors of zeros.
    ASSERT_TRUE(writeFile(dataDisc.filePath(QStringLiteral("x.bin")), QByteArray(150 * kCdSectorBytes, '\0')));
    const QString missing = dir.filePath(QStringLiteral("missing.cue"));
    struct Case {
        QString drive;
        QString reason;  // the whole reason, or how it starts when it ends with "..."
    };
    // Four failures, in order: a path that does not exist, a directory, a file that is not a cue
    // sheet, and a disc with no audio track.
    for (const Case& c : {Case{missing, QStringLiteral("No CD drive or CD image was found at %1.").arg(missing)},
                          Case{dir.path(), QStringLiteral("No CD drive or CD image was found at %1.").arg(dir.path())},
                          Case{junk, QStringLiteral("%1 is not a CD image...").arg(junk)},
                          Case{data, QStringLiteral("There is no audio CD in the drive.")}}) {
        SCOPED_TRACE(c.drive.toStdString());
        // Each case begins with a disc open, so a failed open must also close the disc that was
        // open before.
        openImage();
        QString error;
        EXPECT_FALSE(player.open(c.drive, &error));
        // For example, "junk.cue is not a CD image..." loses its three dots and is compared as a
        // prefix, since the rest of that reason is not fixed.
        if (c.reason.endsWith(QLatin1String("...")))
            EXPECT_TRUE(error.startsWith(c.reason.chopped(3))) << error.toStdString();
        else
            EXPECT_EQ(error, c.reason);
        expectClosed(player);
        // Commands on a closed player do nothing.
        player.play();
        player.next();
        player.stop();
        expectClosed(player);
    }
}

TEST_F(CdPlayerTest, WithoutADriveOpeningSaysSoAtOnce) {
    QElapsedTimer clock;
    clock.start();
    QString error;
    // An empty name asks for a drive rather than an image; a machine with an audio CD inserted
    // cannot show a failure, so the test skips.
    if (player.open(QString(), &error)) GTEST_SKIP() << "this machine has an audio CD in its drive";
    expectClosed(player);
    // A machine with a drive may say the other two.
    if (error == QLatin1String("No CD drive was found.")) {
        // Finding no drive at all must take less than a second.
        EXPECT_LT(clock.elapsed(), 1000);
    } else if (error != QLatin1String("There is no audio CD in the drive.")) {
        EXPECT_TRUE(error.startsWith(QLatin1String("The CD could not be read"))) << error.toStdString();
    }
}

TEST_F(CdPlayerTest, TheTrackButtonsStepWhileStopped) {
    openImage();
    struct Step {
        const char* button;
        void (CdPlayer::*press)();
        int track;
        qint64 position;
    };
    // Each step starts where the last one ended. next moves from track 1 to 2000 ms, while next on
    // the last track, stop and pause change nothing. previous then returns to track 1 at 0 and
    // stays there. The mode stays Stopped throughout.
    for (const Step& step : {Step{"next", &CdPlayer::next, 2, 2000}, Step{"next on the last track", &CdPlayer::next, 2, 2000},
                             Step{"stop", &CdPlayer::stop, 2, 2000}, Step{"pause", &CdPlayer::pause, 2, 2000},
                             Step{"previous", &CdPlayer::previous, 1, 0},
                             Step{"previous on the first track", &CdPlayer::previous, 1, 0}}) {
        SCOPED_TRACE(step.button);
        (player.*step.press)();
        EXPECT_EQ(player.mode(), DeviceMode::Stopped);
        EXPECT_EQ(player.currentTrack(), step.track);
        EXPECT_EQ(player.position(), step.position);
    }
    // 0 and 3 lie outside the two tracks, so playTrack ignores them: the player stays on track 1,
    // where the loop above ended, and does not start playing.
    for (int track : {0, 3}) {
        player.playTrack(track);
        EXPECT_EQ(player.mode(), DeviceMode::Stopped);
        EXPECT_EQ(player.currentTrack(), 1);
    }
}

TEST_F(CdPlayerTest, TrackTwoPlaysPausesAndResumesToTheEndOfTheDisc) {
    TRESKO_SKIP_WITHOUT_SOUND_SERVER();
    openImage();
    QSignalSpy done(&player, &CdPlayer::done);
    QSignalSpy failed(&player, &CdPlayer::failed);
    QElapsedTimer clock;
    clock.start();
    player.playTrack(2);
    ASSERT_EQ(player.mode(), DeviceMode::Playing);
    EXPECT_EQ(player.currentTrack(), 2);
    // Playback starts at track 2's start of 2000 ms, or just past it if sound has already gone
    // out.
    EXPECT_GE(player.position(), 2000);
    // The position is what was heard, never what was read ahead or is still on its way.
    qint64 ahead = -2000;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            ahead = std::max(ahead, player.position() - 2000 - clock.elapsed());
            return player.position() > 2500;
        },
        3000));
    EXPECT_LE(ahead, 20);

    player.pause();
    EXPECT_EQ(player.mode(), DeviceMode::Paused);
    const qint64 paused = player.position();
    QTest::qWait(400);
    // While paused, the position may move by at most 20 ms over the 400 ms wait.
    EXPECT_NEAR(player.position(), paused, 20);
    EXPECT_EQ(player.currentTrack(), 2);
    player.play();
    EXPECT_EQ(player.mode(), DeviceMode::Playing);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.position() > paused + 200; }, 3000));

    ASSERT_TRUE(done.wait(5000));
    // Two seconds of sound and the pause take their time.
    EXPECT_GE(clock.elapsed(), 2000 + 400 - 100);
    EXPECT_EQ(player.mode(), DeviceMode::Stopped);
    // At the end of the disc the player stops and rewinds to track 1 at 0, and done fires exactly
    // once with no failure.
    EXPECT_EQ(player.currentTrack(), 1);
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(done.size(), 1);
    EXPECT_TRUE(failed.isEmpty());
}

TEST_F(CdPlayerTest, StopAndTheTrackButtonsWhilePlaying) {
    TRESKO_SKIP_WITHOUT_SOUND_SERVER();
    // Tracks long enough to be more than two seconds into one.
    image = test::writeCdImage(dir.path(), {{440, 3}, {1320, 3}});
    openImage();
    player.playTrack(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.position() > 2200; }, 4000));
    player.previous();  // back to the start of the track
    EXPECT_EQ(player.mode(), DeviceMode::Playing);
    EXPECT_EQ(player.currentTrack(), 1);
    EXPECT_LT(player.position(), 300);

    player.next();
    EXPECT_EQ(player.mode(), DeviceMode::Playing);
    EXPECT_EQ(player.currentTrack(), 2);
    // Track 2 of this image is expected to begin at 3000 ms, so a position at or past that shows
    // the jump landed there.
    EXPECT_GE(player.position(), 3000);
    player.previous();  // hardly into track 2: back to track 1
    EXPECT_EQ(player.mode(), DeviceMode::Playing);
    EXPECT_EQ(player.currentTrack(), 1);
    EXPECT_LT(player.position(), 300);

    player.pause();
    // While paused, next moves to track 2's start but leaves the player paused.
    player.next();
    EXPECT_EQ(player.mode(), DeviceMode::Paused);
    EXPECT_EQ(player.position(), 3000);
    player.play();
    EXPECT_EQ(player.mode(), DeviceMode::Playing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.position() > 3300; }, 3000));
    // stop keeps the current track and returns to that track's start, 3000 ms, not to the start of
    // the disc.
    player.stop();
    EXPECT_EQ(player.mode(), DeviceMode::Stopped);
    EXPECT_EQ(player.currentTrack(), 2);
    EXPECT_EQ(player.position(), 3000);
}

// Heard on a speaker of the test's own, where no other test's sound mixes in.
TEST(CdPlayerSound, TheSpeakerHearsTrackTwosToneNotTrackOnes) {
    TRESKO_SKIP_WITHOUT_SOUND_SERVER();
    QTemporaryDir dir;
    CdPlayer player;
    QString error;
    ASSERT_TRUE(player.open(test::writeCdImage(dir.path()), &error)) << error.toStdString();
    test::SpeakerRecording speaker;
    ASSERT_TRUE(speaker.started());
    QSignalSpy done(&player, &CdPlayer::done);
    player.playTrack(2);
    ASSERT_TRUE(done.wait(6000));
    // Lets sound still on its way reach the recording before it is stopped.
    QTest::qWait(300);
    const std::vector<int> heard = speaker.stop();
    EXPECT_GT(test::loudest(heard), 1000);
    const int track2 = test::kTwoTones[1].frequency;
    // The heard pitch must lie within ten percent of track 2's tone.
    EXPECT_NEAR(test::pitch(heard), track2, track2 / 10);
}

// Runs again in a child process whose sound server cannot be reached, so that the case of
// a machine without a sound output is tried wherever the tests run.
TEST(CdPlayerSound, WithoutASoundOutputPlayingSaysSoAndThePlayerStaysUsable) {
    // When a real output exists, the test reruns itself in a child cut off from its sound server;
    // an empty failure string from the child means it passed.
    if (!QMediaDevices::defaultAudioOutput().isNull()) {
        QTemporaryDir runtime;
        EXPECT_EQ(test::failureOfChild(test::withoutSoundServer(runtime.path())).toStdString(), "");
        return;
    }
    QTemporaryDir dir;
    CdPlayer player;
    QString error;
    ASSERT_TRUE(player.open(test::writeCdImage(dir.path()), &error)) << error.toStdString();
    QSignalSpy failed(&player, &CdPlayer::failed);
    player.playTrack(2);
    // playTrack reports the missing output at once, through a single failed signal.
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.first().first().toString(), QStringLiteral("No sound output device was found."));
    EXPECT_EQ(player.mode(), DeviceMode::Stopped);
    // Nothing plays, but the chosen track is kept and the track buttons still work.
    EXPECT_EQ(player.currentTrack(), 2);
    player.previous();
    EXPECT_EQ(player.currentTrack(), 1);
    player.play();
    // A later play fails again with another signal rather than closing the player.
    EXPECT_EQ(failed.size(), 2);
    EXPECT_TRUE(player.isOpen());
    EXPECT_EQ(player.mode(), DeviceMode::Stopped);
}

}  // namespace
