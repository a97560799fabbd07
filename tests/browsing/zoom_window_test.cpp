/*
 * Tests the zoom window, which shows one photo of the viewer's or the search's rows at a time. The
 * fixture builds an album of three photos, opens the viewer on sub-album 0, and opens the zoom by
 * selecting a thumbnail and clicking the viewer's Command6. Each test then drives the zoom's
 * buttons, scroll bars, names grid, keys, slide show and full-screen view. Positions are checked
 * in twips through twipsGeometry; the photos convert at 15 twips per pixel, so 456 pixels is 6840
 * twips. Several tests also check what the zoom shows after the viewer's rows or the photo files
 * change under it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include <functional>

#include "browsing/zoom_openers.h"
#include "browsing/viewer_openers.h"
#include "browsing/search_openers.h"
#include "browsing/comments_box_check.h"
#include "browsing/full_screen.h"
#include "browsing/search_window.h"
#include "browsing/viewer_window.h"
#include "browsing/zoom_window.h"
#include "editing/batch_editor.h"
#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "media/scan_window.h"
#include "platform/db/criteria.h"
#include "platform/imaging/picture.h"
#include "platform/twips.h"
#include "shell/position_marker.h"
#include "shell/start_page.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/modal_dialog.h"
#include "support/pictures.h"

using namespace tresko;

namespace {

// Three photos: a small one (40 x 30 pixels), one of 456 x 342 pixels (6840 x 5130 twips,
// fits the view at its own size) and a large one. HD00002 shows Anna marked at 2880, 1440.
class ZoomWindowTest : public ::testing::Test {
protected:
    ZoomWindowTest() : tresko(std::vector<test::SubAlbum>{}, test::photoIds(3)) {
        db::Connection& album = tresko.context->data.AlbumDB;
        // substr(PictureID, 3) drops the two-letter prefix, so HD00002 becomes 2 and its year
        // 1902, which the first test reads back.
        album.execute("UPDATE PhotoAlbum SET Year = 1900 + CAST(substr(PictureID, 3) AS INTEGER)");
        album.execute("INSERT INTO Appearances (AppearancesNames) VALUES ('Anna')");
        // NamesInPhoto lists the person by the number 001, and NamesCords gives that same number
        // its point, 2880 across and 1440 down, which the marker tests scale.
        album.execute("UPDATE PhotoAlbum SET NamesInPhoto = '001,', NamesCords = '001-2880X1440,', Description = 'Sunny' "
                      "WHERE PictureID = 'HD00002'");
        // At 15 twips per pixel, 40 x 30 pixels is the 600 x 450 twips that the zoom tests expect
        // for the first photo.
        test::writeJpeg(tresko.folder.path("Photos/00001.jpg"), 40, 30);
        test::writeJpeg(tresko.folder.path("Photos/00002.jpg"), 456, 342);
        test::writeJpeg(tresko.folder.path("Photos/00003.jpg"), 1600, 1200);
        // The rows were changed with direct SQL, so the shared recordsets are queried again before
        // any window reads them.
        tresko.requeryShared();
        tresko.window->findChild<QAction*>("mnuSubAlbums(0)")->trigger();
        viewer = loadedViewer(tresko.context->windows);
    }

    // Selects the tile at slot and clicks the viewer's Command6. Returns null if no zoom opened,
    // so callers assert on the result.
    Zoom* zoomOnTile(int slot) {
        QTest::mouseClick(viewer->Image1[slot], Qt::LeftButton);
        QTest::mouseClick(viewer->Command6, Qt::LeftButton);
        return loadedZoom(tresko.context->windows);
    }

    // Clicks Full [  ] and works in the full-screen view it opens; the work closes it with a
    // key, or, when it stopped early, the view is closed after it.
    void inFullScreen(Zoom* zoom, const std::function<void(FullScreen&)>& work) {
        // If the lambda's ASSERT fails, it returns before ran is set, and the EXPECT below then
        // reports that the work never ran.
        bool ran = false;
        // The zero-time single shot runs inside the modal loop that the Command8 click enters,
        // because the click does not return until the full-screen view closes.
        QTimer::singleShot(0, [&] {
            auto* full = qobject_cast<FullScreen*>(QApplication::activeModalWidget());
            ASSERT_TRUE(full);
            ran = true;
            work(*full);
            // Rejecting a view that is still open ends the modal loop, so the click on Command8
            // can return even when the work stopped early.
            if (full->isVisible()) full->reject();
        });
        QTest::mouseClick(zoom->Command8, Qt::LeftButton);
        EXPECT_TRUE(ran);
    }

    void clickName(Zoom* zoom, int row) {
        // Aims 10 pixels in from the left and 3 pixels below the row's top edge, so the click
        // lands inside that row.
        QTest::mouseClick(zoom->gridNames->viewport(), Qt::LeftButton, {},
                          QPoint(10, zoom->gridNames->rowViewportPosition(row) + 3));
    }

    test::MainWindowFixture tresko;
    Viewer* viewer = nullptr;
};

TEST_F(ZoomWindowTest, OpensOnTheSelectedPhotoAndStepsToTheEnds) {
    Zoom* zoom = zoomOnTile(1);
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->windowTitle(), "Full Size View: Master Album");
    // Slot 1 is the second of the three rows, so the counter reads "2 Of 3" and the year is 1902.
    EXPECT_EQ(zoom->Label1->text(), "2 Of 3");
    EXPECT_EQ(zoom->txtYear->text(), "1902");
    // It fits the view: shown at its own size.
    EXPECT_NEAR(twipsGeometry(zoom->Image1).width(), 6840, 1);
    test::MessageRecorder messages;
    // Command2 steps forward, Command3 steps back, Command6 jumps to the first photo and Command7
    // to the last. Stepping past either end leaves the counter as it was and shows one message.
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
    // Each Command4 click multiplies the size by 1.5, and 1.5³ = 3.375, so the width becomes 23085
    // twips. A fourth click would give 34627.5, which is more than 32767, so the button turns
    // itself off.
    EXPECT_NEAR(twipsGeometry(zoom->Image1).width(), 6840 * 3.375, 2);
    EXPECT_TRUE(zoom->HScroll1->isEnabled());
    QTest::mouseClick(zoom->Command4, Qt::LeftButton);  // past 32767 / 1.5: refused
    EXPECT_FALSE(zoom->Command4->isEnabled());
    EXPECT_NEAR(twipsGeometry(zoom->Image1).width(), 6840 * 3.375, 2);
    QTest::mouseClick(zoom->Command5, Qt::LeftButton);
    EXPECT_TRUE(zoom->Command4->isEnabled());
    // Setting the horizontal value to 500 moves the photo's left edge to -500; the 15-twip
    // tolerance allows one pixel of rounding.
    zoom->HScroll1->setValue(500);
    EXPECT_NEAR(twipsGeometry(zoom->Image1).left(), -500, 15);

    QTest::mouseClick(zoom->Command6, Qt::LeftButton);  // 600 x 450 twips
    QTest::mouseClick(zoom->Command5, Qt::LeftButton);
    // The first photo is already at its own 600 twips, so zooming out does nothing and disables
    // Command5.
    EXPECT_FALSE(zoom->Command5->isEnabled());
    EXPECT_NEAR(twipsGeometry(zoom->Image1).width(), 600, 1);
}

TEST_F(ZoomWindowTest, ANameShowsItsMarkerScaledByTheLongerSide) {
    Zoom* zoom = zoomOnTile(1);
    ASSERT_TRUE(zoom);
    ASSERT_EQ(zoom->gridNames->item(0, 0)->text(), "   Anna");
    // The grid keeps seven rows even though only Anna is listed. Row 3 is empty, and the click
    // there below hides the marker.
    EXPECT_EQ(zoom->gridNames->rowCount(), 7);
    QTest::mouseClick(zoom->gridNames->viewport(), Qt::LeftButton, {},
                      zoom->gridNames->visualItemRect(zoom->gridNames->item(0, 0)).center());
    ASSERT_TRUE(zoom->Picture1->isVisible());
    // The marker's point is scaled by the longer side over 5760. Here that gives 2880 × 6840 /
    // 5760 = 3420 twips from the photo's left and 1710 from its top, less the marker's own
    // offsets.
    const double scale = 6840.0 / 5760;
    const QRectF photo = twipsGeometry(zoom->Image1);
    EXPECT_NEAR(twipsGeometry(zoom->Picture1).left(), photo.left() + 2880 * scale - kMarkerLeftOfPoint, 2);
    EXPECT_NEAR(twipsGeometry(zoom->Picture1).top(), photo.top() + 1440 * scale - kMarkerAbovePoint, 2);
    clickName(zoom, 3);  // an empty row
    EXPECT_FALSE(zoom->Picture1->isVisible());
}

TEST_F(ZoomWindowTest, APhotoSmallerThanTheViewIsCentredInIt) {
    // The view less its scroll bars is 8280 x 6960 twips.
    const struct {
        int slot;
        QSizeF size;
    } cases[] = {{0, {600, 450}}, {1, {6840, 5130}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        Zoom* zoom = zoomOnTile(c.slot);
        ASSERT_TRUE(zoom);
        const QRectF photo = twipsGeometry(zoom->Image1);
        EXPECT_NEAR(photo.width(), c.size.width(), 1);
        // For the first photo, (8280 − 600) / 2 = 3840 from the left and (6960 − 450) / 2 = 3255
        // from the top. For the second, the offsets are 720 and 915.
        EXPECT_NEAR(photo.left(), (8280 - c.size.width()) / 2, 15);
        EXPECT_NEAR(photo.top(), (6960 - c.size.height()) / 2, 15);
        // Command1 closes the zoom, as the slide-show test checks. Each case therefore opens a
        // zoom of its own.
        QTest::mouseClick(zoom->Command1, Qt::LeftButton);
        QTest::mouseClick(viewer->Image1[c.slot], Qt::LeftButton);  // clears the selection
    }
}

TEST_F(ZoomWindowTest, ZoomKeepsThePhotosPlaceTheScrollValuesAndTheMarker) {
    Zoom* zoom = zoomOnTile(1);  // 6840 x 5130 twips, Anna marked
    ASSERT_TRUE(zoom);
    // One zoom-in makes the photo large enough for the scroll bars to take 500 and 300, which the
    // cases below keep.
    QTest::mouseClick(zoom->Command4, Qt::LeftButton);
    zoom->HScroll1->setValue(500);
    zoom->VScroll1->setValue(300);
    clickName(zoom, 0);
    ASSERT_TRUE(zoom->Picture1->isVisible());
    auto expectMarkerOnAnna = [&] {
        const QRectF photo = twipsGeometry(zoom->Image1);
        // The scale follows the photo's current longer side, so the same check holds at every zoom
        // level.
        const double scale = std::max(photo.width(), photo.height()) / 5760;
        EXPECT_TRUE(zoom->Picture1->isVisible());
        EXPECT_NEAR(twipsGeometry(zoom->Picture1).left(), photo.left() + 2880 * scale - kMarkerLeftOfPoint, 16);
        EXPECT_NEAR(twipsGeometry(zoom->Picture1).top(), photo.top() + 1440 * scale - kMarkerAbovePoint, 16);
    };
    // Zoom + keeps Left and Top, Zoom - moves the photo to the view's corner; the values stay.
    const struct {
        QPushButton* button;
        QPointF corner;
    } cases[] = {{zoom->Command4, {-500, -300}}, {zoom->Command5, {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->text().toStdString());
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_NEAR(twipsGeometry(zoom->Image1).left(), c.corner.x(), 15);
        EXPECT_NEAR(twipsGeometry(zoom->Image1).top(), c.corner.y(), 15);
        EXPECT_EQ(zoom->HScroll1->value(), 500);
        EXPECT_EQ(zoom->VScroll1->value(), 300);
        expectMarkerOnAnna();
    }
    zoom->HScroll1->setValue(700);  // scrolling moves the marker with the photo
    EXPECT_NEAR(twipsGeometry(zoom->Image1).left(), -700, 15);
    expectMarkerOnAnna();
}

TEST_F(ZoomWindowTest, TheWheelPansAndTheKeysStep) {
    Zoom* zoom = zoomOnTile(1);
    ASSERT_TRUE(zoom);
    // Two zoom-ins (2.25 times) make the photo taller than the view, so the vertical bar is
    // enabled and the wheel has room to pan.
    for (int i = 0; i < 2; ++i) QTest::mouseClick(zoom->Command4, Qt::LeftButton);
    ASSERT_TRUE(zoom->VScroll1->isEnabled());
    const QPointF over = zoom->Image1->rect().center();
    // A y angle delta of −120 is one notch of the wheel turned towards the user, so it scrolls
    // down and raises VScroll1's value.
    QWheelEvent down(over, zoom->Image1->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(zoom->Image1, &down);
    EXPECT_GT(zoom->VScroll1->value(), 0);
    EXPECT_NEAR(twipsGeometry(zoom->Image1).top(), -zoom->VScroll1->value(), 15);

    QApplication::setActiveWindow(tresko.window.get());
    zoom->gridNames->setFocus();
    const struct {
        Qt::Key key;
        QString shown;
    } cases[] = {{Qt::Key_Right, "3 Of 3"}, {Qt::Key_PageUp, "2 Of 3"}, {Qt::Key_Left, "1 Of 3"}, {Qt::Key_PageDown, "2 Of 3"}};
    for (const auto& c : cases) {
        QTest::keyClick(zoom->gridNames, c.key);
        EXPECT_EQ(zoom->Label1->text(), c.shown) << c.key;
    }
}

TEST_F(ZoomWindowTest, TheSlideIntervalsUpperArrowLengthensIt) {
    Zoom* zoom = zoomOnTile(0);
    ASSERT_TRUE(zoom);
    QScrollBar* interval = zoom->VScroll2;
    // A scroll bar ignores a click while another mouse button is held: none is.
    for (Qt::MouseButton held : {Qt::RightButton, Qt::MiddleButton}) QTest::mouseRelease(zoom, held);
    // Points 2 pixels from the top and 3 from the bottom of the interval bar fall on its two arrow
    // buttons.
    const QPoint upper(interval->width() / 2, 2);
    const QPoint lower(interval->width() / 2, interval->height() - 3);
    const struct {
        QPoint arrow;
        QString label;
    } cases[] = {{upper, "3 Sec."}, {lower, "2 Sec."}, {lower, "1 Sec."}, {lower, "1 Sec."}};
    for (const auto& c : cases) {
        QTest::mouseClick(interval, Qt::LeftButton, {}, c.arrow);
        EXPECT_EQ(zoom->Label2->text(), c.label);
    }
    // Twelve clicks from 1 second would pass 10 if nothing stopped them, so the label shows the
    // upper limit.
    for (int i = 0; i < 12; ++i) QTest::mouseClick(interval, Qt::LeftButton, {}, upper);
    EXPECT_EQ(zoom->Label2->text(), "10 Sec.");
}

TEST_F(ZoomWindowTest, TheCommentSlidesUpWithItsClickToClose) {
    Zoom* zoom = zoomOnTile(1);
    ASSERT_TRUE(zoom);
    ASSERT_TRUE(zoom->Image2->isVisible());
    // The comments box is emptied first, so the check below shows that sliding it up fills it
    // again from the photo's Description.
    zoom->lblComments->clear();
    test::expectCommentsSlideUp(zoom->Image2, zoom->CommentsBox, zoom->Info, 3690, "Label3");
    EXPECT_EQ(zoom->lblComments->toPlainText(), "Sunny");
}

TEST_F(ZoomWindowTest, FullScreenFitsALargePhotoAndPansAZoomedOne) {
    // Photos larger than the screen are fitted to it; a photo zoomed in keeps its size.
    const struct {
        int slot;
        int zoomIns;
        QSize natural;
    } cases[] = {{1, 0, {456, 342}}, {2, 0, {1600, 1200}}, {1, 2, {456, 342}}};
    for (const auto& c : cases) {
        // The trace reads as the slot and zoom-in count together: 10, 20 and 12.
        SCOPED_TRACE(c.slot * 10 + c.zoomIns);
        Zoom* zoom = zoomOnTile(c.slot);
        ASSERT_TRUE(zoom);
        for (int i = 0; i < c.zoomIns; ++i) QTest::mouseClick(zoom->Command4, Qt::LeftButton);
        const QSize zoomed = zoom->Image1->size();
        const QSize screen = zoom->screen()->size();
        QSize expected = c.natural;
        if (c.zoomIns > 0) expected = zoomed;
        else if (expected.width() > screen.width() || expected.height() > screen.height())
            expected.scale(screen, Qt::KeepAspectRatio);
        inFullScreen(zoom, [&](FullScreen& full) {
            EXPECT_EQ(full.Image1->pixmap().size(), expected);
            QTest::keyClick(&full, Qt::Key_Escape);
        });
        QTest::mouseClick(zoom->Command1, Qt::LeftButton);
        QTest::mouseClick(viewer->Image1[c.slot], Qt::LeftButton);  // clears the selection
    }
}

TEST_F(ZoomWindowTest, ASlideShowOfThreePhotosWraps) {
    Zoom* zoom = zoomOnTile(2);
    ASSERT_TRUE(zoom);
    // An interval value of 1 shows 1 second and gives the timer 1000 ms. The ticks are then called
    // by hand, so the test never waits on the timer.
    zoom->VScroll2->setValue(1);
    EXPECT_EQ(zoom->Label2->text(), "1 Sec.");
    zoom->Check1->setChecked(true);
    EXPECT_TRUE(zoom->Timer1->isActive());
    EXPECT_EQ(zoom->Timer1->interval(), 1000);
    QStringList shown;
    // The show starts on the last photo, and the four ticks read 3, 1, 2, 3 as collected below.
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

TEST_F(ZoomWindowTest, TheNextPhotoDecodedAheadIsShownUnlessItsFileWasReplaced) {
    const QColor red(220, 30, 30), green(30, 200, 40), blue(40, 60, 220);
    ASSERT_TRUE(test::writeJpeg(tresko.folder.path("Photos/00002.jpg"), 456, 342, red));
    ASSERT_TRUE(test::writeJpeg(tresko.folder.path("Photos/00003.jpg"), 1600, 1200, green));
    Zoom* zoom = zoomOnTile(0);
    ASSERT_TRUE(zoom);
    QTest::mouseClick(zoom->Command2, Qt::LeftButton);
    EXPECT_EQ(zoom->Label1->text(), "2 Of 3");
    EXPECT_TRUE(test::nearColour(test::drawnColour(zoom->Image1->pixmap().toImage()), red));
    EXPECT_EQ(zoom->Image1->pixmap().size(), QSize(456, 342));

    // Photo 3 is being decoded ahead; its file is replaced by another of the same size meanwhile.
    // Decoded first, so that what it holds is out of date once the file is replaced.
    ASSERT_TRUE(QTest::qWaitFor([&] { return zoom->nextPhotoDecoded(); }, 10000));
    const QString third = tresko.folder.path("Photos/00003.jpg");
    ASSERT_TRUE(QFile::remove(third));
    ASSERT_TRUE(test::writeJpeg(third, 1600, 1200, blue));
    QFile replaced(third);
    // A later modification time, as a replacement made later has: the clock's resolution does not matter.
    ASSERT_TRUE(replaced.open(QIODevice::ReadWrite));
    // The blue file's modification time is moved a minute ahead, so it differs from the decoded
    // green file's time even on a coarse file clock.
    ASSERT_TRUE(replaced.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    replaced.close();
    QTest::mouseClick(zoom->Command2, Qt::LeftButton);
    EXPECT_EQ(zoom->Label1->text(), "3 Of 3");
    EXPECT_TRUE(test::nearColour(test::drawnColour(zoom->Image1->pixmap().toImage()), blue));

    // Closing with the next photo being decoded leaves nothing behind that touches the window.
    QTest::mouseClick(zoom->Command6, Qt::LeftButton);
    QTest::mouseClick(zoom->Command1, Qt::LeftButton);
    // Runs any pending deleteLater now, so the window is really gone before the list of loaded
    // windows is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(loadedZoom(tresko.context->windows), nullptr);
}

TEST_F(ZoomWindowTest, FullScreenKeysStepToggleTheShowAndAnyOtherKeyComesBack) {
    Zoom* zoom = zoomOnTile(0);
    ASSERT_TRUE(zoom);
    inFullScreen(zoom, [&](FullScreen& full) {
        // Every question is answered No, so the "start over?" question leaves the view on the
        // third photo.
        test::MessageRecorder messages(MessageAnswer::No);
        QTest::keyClick(&full, Qt::Key_Right);  // the second photo
        EXPECT_EQ(full.Image1->pixmap().size(), QSize(456, 342));
        QTest::keyClick(&full, Qt::Key_Right);  // the third
        QTest::keyClick(&full, Qt::Key_Right);  // past the last: start over? No
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, "No More Records, start over?");
        QTest::keyClick(&full, Qt::Key_Left);  // back to the second
        // Space in the full-screen view checks and then unchecks the zoom's Slide box.
        QTest::keyClick(&full, Qt::Key_Space);
        EXPECT_TRUE(zoom->Check1->isChecked());
        QTest::keyClick(&full, Qt::Key_Space);
        EXPECT_FALSE(zoom->Check1->isChecked());
        QTest::keyClick(&full, Qt::Key_Escape);
    });
    // Escape leaves the Full button unchecked, and the zoom shows the photo that was last on the
    // full screen.
    EXPECT_FALSE(zoom->Command8->isChecked());
    EXPECT_EQ(zoom->Label1->text(), "2 Of 3");  // the photo shown last
}

TEST_F(ZoomWindowTest, FullScreenSaysWhyTheNextPhotoCannotBeShownWhenItsRowWentMeanwhile) {
    Zoom* zoom = zoomOnTile(0);
    ASSERT_TRUE(zoom);
    test::MessageRecorder messages;
    inFullScreen(zoom, [&](FullScreen& full) {
        ASSERT_EQ(full.Image1->pixmap().size(), QSize(40, 30));
        // The viewer shares the zoom's rows: the next photo goes through it.
        db::Recordset& viewerRows = tresko.context->state.rsViewer;
        // The second photo's row is deleted from the viewer's recordset while the first photo is
        // on screen, so the Right key has no row to move to.
        viewerRows.moveFirst();
        ASSERT_TRUE(viewerRows.find(db::Criteria::equals("PictureID", "HD00002")));
        viewerRows.deleteCurrent();
        QTest::keyClick(&full, Qt::Key_Right);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].title, "Full Screen");
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
        EXPECT_EQ(messages.messages[0].text, "The current row was deleted");
        EXPECT_TRUE(full.Image1->isVisible());
        EXPECT_EQ(full.Image1->pixmap().size(), QSize(40, 30));  // the photo shown stays
    });
}

// The zoom's own photo changed in other windows: its picture turned in the data editor's Edit
// Image, then its year set by the batch editor, whose notice names it. The zoom shows the photo
// as it is now, decoded again, where a notice naming only other photos leaves it as decoded.
TEST_F(ZoomWindowTest, ItsOwnPhotoChangedInAnotherWindowIsShownAsItIsNow) {
    Zoom* zoom = zoomOnTile(1);  // HD00002, 456 x 342
    ASSERT_TRUE(zoom);
    ASSERT_EQ(zoom->Image1->pixmap().size(), QSize(456, 342));
    // The QPointer turns null if the zoom is deleted, so the check after both edits shows that the
    // window stayed open.
    const QPointer<Zoom> stillOpen(zoom);
    // The recorder takes the answerer back as it goes, however the test ends.
    const test::MessageRecorder recorder;
    // Ok-only notices get Ok, a question mentioning "separately" gets No, and any other question
    // gets Yes.
    setMessageAnswerer([](const Message& message) {
        if (message.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
        return message.text.contains("separately") ? MessageAnswer::No : MessageAnswer::Yes;
    });

    // The start page's Build and Search leave the viewer and the zoom open.
    QTest::mouseClick(tresko.window->startPage()->Image3, Qt::LeftButton);
    DBeditor* editor = loadedDataEditor(tresko.context->windows);
    ASSERT_TRUE(editor);
    // The data editor starts on the first row, so one NextPhoto click puts it on HD00002, the
    // photo the zoom is showing.
    QTest::mouseClick(editor->NextPhoto, Qt::LeftButton);
    ASSERT_EQ(tresko.context->data.rsPhotoAlbum.value("PictureID").toString(), "HD00002");
    test::inModalDialog<Scan>(editor->Command14, [](Scan& scan) {
        QTest::mouseClick(scan.Command4, Qt::LeftButton);  // Rotate Right, the whole picture
        QTest::mouseClick(scan.Command1, Qt::LeftButton);  // Update Photo
    });
    // Rotating turns the stored file from 456 x 342 to 342 x 456, the size the zoom must show at
    // the end.
    ASSERT_EQ(pictureSize(tresko.folder.path("Photos/00002.jpg")), QSize(342, 456));

    QTest::mouseClick(tresko.window->startPage()->Image4, Qt::LeftButton);
    Search* search = loadedSearch(tresko.context->windows);
    ASSERT_TRUE(search);
    QTest::mouseClick(search->Command1, Qt::LeftButton);
    // Selecting only the second result makes the batch edit change HD00002 alone, as the "(1)" in
    // the button's text confirms.
    QTest::mouseClick(search->Image1[1], Qt::LeftButton);
    ASSERT_EQ(search->Command14->text(), "Clear Selection (1)");
    test::inModalDialog<BatchEdit>(search->Command11, [](BatchEdit& batch) {
        batch.Year->setText("1950");
        QTest::mouseClick(batch.Command4, Qt::LeftButton);  // Update
    });
    ASSERT_EQ(tresko.context->data.AlbumDB.scalar("SELECT Year FROM PhotoAlbum WHERE PictureID = 'HD00002'").toInt(), 1950);

    ASSERT_TRUE(stillOpen);
    EXPECT_EQ(zoom->Label1->text(), "2 Of 3");
    // The tag still names HD00002, so the zoom kept its row and decoded that row's new file.
    EXPECT_EQ(zoom->Image1->property("tag").toString(), "HD00002");
    EXPECT_EQ(zoom->txtYear->text(), "1950");
    EXPECT_EQ(zoom->Image1->pixmap().size(), QSize(342, 456));
}

TEST_F(ZoomWindowTest, ADoubleClickOnASearchThumbnailOpensItsPhoto) {
    tresko.window->mnuSearch->trigger();
    Search* search = loadedSearch(tresko.context->windows);
    ASSERT_TRUE(search);
    QTest::mouseClick(search->Command1, Qt::LeftButton);
    // A double click on the third result opens the zoom on it. The title ends after "For: "
    // because no criteria were entered before Command1 ran the search.
    QTest::mouseDClick(search->Image1[2], Qt::LeftButton);
    Zoom* zoom = loadedZoom(tresko.context->windows);
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->windowTitle(), "Full Size Results For: ");
    EXPECT_EQ(zoom->Label1->text(), "3 Of 3");
    // With three results, slot 5 holds no photo, so the counter stays at "3 Of 3".
    QTest::mouseDClick(search->Image1[5], Qt::LeftButton);  // an empty slot: nothing
    EXPECT_EQ(zoom->Label1->text(), "3 Of 3");
}

}  // namespace
