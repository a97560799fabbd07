#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "browsing/full_screen.h"
#include "browsing/search_window.h"
#include "browsing/viewer_window.h"
#include "browsing/zoom_window.h"
#include "editing/data_editor_openers.h"
#include "platform/twips.h"
#include "shell/position_marker.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/pictures.h"

using namespace tresko;

namespace {

// Three photos: a small one (40 x 30 pixels), one of 456 x 342 pixels (6840 x 5130 twips,
// fits the view at its own size) and a large one. HD00002 shows Anna marked at 2880, 1440.
class ZoomWindowTest : public ::testing::Test {
protected:
    ZoomWindowTest() : tresko(std::vector<test::SubAlbum>{}, test::photoIds(3)) {
        db::Connection& album = tresko.context->data.AlbumDB;
        album.execute("UPDATE PhotoAlbum SET Year = 1900 + CAST(substr(PictureID, 3) AS INTEGER)");
        album.execute("INSERT INTO Appearances (AppearancesNames) VALUES ('Anna')");
        album.execute("UPDATE PhotoAlbum SET NamesInPhoto = '001,', NamesCords = '001-2880X1440,' WHERE PictureID = 'HD00002'");
        test::writeJpeg(tresko.folder.path("Photos/00001.jpg"), 40, 30);
        test::writeJpeg(tresko.folder.path("Photos/00002.jpg"), 456, 342);
        test::writeJpeg(tresko.folder.path("Photos/00003.jpg"), 1600, 1200);
        for (db::Recordset* shared : tresko.context->data.recordsets()) shared->requery();
        wireDataEditor(*tresko.context, *tresko.window);
        wireSearch(*tresko.context, *tresko.window);
        wireViewer(*tresko.context, *tresko.window);
        tresko.window->findChild<QAction*>("mnuSubAlbums(0)")->trigger();
        viewer = loadedViewer(tresko.context->windows);
    }

    Zoom* zoomOnTile(int slot) {
        QTest::mouseClick(viewer->Image1[slot], Qt::LeftButton);
        QTest::mouseClick(viewer->Command6, Qt::LeftButton);
        return loadedZoom(tresko.context->windows);
    }

    test::MainWindowFixture tresko;
    Viewer* viewer = nullptr;
};

TEST_F(ZoomWindowTest, OpensOnTheSelectedPhotoAndStepsToTheEnds) {
    Zoom* zoom = zoomOnTile(1);
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->windowTitle(), "Full Size View: Master Album");
    EXPECT_EQ(zoom->Label1->text(), "2 Of 3");
    EXPECT_EQ(zoom->txtYear->text(), "1902");
    // It fits the view: shown at its own size.
    EXPECT_NEAR(twipsGeometry(zoom->Image1).width(), 6840, 1);
    test::MessageRecorder messages;
    QTest::mouseClick(zoom->Command2, Qt::LeftButton);
    EXPECT_EQ(zoom->Label1->text(), "3 Of 3");
    EXPECT_NEAR(twipsGeometry(zoom->Image1).width(), 8285, 1);  // too large: fitted
    QTest::mouseClick(zoom->Command2, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "No More Records");
    EXPECT_EQ(messages.messages[0].title, "Next Photo");
    QTest::mouseClick(zoom->Command6, Qt::LeftButton);
    EXPECT_EQ(zoom->Label1->text(), "1 Of 3");
    QTest::mouseClick(zoom->Command3, Qt::LeftButton);
    EXPECT_EQ(messages.messages.back().title, "Previous Photo");
    QTest::mouseClick(zoom->Command7, Qt::LeftButton);
    EXPECT_EQ(zoom->Label1->text(), "3 Of 3");
    QTest::mouseClick(zoom->Command3, Qt::LeftButton);
    EXPECT_EQ(zoom->Label1->text(), "2 Of 3");
}

TEST_F(ZoomWindowTest, ZoomingInAndOutStopsAtItsLimits) {
    Zoom* zoom = zoomOnTile(1);  // 6840 x 5130 twips
    ASSERT_TRUE(zoom);
    for (int i = 0; i < 3; ++i) QTest::mouseClick(zoom->Command4, Qt::LeftButton);
    EXPECT_NEAR(twipsGeometry(zoom->Image1).width(), 6840 * 3.375, 2);
    EXPECT_TRUE(zoom->HScroll1->isEnabled());
    QTest::mouseClick(zoom->Command4, Qt::LeftButton);  // past 32767 / 1.5: refused
    EXPECT_FALSE(zoom->Command4->isEnabled());
    EXPECT_NEAR(twipsGeometry(zoom->Image1).width(), 6840 * 3.375, 2);
    QTest::mouseClick(zoom->Command5, Qt::LeftButton);
    EXPECT_TRUE(zoom->Command4->isEnabled());
    zoom->HScroll1->setValue(500);
    EXPECT_NEAR(twipsGeometry(zoom->Image1).left(), -500, 15);

    QTest::mouseClick(zoom->Command6, Qt::LeftButton);  // 600 x 450 twips
    QTest::mouseClick(zoom->Command5, Qt::LeftButton);
    EXPECT_FALSE(zoom->Command5->isEnabled());
    EXPECT_NEAR(twipsGeometry(zoom->Image1).width(), 600, 1);
}

TEST_F(ZoomWindowTest, ANameShowsItsMarkerScaledByTheLongerSide) {
    Zoom* zoom = zoomOnTile(1);
    ASSERT_TRUE(zoom);
    ASSERT_EQ(zoom->gridNames->item(0, 0)->text(), "   Anna");
    EXPECT_EQ(zoom->gridNames->rowCount(), 7);
    QTest::mouseClick(zoom->gridNames->viewport(), Qt::LeftButton, {},
                      zoom->gridNames->visualItemRect(zoom->gridNames->item(0, 0)).center());
    ASSERT_TRUE(zoom->Picture1->isVisible());
    const double scale = 6840.0 / 5760;
    EXPECT_NEAR(twipsGeometry(zoom->Picture1).left(), 2880 * scale - kMarkerLeftOfPoint, 2);
    EXPECT_NEAR(twipsGeometry(zoom->Picture1).top(), 1440 * scale - kMarkerAbovePoint, 2);
}

TEST_F(ZoomWindowTest, ASlideShowOfThreePhotosWraps) {
    Zoom* zoom = zoomOnTile(2);
    ASSERT_TRUE(zoom);
    zoom->VScroll2->setValue(1);
    EXPECT_EQ(zoom->Label2->text(), "1 Sec.");
    zoom->Check1->setChecked(true);
    EXPECT_TRUE(zoom->Timer1->isActive());
    EXPECT_EQ(zoom->Timer1->interval(), 1000);
    QStringList shown;
    for (int tick = 0; tick < 4; ++tick) {
        zoom->slideTick();
        shown << zoom->Label1->text();
    }
    // Past the last photo the show goes back to the first at the next tick.
    EXPECT_EQ(shown, (QStringList{"3 Of 3", "1 Of 3", "2 Of 3", "3 Of 3"}));
    zoom->Check1->setChecked(false);
    EXPECT_FALSE(zoom->Timer1->isActive());
    QTest::mouseClick(zoom->Command1, Qt::LeftButton);
    EXPECT_EQ(loadedZoom(tresko.context->windows), nullptr);
}

TEST_F(ZoomWindowTest, FullScreenKeysStepToggleTheShowAndAnyOtherKeyComesBack) {
    Zoom* zoom = zoomOnTile(0);
    ASSERT_TRUE(zoom);
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* full = qobject_cast<FullScreen*>(QApplication::activeModalWidget());
        ASSERT_TRUE(full);
        ran = true;
        test::MessageRecorder messages(MessageAnswer::No);
        QTest::keyClick(full, Qt::Key_Right);  // the second photo
        EXPECT_EQ(full->Image1->pixmap().size(), QSize(456, 342));
        QTest::keyClick(full, Qt::Key_Right);  // the third
        QTest::keyClick(full, Qt::Key_Right);  // past the last: start over? No
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, "No More Records, start over?");
        QTest::keyClick(full, Qt::Key_Left);  // back to the second
        QTest::keyClick(full, Qt::Key_Space);
        EXPECT_TRUE(zoom->Check1->isChecked());
        QTest::keyClick(full, Qt::Key_Space);
        EXPECT_FALSE(zoom->Check1->isChecked());
        QTest::keyClick(full, Qt::Key_Escape);
    });
    QTest::mouseClick(zoom->Command8, Qt::LeftButton);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(zoom->Command8->isChecked());
    EXPECT_EQ(zoom->Label1->text(), "2 Of 3");  // the photo shown last
}

TEST_F(ZoomWindowTest, ADoubleClickOnASearchThumbnailOpensItsPhoto) {
    tresko.window->mnuSearch->trigger();
    Search* search = loadedSearch(tresko.context->windows);
    ASSERT_TRUE(search);
    QTest::mouseClick(search->Command1, Qt::LeftButton);
    QTest::mouseDClick(search->Image1[2], Qt::LeftButton);
    Zoom* zoom = loadedZoom(tresko.context->windows);
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->windowTitle(), "Full Size Results For: ");
    EXPECT_EQ(zoom->Label1->text(), "3 Of 3");
    QTest::mouseDClick(search->Image1[5], Qt::LeftButton);  // an empty slot: nothing
    EXPECT_EQ(zoom->Label1->text(), "3 Of 3");
}

}  // namespace
