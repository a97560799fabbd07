/*
 * Tests the viewer's two sound devices against a real sound server: MMControl2 plays the album's
 * music, and MMControl1 plays a photo's sound, whether it starts from a tile's icon, from the zoom
 * window or from playPhotoSound. Starting a photo's sound closes the music, and MMControl1's done
 * signal brings the music back from where it stopped. Closing the zoom ends only a sound the zoom
 * itself started. The fixture opens the Holiday album in its constructor, which runs before SetUp
 * can skip the test when no sound server is present. The last test records the speaker to check
 * that WAV and MIDI sounds are actually heard.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>


#include "browsing/zoom_openers.h"
#include "browsing/viewer_openers.h"
#include "browsing/viewer_window.h"
#include "browsing/zoom_window.h"
#include "browsing/search_window.h"
#include "platform/multimedia/media_device.h"
#include "support/main_window_fixture.h"
#include "support/sounds.h"
#include "support/speaker.h"

using namespace tresko;

namespace {

// Two photos in the sub-album "Holiday", which has its own music; HD00001 has a sound.
class ViewerSoundTest : public ::testing::Test {
protected:
    ViewerSoundTest() : tresko(std::vector<test::SubAlbum>{{"Holiday", {}}}, test::photoIds(2)) {
        tresko.context->data.AlbumDB.execute(
            "INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (1, 'HD00001', 0), (1, 'HD00002', 1)");
        // Only HD00001 gets a photo sound; A1.wav is the music file that the second test reopens
        // on MMControl2.
        test::writeWav(tresko.folder.path("Audio/00001.WAV"), 300, 660);
        test::writeWav(tresko.folder.path("Audio/A1.wav"), 3000, 440);
        tresko.requeryShared();
        // Opening the viewer here means each test starts with the album's music already playing.
        tresko.window->findChild<QAction*>("mnuSubAlbums(1)")->trigger();
        viewer = loadedViewer(tresko.context->windows);
    }

    void SetUp() override { TRESKO_SKIP_WITHOUT_SOUND_SERVER(); }

    test::MainWindowFixture tresko;
    Viewer* viewer = nullptr;
};

TEST_F(ViewerSoundTest, ThePhotosSoundPausesTheAlbumsMusicWhichGoesOnFromWhereItStopped) {
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->Image3[0]->isVisible());   // found whatever the case of ".WAV"
    EXPECT_FALSE(viewer->Image3[1]->isVisible());  // no sound
    ASSERT_EQ(viewer->MMControl2->mode(), MediaDevice::Mode::Playing);
    // Lets the music run long enough that a restart from zero could not reach the sampled position
    // within the 300 ms wait below.
    QTest::qWait(600);
    const qint64 before = viewer->MMControl2->position();
    // The spy is created before the click so that a short sound's done signal cannot be missed.
    QSignalSpy done(viewer->MMControl1, &MediaDevice::done);
    QTest::mouseClick(viewer->Image3[0], Qt::LeftButton);
    EXPECT_EQ(viewer->MMControl2->mode(), MediaDevice::Mode::NotOpen);
    EXPECT_EQ(viewer->MMControl1->mode(), MediaDevice::Mode::Playing);
    ASSERT_TRUE(done.wait(8000));
    EXPECT_EQ(viewer->MMControl2->mode(), MediaDevice::Mode::Playing);
    QTest::qWait(300);
    // Had the music restarted from zero, about 300 ms of play would fall short of the roughly 600
    // ms sampled before, and this check would fail.
    EXPECT_GE(viewer->MMControl2->position(), before);

    MediaDevice* music = viewer->MMControl2;
    QSignalSpy closing(viewer, &QObject::destroyed);
    QTest::mouseClick(viewer->Command4, Qt::LeftButton);  // Done stops both
    // When the viewer has been destroyed, the || stops before music is read, so the stored pointer
    // is used only while the window is still alive.
    EXPECT_TRUE(closing.wait(2000) || music->mode() == MediaDevice::Mode::NotOpen);
}

TEST_F(ViewerSoundTest, TheMusicLoopsAndTheZoomWindowsSoundPausesIt) {
    ASSERT_TRUE(viewer);
    // A short music file keeps playing past its own end.
    viewer->MMControl2->close();
    // The music device was closed just above, before its file is rewritten and reopened with
    // looping on.
    test::writeWav(tresko.folder.path("Audio/A1.wav"), 500, 440);
    ASSERT_TRUE(viewer->MMControl2->open(tresko.folder.path("Audio/A1.wav")));
    viewer->MMControl2->setLooping(true);
    viewer->MMControl2->play();
    QTest::qWait(1300);
    EXPECT_EQ(viewer->MMControl2->mode(), MediaDevice::Mode::Playing);

    // HD00001 has a sound, so the zoom opened on it shows its sound icon.
    QTest::mouseDClick(viewer->Image1[0], Qt::LeftButton);
    Zoom* zoom = loadedZoom(tresko.context->windows);
    ASSERT_TRUE(zoom);
    ASSERT_TRUE(zoom->Image3->isVisible());
    // The zoom's sound plays through the viewer's MMControl1, so the viewer's device is the one
    // watched.
    QSignalSpy done(viewer->MMControl1, &MediaDevice::done);
    QTest::mouseClick(zoom->Image3, Qt::LeftButton);
    EXPECT_EQ(viewer->MMControl2->mode(), MediaDevice::Mode::NotOpen);
    ASSERT_TRUE(done.wait(8000));
    EXPECT_EQ(viewer->MMControl2->mode(), MediaDevice::Mode::Playing);
}

TEST_F(ViewerSoundTest, TheZoomWindowsPhotoSoundEndsWithTheWindow) {
    ASSERT_TRUE(viewer);
    test::writeWav(tresko.folder.path("Audio/00001.WAV"), 5000, 660);
    QTest::mouseDClick(viewer->Image1[0], Qt::LeftButton);
    Zoom* zoom = loadedZoom(tresko.context->windows);
    ASSERT_TRUE(zoom);
    QTest::mouseClick(zoom->Image3, Qt::LeftButton);
    ASSERT_EQ(viewer->MMControl1->mode(), MediaDevice::Mode::Playing);
    // Command1 closes the zoom, which must end the photo sound it started.
    QTest::mouseClick(zoom->Command1, Qt::LeftButton);
    EXPECT_EQ(viewer->MMControl1->mode(), MediaDevice::Mode::NotOpen);
    EXPECT_EQ(viewer->MMControl2->mode(), MediaDevice::Mode::Playing);  // the album's music goes on

    // A sound the viewer itself plays is not the zoom window's to end.
    QTest::mouseDClick(viewer->Image1[1], Qt::LeftButton);
    zoom = loadedZoom(tresko.context->windows);
    ASSERT_TRUE(zoom);
    // The zoom now shows HD00002, which has no sound, so the sound started from the viewer's own
    // icon does not belong to the zoom.
    QTest::mouseClick(viewer->Image3[0], Qt::LeftButton);
    QTest::mouseClick(zoom->Command1, Qt::LeftButton);
    EXPECT_EQ(viewer->MMControl1->mode(), MediaDevice::Mode::Playing);
}

// Records the speaker while a sound plays through the viewer; returns the loudest sample.
int loudestWhilePlaying(Viewer* viewer, const QString& path) {
    test::SpeakerRecording speaker;
    // Returns -1 when recording cannot start or the sound does not end within 8 seconds, either of
    // which fails the caller's EXPECT_GT.
    if (!speaker.started()) return -1;
    // The music is closed first so that only the photo's sound reaches the recording.
    viewer->MMControl2->close();
    QSignalSpy done(viewer->MMControl1, &MediaDevice::done);
    viewer->playPhotoSound(path);
    if (!done.wait(8000)) return -1;
    // A short pause after done keeps the sound's tail in the recording.
    QTest::qWait(300);
    return test::loudest(speaker.stop());
}

TEST_F(ViewerSoundTest, WaveAndMidiSoundsReachTheSpeaker) {
    ASSERT_TRUE(viewer);
    EXPECT_GT(loudestWhilePlaying(viewer, tresko.folder.path("Audio/00001.WAV")), 1000);
    // A MIDI song plays about as loud as the recording.
    ASSERT_TRUE(test::writeMidi(tresko.folder.path("Audio/00002.mid")));
    EXPECT_GT(loudestWhilePlaying(viewer, tresko.folder.path("Audio/00002.mid")), 6000);
}

}  // namespace
