/*
 * Drives the start page of a main window built by MainWindowFixture through real mouse clicks,
 * hovers and resizes, then checks what its widgets show. Each test builds its own fixture, which
 * can be seeded with sub-albums from albums() and with photo ids, and reaches the page through
 * startPage(). Clicking Image5 unfolds the album list MSFlexGrid1, so the list tests do that
 * first, and hovering another button folds the list away again. The text in Label1 and the visible
 * Shape4 follow the hovered button. The list's chosen row stays readable through text() after the
 * list hides.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include "platform/db/connection.h"
#include "platform/twips.h"
#include "shell/album_list.h"
#include "shell/start_page.h"
#include "support/hover.h"
#include "support/main_window_fixture.h"
#include "support/modal_dialog.h"

using namespace tresko;
using test::MainWindowFixture;

namespace {

// Builds count sub-albums named with a two-digit number, so 3 gives Album 01, Album 02 and Album
// 03. Only the second has a description, which the hover test reads; the others have a null
// QVariant.
std::vector<test::SubAlbum> albums(int count) {
    std::vector<test::SubAlbum> out;
    for (int i = 1; i <= count; ++i)
        out.push_back({QString("Album %1").arg(i, 2, 10, QChar('0')), i == 2 ? QVariant("Summer by the sea") : QVariant()});
    return out;
}

// Clicks View, the button that unfolds the album list.
void clickView(Startup& page) {
    QTest::mouseClick(page.Image5, Qt::LeftButton);
}

}  // namespace

TEST(StartPage, SitsCentredBehindTheToolWindowsWithItsPanelInTheMiddle) {
    MainWindowFixture tresko;
    Startup& page = *tresko.window->startPage();
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(page.Image1->size(), page.size());
    const QPoint panelCentre = page.Picture1->geometry().center();
    // Within one pixel, since an odd width or height rounds the centre.
    EXPECT_NEAR(panelCentre.x(), page.width() / 2, 1);
    EXPECT_NEAR(panelCentre.y(), page.height() / 2, 1);
    EXPECT_EQ(page.Label5->text(), "v.3.0");
    EXPECT_FALSE(page.MSFlexGrid1->isVisible());
}

// The background is decoded at the size the page paints it, not at the size of its file,
// and again whenever the page's size changes.
TEST(StartPage, DecodesItsBackgroundAtTheSizeShown) {
    MainWindowFixture tresko;
    Startup& page = *tresko.window->startPage();
    ASSERT_TRUE(page.isVisible());
    page.grab();
    EXPECT_EQ(page.Image1->pixmap().size(), page.size());
    // Two sizes are tried in turn, so a pixmap kept from the first size would fail at the second.
    for (const QSize size : {QSize(640, 400), QSize(1000, 700)}) {
        page.resize(size);
        page.grab();
        EXPECT_EQ(page.Image1->pixmap().size(), size);
        EXPECT_EQ(page.Image1->size(), size);
    }
    // A picture, not an empty one of the right size: the middle is the file's, not the page's grey.
    const QImage shown = page.Image1->pixmap().toImage();
    // Plain mid grey at the centre would mean the label was filled at the right size but nothing
    // was decoded into it.
    EXPECT_NE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(128, 128, 128));
}

TEST(StartPage, HoveringAButtonLightsItAndExplainsIt) {
    MainWindowFixture tresko;
    Startup& page = *tresko.window->startPage();
    struct Case {
        QLabel* area;
        QString text;
    };
    // Each of the four buttons is hovered in turn at the same small offset. The explanation text,
    // the visible Shape4 and a non-null lit pixmap must all follow it.
    for (const Case& c : {Case{page.Image3, Startup::kBuildText}, Case{page.Image4, Startup::kSearchText},
                          Case{page.Image5, Startup::kViewText}, Case{page.Image6, Startup::kExportText}}) {
        test::hover(c.area, QPoint(5, 5));
        EXPECT_EQ(page.Label1->text(), c.text) << c.area->objectName().toStdString();
        EXPECT_TRUE(page.Shape4->isVisible());
        EXPECT_FALSE(c.area->pixmap().isNull()) << "lit face of " << c.area->objectName().toStdString();
    }
    // Moving onto Image2 must clear the text, hide Shape4 and take the lit face off Image3, the
    // last button hovered before.
    test::hover(page.Image2, QPoint(2, 2));
    EXPECT_EQ(page.Label1->text(), "");
    EXPECT_FALSE(page.Shape4->isVisible());
    EXPECT_TRUE(page.Image3->pixmap().isNull());
}

// View's explanation shares its place with the list View unfolds: the list, once shown, is
// not laid over the explanation's text, cut off, while the mouse stays on View or comes back.
TEST(StartPage, TheExplanationOfViewGivesWayToTheAlbumList) {
    MainWindowFixture tresko(albums(3));
    Startup& page = *tresko.window->startPage();
    test::hover(page.Image5, QPoint(5, 5));
    ASSERT_EQ(page.Label1->text(), Startup::kViewText);
    clickView(page);
    ASSERT_TRUE(page.MSFlexGrid1->isVisible());
    // The first pass checks right after the click. The second moves within View, so a fresh hover
    // event must not bring the explanation back while the list is open.
    for (const QPoint over : {QPoint(5, 5), QPoint(8, 6)}) {
        EXPECT_EQ(page.Label1->text(), "");
        EXPECT_FALSE(page.Shape4->isVisible());
        test::hover(page.Image5, over);
    }
    EXPECT_EQ(page.Label1->text(), "");
    EXPECT_FALSE(page.Shape4->isVisible());
    // Another button folds the list away, and View explains itself again.
    test::hover(page.Image3, QPoint(5, 5));
    EXPECT_FALSE(page.MSFlexGrid1->isVisible());
    test::hover(page.Image5, QPoint(5, 5));
    EXPECT_EQ(page.Label1->text(), Startup::kViewText);
    EXPECT_TRUE(page.Shape4->isVisible());
}

TEST(StartPage, ExportIsAButtonThatAsksForTheWebExport) {
    MainWindowFixture tresko;
    Startup& page = *tresko.window->startPage();
    QSignalSpy clicks(&page, &Startup::exportClicked);
    EXPECT_TRUE(page.Image6->isEnabled());
    EXPECT_EQ(page.Image6->cursor().shape(), Qt::PointingHandCursor);
    // The export's own dialog comes up; what it does is the export's tests' business.
    test::inModalDialog<QDialog>(page.Image6, [](QDialog&) {});
    EXPECT_EQ(clicks.count(), 1);
}

TEST(StartPage, AlbumListGrowsToSevenSubAlbumsThenScrolls) {
    struct Case {
        int subAlbums;
        int rows;
        int shownRows;
        bool scrolls;
    };
    // Rows are the header plus Master Album plus one per sub-album, so 8 sub-albums give 10 rows.
    // At most 9 rows are shown, and from 8 sub-albums on the scroll bar is always on.
    for (const Case& c : {Case{0, 2, 2, false}, Case{7, 9, 9, false}, Case{8, 10, 9, true}, Case{12, 14, 9, true}}) {
        MainWindowFixture tresko(albums(c.subAlbums));
        Startup& page = *tresko.window->startPage();
        clickView(page);
        AlbumList& list = *page.MSFlexGrid1;
        EXPECT_TRUE(list.isVisible()) << c.subAlbums;
        ASSERT_EQ(list.rowCount(), c.rows) << c.subAlbums;
        EXPECT_EQ(list.item(0, 0)->text(), "Select Album To View:");
        EXPECT_EQ(list.item(1, 0)->text(), "Master Album");
        EXPECT_TRUE(list.item(1, 0)->font().bold());
        EXPECT_EQ(list.rowData(1), 0);
        if (c.subAlbums > 0) {
            EXPECT_EQ(list.item(c.rows - 1, 0)->text(), QString("Album %1").arg(c.subAlbums, 2, 10, QChar('0')));
            EXPECT_EQ(list.rowData(2), 1);
        }
        // Height in twips is the shown rows times the row height plus 30, within 15 for rounding.
        // For 7 sub-albums that is 9 rows.
        EXPECT_NEAR(twipsGeometry(&list).height(), c.shownRows * AlbumList::kRowTwips + 30, 15) << c.subAlbums;
        EXPECT_EQ(list.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.scrolls) << c.subAlbums;
        EXPECT_EQ(list.row(), 0);
        // It grows upwards: its lower edge stays put.
        EXPECT_NEAR(twipsGeometry(&list).bottom(), twipsGeometry(page.Image5).top() - 500 + AlbumList::kRowTwips, 15);
    }
}

TEST(StartPage, MovingOverAnAlbumShowsItsDescription) {
    MainWindowFixture tresko(albums(3));
    Startup& page = *tresko.window->startPage();
    clickView(page);
    AlbumList& list = *page.MSFlexGrid1;
    // Row 3 is the second sub-album, after the header and Master Album. It is the one albums()
    // gave a description.
    QTest::mouseMove(list.viewport(), QPoint(10, list.rowViewportPosition(3) + 3));
    EXPECT_EQ(list.row(), 3);
    EXPECT_EQ(list.text(), "Album 02");
    EXPECT_TRUE(page.Text1->isVisible());
    EXPECT_EQ(page.Text1->toPlainText(), "Summer by the sea");
    // Row 1 is Master Album, which has no description, so the text box hides.
    QTest::mouseMove(list.viewport(), QPoint(10, list.rowViewportPosition(1) + 3));
    EXPECT_FALSE(page.Text1->isVisible());
}

TEST(StartPage, ClickingAnAlbumOpensItWithTheListsNameAndTheHeaderOpensTheMasterAlbum) {
    MainWindowFixture tresko(albums(2), {"HD00001"});
    // Links the fixture's photo HD00001 to sub-album 2, the id that the click on row 3 is expected
    // to open.
    tresko.context->data.AlbumDB.execute("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (2, 'HD00001', 0)");
    std::vector<std::pair<int, QString>> opened;
    // Replaces the viewer with a recorder, so each open is captured as its album id and caption.
    tresko.window->setViewerOpener([&](int id, const QString& caption) { opened.emplace_back(id, caption); });
    Startup& page = *tresko.window->startPage();
    clickView(page);
    AlbumList& list = *page.MSFlexGrid1;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, list.rowViewportPosition(3) + 3));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::make_pair(2, QString("Viewing Album: Album 02")));
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(list.text(), "Album 02");  // the viewer reads the album's name and sound from here

    clickView(page);
    // Row 0 is the header line, and clicking it opens the Master Album with id 0.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, list.rowViewportPosition(0) + 3));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], std::make_pair(0, QString("Viewing Master Album")));
}

TEST(StartPage, ExitClosesTheProgramThroughTheBackup) {
    MainWindowFixture tresko({}, {"HD00001"});
    // A change of this session, which only a backup made at this exit holds.
    tresko.context->data.AlbumDB.execute("INSERT INTO PhotoAlbum (PictureID, Description) VALUES ('HD00002', 'Added')");
    QTest::mouseClick(tresko.window->startPage()->Image7, Qt::LeftButton);
    EXPECT_TRUE(tresko.window->shutDownDone());
    // Both copies must pass SQLite's quick_check and hold the original photo and the added one,
    // joined into a single string.
    for (const char* copy : {"Backup/Photo_Album.db", "Data/Photo_Album.db"}) {
        db::Connection album;
        album.open(tresko.folder.path(copy), db::Connection::Mode::ReadOnly);
        EXPECT_EQ(album.scalar("PRAGMA quick_check").toString(), "ok") << copy;
        EXPECT_EQ(album.scalar("SELECT group_concat(PictureID || ':' || ifnull(Description, '-'), ' ') FROM PhotoAlbum").toString(),
                  "HD00001:- HD00002:Added")
            << copy;
    }
}

TEST(StartPage, TheAlbumChosenStaysTheListsChoiceWhenTheListFoldsAway) {
    MainWindowFixture tresko(albums(2));
    Startup& page = *tresko.window->startPage();
    clickView(page);
    AlbumList& list = *page.MSFlexGrid1;
    // The list has the focus after a click, and hiding a focused list hands the focus on.
    tresko.window->activateWindow();
    list.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.hasFocus(); }));
    QTest::mouseMove(list.viewport(), QPoint(10, list.rowViewportPosition(3) + 3));
    ASSERT_EQ(list.text(), "Album 02");
    // Hiding a focused list moves the focus elsewhere, and that must not reset the row the mouse
    // chose.
    list.hide();
    EXPECT_EQ(list.text(), "Album 02");  // the e-mail window's subject reads it from here
}
