/*
 * Tests the viewer window through the main-window fixture: paging in fours, captions built from a
 * photo's event and place, the names grid and its position marker, the comments box, editing from
 * a selected tile, views opened from search results and from the start page's album list, and
 * tiles whose picture files are drawn, damaged or missing. Each test first calls openAlbum, which
 * builds the fixture, writes rows straight into the album database and requeries the shared data
 * before any window opens. Windows are reached through loadedViewer, loadedZoom, loadedSearch and
 * loadedDataEditor, and each check reads what the widgets show after simulated clicks.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <map>

#include "browsing/zoom_openers.h"
#include "browsing/viewer_openers.h"
#include "browsing/search_openers.h"
#include "browsing/comments_box_check.h"
#include "browsing/search_window.h"
#include "browsing/viewer_window.h"
#include "browsing/zoom_window.h"
#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "platform/bound/bound_text.h"
#include "platform/imaging/picture.h"
#include "platform/twips.h"
#include "shell/position_marker.h"
#include "shell/start_page.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/pictures.h"

using namespace tresko;

namespace {


// An album of n photos with pictures; photo k has the year 1900 + k. HD00001 shows
// Anna (marked at 2880, 1440) and Bob.
class ViewerWindowTest : public ::testing::Test {
protected:
    // Assigning a new fixture destroys any earlier one, so calling this again starts over with a
    // new program.
    void openAlbum(int photos) {
        tresko = std::make_unique<test::MainWindowFixture>(std::vector<test::SubAlbum>{{"Holiday", {}}}, test::photoIds(photos));
        db::Connection& album = tresko->context->data.AlbumDB;
        album.execute("UPDATE PhotoAlbum SET Year = 1900 + CAST(substr(PictureID, 3) AS INTEGER)");
        album.execute("INSERT INTO Places (PlaceName) VALUES ('Home')");
        album.execute("INSERT INTO Events (EventName) VALUES ('Birthday')");
        album.execute("INSERT INTO Appearances (AppearancesNames) VALUES ('Anna'), ('Bob')");
        // NamesInPhoto lists Anna as 001 and Bob as 002; NamesCords gives a position only to Anna,
        // 2880 across and 1440 down, so Bob has no marker.
        album.execute("UPDATE PhotoAlbum SET PlaceID = 1, EventID = 1, Description = 'Cake!', NamesInPhoto = '001,002,', "
                      "NamesCords = '001-2880X1440,' WHERE PictureID = 'HD00001'");
        for (int n = 1; n <= photos; ++n)
            test::writeJpeg(tresko->folder.path(QString("Photos/%1.jpg").arg(n, 5, 10, QChar('0'))), 640, 480);
        // Requeried after the direct SQL so that the windows opened later read these rows.
        tresko->requeryShared();
    }

    Viewer* viewMasterAlbum() {
        tresko->window->findChild<QAction*>("mnuSubAlbums(0)")->trigger();
        return loadedViewer(tresko->context->windows);
    }

    void clickName(QTableWidget* grid, int row) {
        // Clicks 10 pixels in and 3 below the row's top edge, a point inside the row.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, grid->rowViewportPosition(row) + 3));
    }

    std::unique_ptr<test::MainWindowFixture> tresko;
};

TEST_F(ViewerWindowTest, PagesOfFourWithTheirLabelsAndEnds) {
    openAlbum(9);
    Viewer* viewer = viewMasterAlbum();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->windowTitle(), "Viewing Master Album");
    EXPECT_EQ(viewer->tag(), "0");
    // Nine photos in pages of four make three pages of 4, 4 and 1.
    EXPECT_EQ(viewer->PosLabel->text(), "Page 1 of 3");
    EXPECT_EQ(viewer->txtYear[0]->text(), "1901");
    EXPECT_EQ(viewer->txtPlace[0]->text(), "Birthday in Home");
    EXPECT_TRUE(viewer->Image2[0]->isVisible());
    EXPECT_FALSE(viewer->Image2[1]->isVisible());
    // Anna, who has a stored position, is shown with three leading spaces and Bob, who has none,
    // is shown without; the grid keeps six rows for two names.
    EXPECT_EQ(viewer->gridNames[0]->item(0, 0)->text(), "   Anna");
    EXPECT_EQ(viewer->gridNames[0]->item(1, 0)->text(), "Bob");
    EXPECT_EQ(viewer->gridNames[0]->rowCount(), 6);
    test::MessageRecorder messages;
    QTest::mouseClick(viewer->Command2, Qt::LeftButton);
    // Command2 on the first page shows this message instead of moving back.
    EXPECT_EQ(messages.messages.back().text, "No More Records!");
    QTest::mouseClick(viewer->Command1, Qt::LeftButton);
    EXPECT_EQ(viewer->PosLabel->text(), "Page 2 of 3");
    QTest::mouseClick(viewer->Command1, Qt::LeftButton);
    EXPECT_EQ(viewer->PosLabel->text(), "Page 3 of 3");
    EXPECT_TRUE(viewer->Info[0]->isVisible());
    EXPECT_FALSE(viewer->Info[1]->isVisible());  // one photo on the last page
    QTest::mouseClick(viewer->Command1, Qt::LeftButton);
    // Command1 on the last page adds a second message and stays on that page.
    EXPECT_EQ(messages.messages.size(), 2u);
    QTest::mouseClick(viewer->Command2, Qt::LeftButton);
    EXPECT_EQ(viewer->PosLabel->text(), "Page 2 of 3");
    // Page 2 starts with the fifth photo, so its first year is 1905.
    EXPECT_EQ(viewer->txtYear[0]->text(), "1905");
    // Command7 jumps to the first page and Command8 to the last.
    QTest::mouseClick(viewer->Command7, Qt::LeftButton);
    EXPECT_EQ(viewer->PosLabel->text(), "Page 1 of 3");
    QTest::mouseClick(viewer->Command8, Qt::LeftButton);
    EXPECT_EQ(viewer->PosLabel->text(), "Page 3 of 3");
}

// A photo names only the event and the place it has: no "in" and no dash is left dangling,
// in the viewer's caption, the zoom's and the search's tool tips alike.
TEST_F(ViewerWindowTest, ACaptionNamesOnlyTheEventAndPlaceThePhotoHas) {
    openAlbum(5);
    db::Connection& album = tresko->context->data.AlbumDB;
    // HD00002 keeps only the event, HD00003 only the place, HD00004 neither, and HD00005 the event
    // with no year.
    album.execute("UPDATE PhotoAlbum SET EventID = 1 WHERE PictureID = 'HD00002'");
    album.execute("UPDATE PhotoAlbum SET PlaceID = 1 WHERE PictureID = 'HD00003'");
    album.execute("UPDATE PhotoAlbum SET EventID = 1, Year = NULL WHERE PictureID = 'HD00005'");
    tresko->requeryShared();
    const std::vector<std::pair<QString, QString>> captions = {
        {"HD00001", "Birthday in Home"}, {"HD00002", "Birthday"}, {"HD00003", "Home"}, {"HD00004", ""}, {"HD00005", "Birthday"},
    };
    tresko->window->mnuSearch->trigger();
    Search* search = loadedSearch(tresko->context->windows);
    ASSERT_TRUE(search);
    // A search with nothing filled in returns all five photos.
    QTest::mouseClick(search->Command1, Qt::LeftButton);
    // In the order of the years, the photo without one first.
    QStringList tips;
    for (int slot = 0; slot < 5; ++slot) tips << search->Image1[slot]->toolTip();
    // A tool tip joins year, place and event with dashes and leaves out whatever is missing: 1902
    // with only the event gives "1902 - Birthday", and the yearless HD00005 gives "Birthday"
    // alone.
    EXPECT_EQ(tips, QStringList({"Birthday", "1901 - Home - Birthday", "1902 - Birthday", "1903 - Home", "1904"}));

    Viewer* viewer = viewMasterAlbum();
    ASSERT_TRUE(viewer);
    std::map<QString, QString> shown;  // each photo's caption, over both pages
    int slotOfTheEventAlone = -1;
    for (int page = 0; page < 2; ++page) {
        if (page == 1) QTest::mouseClick(viewer->Command1, Qt::LeftButton);
        for (int slot = 0; slot < 4; ++slot) {
            // Hidden panels are slots past the last photo, as on page 2 here.
            if (!viewer->Info[slot]->isVisible()) continue;
            // Keyed by the tile's tag, so the check holds whatever order the photos take across
            // the pages.
            const QString photo = viewer->Image1[slot]->property("tag").toString();
            shown[photo] = viewer->txtPlace[slot]->text();
            // The slot is recorded rather than fixed, since the album's order decides where
            // HD00002 lands on the first page.
            if (photo == "HD00002") slotOfTheEventAlone = slot;
        }
    }
    EXPECT_EQ(shown, (std::map<QString, QString>(captions.begin(), captions.end())));
    QTest::mouseClick(viewer->Command7, Qt::LeftButton);  // back to the first page
    ASSERT_GE(slotOfTheEventAlone, 0);
    // Double-clicking that tile opens the zoom on HD00002, whose caption must also name the event
    // alone.
    QTest::mouseDClick(viewer->Image1[slotOfTheEventAlone], Qt::LeftButton);
    Zoom* zoom = loadedZoom(tresko->context->windows);
    ASSERT_TRUE(zoom);
    ASSERT_EQ(zoom->Image1->property("tag").toString(), "HD00002");
    EXPECT_EQ(zoom->txtPlace->text(), "Birthday");
}

TEST_F(ViewerWindowTest, ANameClickedShowsItsMarkerScaledToTheTile) {
    openAlbum(2);
    Viewer* viewer = viewMasterAlbum();
    ASSERT_TRUE(viewer);
    // Clicks Anna's row, which shows the marker at her stored position scaled to the tile.
    QTest::mouseClick(viewer->gridNames[0]->viewport(), Qt::LeftButton, {},
                      viewer->gridNames[0]->visualItemRect(viewer->gridNames[0]->item(0, 0)).center());
    ASSERT_TRUE(viewer->Picture1->isVisible());
    const QRectF photo = twipsGeometry(viewer->Image1[0]);
    // The stored point is scaled by 3375 / 5760, then moved back by kMarkerLeftOfPoint and up by
    // kMarkerAbovePoint: across, 2880 * 3375 / 5760 = 1687.5, and down, 1440 * 3375 / 5760 =
    // 843.75, each within 1.
    EXPECT_NEAR(twipsGeometry(viewer->Picture1).left(), photo.left() + 2880 * 3375.0 / 5760 - kMarkerLeftOfPoint, 1);
    EXPECT_NEAR(twipsGeometry(viewer->Picture1).top(), photo.top() + 1440 * 3375.0 / 5760 - kMarkerAbovePoint, 1);
    QTest::mouseClick(viewer->gridNames[0]->viewport(), Qt::LeftButton, {},
                      viewer->gridNames[0]->visualItemRect(viewer->gridNames[0]->item(1, 0)).center());
    EXPECT_FALSE(viewer->Picture1->isVisible());  // Bob has no stored position

    // Image2 is visible only on HD00001's tile, the photo with a description; clicking it shows
    // the description, and Command10 hides the box again.
    QTest::mouseClick(viewer->Image2[0], Qt::LeftButton);
    EXPECT_TRUE(viewer->CommentsBox->isVisible());
    EXPECT_EQ(viewer->lblComments->toPlainText(), "Cake!");
    QTest::mouseClick(viewer->Command10, Qt::LeftButton);
    EXPECT_FALSE(viewer->CommentsBox->isVisible());
}

TEST_F(ViewerWindowTest, ASelectedTileIsEditedAndTheEditorsCloseRefreshesThePage) {
    openAlbum(6);
    Viewer* viewer = viewMasterAlbum();
    ASSERT_TRUE(viewer);
    // The first click selects tile 2 and a second click on it clears the selection, switching the
    // button between Edit Selected and Edit All.
    QTest::mouseClick(viewer->Image1[2], Qt::LeftButton);
    EXPECT_EQ(viewer->selectedSlot(), 2);
    EXPECT_EQ(viewer->Command3->text(), "Edit Selected");
    QTest::mouseClick(viewer->Image1[2], Qt::LeftButton);
    EXPECT_EQ(viewer->selectedSlot(), -1);
    EXPECT_EQ(viewer->Command3->text(), "Edit All");
    QTest::mouseClick(viewer->Image1[3], Qt::LeftButton);
    // With tile 3 selected, the editor opens on that tile's photo, HD00004, the fourth by year.
    QTest::mouseClick(viewer->Command3, Qt::LeftButton);
    DBeditor* editor = loadedDataEditor(tresko->context->windows);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), "Editing Album: Master Album");
    EXPECT_EQ(tresko->context->data.rsPhotoAlbum.value("PictureID").toString(), "HD00004");
    EXPECT_FALSE(editor->Command1->isEnabled());
    editor->Year->setText("1850");
    // Command4 closes the editor, and the viewer must show the changed year without being
    // reopened.
    QTest::mouseClick(editor->Command4, Qt::LeftButton);
    // The master album is ordered by year: HD00004 now comes first.
    EXPECT_EQ(viewer->PosLabel->text(), "Page 1 of 2");
    EXPECT_EQ(viewer->txtYear[0]->text(), "1850");
}

TEST_F(ViewerWindowTest, TheSearchsViewStartsFromItsSelection) {
    openAlbum(12);
    tresko->window->mnuSearch->trigger();
    Search* search = loadedSearch(tresko->context->windows);
    ASSERT_TRUE(search);
    // Command1 runs the search with no criteria, returning all twelve photos in order of year.
    QTest::mouseClick(search->Command1, Qt::LeftButton);
    ASSERT_TRUE(search->Command4->isEnabled());

    // One photo at position 6: the page of positions 5 to 8, all results paged.
    QTest::mouseClick(search->Image1[5], Qt::LeftButton);
    QTest::mouseClick(search->Command4, Qt::LeftButton);
    Viewer* viewer = loadedViewer(tresko->context->windows);
    ASSERT_TRUE(viewer);
    // The criteria part of the caption is empty because none were filled in.
    EXPECT_EQ(viewer->windowTitle(), "Viewing Search Results For: ");
    // Slot 5 is the sixth result, 1906; pages of four put it on page 2 of 3, which starts at
    // position 5, the year 1905.
    EXPECT_EQ(viewer->PosLabel->text(), "Page 2 of 3");
    EXPECT_EQ(viewer->txtYear[0]->text(), "1905");
    EXPECT_FALSE(viewer->Command5->isVisible());

    // Three photos: only those.
    QTest::mouseClick(search->Image1[0], Qt::LeftButton);
    QTest::mouseClick(search->Image1[10], Qt::LeftButton);
    QTest::mouseClick(search->Command4, Qt::LeftButton);
    viewer = loadedViewer(tresko->context->windows);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->PosLabel->text(), "Page 1 of 1");
    EXPECT_EQ(viewer->txtYear[0]->text(), "1901");
    EXPECT_EQ(viewer->txtYear[1]->text(), "1906");
    EXPECT_EQ(viewer->txtYear[2]->text(), "1911");
    EXPECT_FALSE(viewer->Info[3]->isVisible());
}

TEST_F(ViewerWindowTest, ZoomFromASelectionStepsOnlyThroughTheSelectedPhotos) {
    openAlbum(12);
    tresko->window->mnuSearch->trigger();
    Search* search = loadedSearch(tresko->context->windows);
    ASSERT_TRUE(search);
    QTest::mouseClick(search->Command1, Qt::LeftButton);
    // Selects slots 1, 5 and 10, the years 1902, 1906 and 1911.
    for (int slot : {1, 5, 10}) QTest::mouseClick(search->Image1[slot], Qt::LeftButton);
    QTest::mouseClick(search->Command4, Qt::LeftButton);
    Viewer* viewer = loadedViewer(tresko->context->windows);
    ASSERT_TRUE(viewer);
    // Command6 opens the zoom on the first selected photo, and its label counts only within the
    // selection.
    QTest::mouseClick(viewer->Command6, Qt::LeftButton);
    Zoom* zoom = loadedZoom(tresko->context->windows);
    ASSERT_TRUE(zoom);
    QStringList shown{zoom->Label1->text() + " " + zoom->txtYear->text()};
    test::MessageRecorder messages;
    for (int step = 0; step < 3; ++step) {
        // Command2 steps forward; the third step, past the last photo, leaves "3 Of 3" showing and
        // adds one message.
        QTest::mouseClick(zoom->Command2, Qt::LeftButton);
        shown << zoom->Label1->text() + " " + zoom->txtYear->text();
    }
    EXPECT_EQ(shown, (QStringList{"1 Of 3 1902", "2 Of 3 1906", "3 Of 3 1911", "3 Of 3 1911"}));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "No More Records");
}

TEST_F(ViewerWindowTest, AnAlbumOpenedInAnOpenViewerShowsItsFirstPage) {
    openAlbum(9);
    // Holiday holds HD00003 before HD00002 by their Index, the reverse of their years.
    tresko->context->data.AlbumDB.execute("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (1, 'HD00003', 0), "
                                          "(1, 'HD00002', 1)");
    Viewer* viewer = viewMasterAlbum();
    ASSERT_TRUE(viewer);
    // Moving to page 2 first shows that opening an album resets the viewer to page 1.
    QTest::mouseClick(viewer->Command1, Qt::LeftButton);  // page 2 of the master album
    Startup* page = tresko->window->startPage();
    auto* list = page->findChild<QTableWidget*>("MSFlexGrid1");
    ASSERT_TRUE(list);
    // The start page's list opens an album in the viewer that is open.
    struct Case {
        int row;
        QString caption;
        QString page;
        QStringList years;
    };
    const Case cases[] = {{2, "Viewing Album: Holiday", "Page 1 of 1", {"1903", "1902", "", ""}},
                          {1, "Viewing Master Album", "Page 1 of 3", {"1901", "1902", "1903", "1904"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        QTest::mouseClick(page->Image5, Qt::LeftButton);
        // In the start page's list, row 2 is Holiday and row 1 is the master album; each click
        // must reuse the viewer already open rather than load another.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, list->rowViewportPosition(c.row) + 3));
        ASSERT_EQ(loadedViewer(tresko->context->windows), viewer);
        EXPECT_EQ(viewer->windowTitle(), c.caption);
        EXPECT_EQ(viewer->PosLabel->text(), c.page);
        QStringList years;
        // A hidden panel counts as an empty year, so Holiday's two photos give 1903, 1902 and two
        // blanks.
        for (int k = 0; k < 4; ++k) years << (viewer->Info[k]->isVisible() ? viewer->txtYear[k]->text() : QString());
        EXPECT_EQ(years, c.years);
    }
}

TEST_F(ViewerWindowTest, AnUnknownPersonKeepsHisRowAndAnEmptyRowHidesTheMarker) {
    openAlbum(2);
    // 009 names no one in Appearances, so its row stays blank and Bob moves down to row 2.
    tresko->context->data.AlbumDB.execute("UPDATE PhotoAlbum SET NamesInPhoto = '001,009,002,' WHERE PictureID = 'HD00001'");
    tresko->context->data.rsAppearances.requery();
    Viewer* viewer = viewMasterAlbum();
    ASSERT_TRUE(viewer);
    QTableWidget* names = viewer->gridNames[0];
    EXPECT_EQ(names->item(0, 0)->text(), "   Anna");
    EXPECT_TRUE(!names->item(1, 0) || names->item(1, 0)->text().isEmpty());
    ASSERT_TRUE(names->item(2, 0));
    EXPECT_EQ(names->item(2, 0)->text(), "Bob");
    // Row 1 is the unknown person and row 4 is past every name; Anna is clicked first each time so
    // that the marker is visible before the empty row must hide it.
    for (int emptyRow : {1, 4}) {
        SCOPED_TRACE(emptyRow);
        clickName(names, 0);
        ASSERT_TRUE(viewer->Picture1->isVisible());
        clickName(names, emptyRow);
        EXPECT_FALSE(viewer->Picture1->isVisible());
    }
}

TEST_F(ViewerWindowTest, TheCommentSlidesUpFromThePanelsBottomEdge) {
    openAlbum(2);
    Viewer* viewer = viewMasterAlbum();
    ASSERT_TRUE(viewer);
    // The shared helper checks the box as it slides up from Info[0], the panel whose bottom edge
    // it starts from.
    test::expectCommentsSlideUp(viewer->Image2[0], viewer->CommentsBox, viewer->Info[0], 2255, "Label2");
}

TEST_F(ViewerWindowTest, TheStartPagesListOpensASubAlbum) {
    openAlbum(3);
    // Holiday lists HD00003 before HD00002, so its own order differs from the order of the years.
    tresko->context->data.AlbumDB.execute("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (1, 'HD00003', 0), "
                                          "(1, 'HD00002', 1)");
    Startup* page = tresko->window->startPage();
    QTest::mouseClick(page->Image5, Qt::LeftButton);
    auto* list = page->findChild<QTableWidget*>("MSFlexGrid1");
    ASSERT_TRUE(list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, list->rowViewportPosition(2) + 3));
    Viewer* viewer = loadedViewer(tresko->context->windows);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->windowTitle(), "Viewing Album: Holiday");
    // The tag holds the album's id: 1 for Holiday here, and 0 for the master album in the first
    // test.
    EXPECT_EQ(viewer->tag(), "1");
    EXPECT_EQ(viewer->txtYear[0]->text(), "1903");  // in the album's own order
    EXPECT_EQ(viewer->txtYear[1]->text(), "1902");
    // Command4 closes the viewer, after which none is loaded.
    QTest::mouseClick(viewer->Command4, Qt::LeftButton);
    EXPECT_EQ(loadedViewer(tresko->context->windows), nullptr);
}

TEST_F(ViewerWindowTest, EachTileShowsItsOwnPictureWhateverTheOthersFiles) {
    // Drawn writes a coloured picture, Broken writes a damaged file, and Missing leaves no file at
    // all.
    enum class File { Drawn, Broken, Missing };
    const std::array<QColor, 4> colours = {QColor(220, 30, 30), QColor(30, 200, 40), QColor(40, 60, 220), QColor(230, 220, 40)};
    struct Case {
        const char* name;
        std::array<File, 4> files;
    };
    const Case cases[] = {
        {"four pictures", {File::Drawn, File::Drawn, File::Drawn, File::Drawn}},
        {"a damaged file", {File::Drawn, File::Drawn, File::Broken, File::Drawn}},
        {"a missing file and a damaged one", {File::Missing, File::Drawn, File::Drawn, File::Broken}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a new fixture and resets it at the end, so no file from one case
        // reaches the next.
        openAlbum(5);
        for (int k = 0; k < 4; ++k) {
            const QString path = tresko->folder.path(QString("Photos/%1.jpg").arg(k + 1, 5, 10, QChar('0')));
            // Removing the file first means Missing leaves nothing at that path, while Drawn and
            // Broken then write a new file.
            QFile::remove(path);
            if (c.files[k] == File::Drawn) {
                ASSERT_TRUE(test::writeJpeg(path, 640, 480, colours[k]));
            }
            if (c.files[k] == File::Broken) {
                QFile broken(path);
                ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
                broken.write("\xff\xd8\xff\xe0 not the rest of a JPEG");
            }
        }
        Viewer* viewer = viewMasterAlbum();
        ASSERT_TRUE(viewer);
        // The tile's box is 3375 twips square, converted to pixels; a 640 x 480 picture keeps its
        // 4:3 shape inside it, so a box 225 pixels wide holds a 225 x 168 pixmap.
        const QSize box(twipsToPixels(3375), twipsToPixels(3375));
        // A missing file shows NotFound.gif fitted to the same box; passing it through QPixmap
        // compares it in the same form the label holds.
        const QImage notFound = QPixmap::fromImage(loadPictureInBox(tresko->folder.path("Media/NotFound.gif"), box)).toImage();
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(viewer->txtYear[k]->text(), QString::number(1901 + k));
            switch (c.files[k]) {
            case File::Drawn:
                EXPECT_TRUE(test::nearColour(test::drawnColour(viewer->Image1[k]->pixmap().toImage()), colours[k]));
                EXPECT_EQ(viewer->Image1[k]->pixmap().size(), QSize(box.width(), box.width() * 3 / 4));
                break;
            // A damaged file leaves the tile empty rather than showing NotFound.gif.
            case File::Broken: EXPECT_TRUE(viewer->Image1[k]->pixmap().isNull()); break;
            case File::Missing: EXPECT_EQ(viewer->Image1[k]->pixmap().toImage(), notFound); break;
            }
        }
        // The next page's one photo takes the first tile.
        QTest::mouseClick(viewer->Command1, Qt::LeftButton);
        EXPECT_EQ(viewer->txtYear[0]->text(), "1905");
        // Photo 5's file is never touched, so its picture is drawn in every case.
        EXPECT_FALSE(viewer->Image1[0]->pixmap().isNull());
        EXPECT_FALSE(viewer->Info[1]->isVisible());
        tresko.reset();
    }
}

}  // namespace
