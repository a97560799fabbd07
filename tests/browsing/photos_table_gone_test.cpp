/*
 * Checks how each page window copes with a redraw that cannot read the photos: the viewer, opened
 * from the menu entry named "mnuSubAlbums(0)" and moved to its second page, and the search, run
 * with empty criteria. The fixture gives six photos the years 1901 to 1906. Each PageWindow case
 * opens its window and reads back the position label and a year per slot. The test then renames
 * the photos table away, announces changed photos through the shared notifier, and puts the table
 * back. Exactly one warning, titled as the window and carrying the database's error text, must
 * appear, and the page must read as before with the window still shown.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <ostream>

#include "browsing/search_openers.h"
#include "browsing/search_window.h"
#include "browsing/viewer_openers.h"
#include "browsing/viewer_window.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"

using namespace tresko;

namespace {

// A window that shows pages of photos and redraws them when another window has edited photos.
struct PageWindow {
    const char* name;
    // Returns null when the window did not load, which the test's ASSERT_TRUE stops on before
    // shown casts it.
    QWidget* (*open)(test::MainWindowFixture&);
    // Each shown is meant only for the window its own case's open returned, since it casts without
    // a check.
    QStringList (*shown)(QWidget*);  // what the page shows: its position and its photos' years
};

void PrintTo(const PageWindow& window, std::ostream* out) {
    *out << window.name;
}

const PageWindow kWindows[] = {
    {"Viewer",
     [](test::MainWindowFixture& tresko) -> QWidget* {
         // The action is looked up by object name, so the menu must hold one under exactly this
         // name.
         tresko.window->findChild<QAction*>("mnuSubAlbums(0)")->trigger();
         Viewer* viewer = loadedViewer(tresko.context->windows);
         if (viewer) QTest::mouseClick(viewer->Command1, Qt::LeftButton);  // the second page
         return viewer;
     },
     [](QWidget* window) {
         auto* viewer = static_cast<Viewer*>(window);
         QStringList shown = {viewer->PosLabel->text()};
         for (QLabel* year : viewer->txtYear) shown << year->text();
         return shown;
     }},
    {"Search",
     [](test::MainWindowFixture& tresko) -> QWidget* {
         tresko.window->mnuSearch->trigger();
         Search* search = loadedSearch(tresko.context->windows);
         // Empty criteria find every photo, so the first page of results holds all six.
         if (search) QTest::mouseClick(search->Command1, Qt::LeftButton);
         return search;
     },
     [](QWidget* window) {
         auto* search = static_cast<Search*>(window);
         QStringList shown = {search->PosLabel->text()};
         // The search shows each photo's year as its thumbnail's tooltip, in the place where the
         // viewer has its year labels.
         for (QLabel* image : search->Image1) shown << image->toolTip();
         return shown;
     }},
};

// The photos table renamed away while the window shows its page, as another program could
// do, and put back before the windows are torn down.
class PhotosTableGoneTest : public ::testing::TestWithParam<PageWindow> {
protected:
    PhotosTableGoneTest() : tresko({}, test::photoIds(6)) {
        // The number in PictureID becomes the year: HD00005 gives substr "00005", so 5 and 1905,
        // the year the test looks for.
        tresko.context->data.AlbumDB.execute("UPDATE PhotoAlbum SET Year = 1900 + CAST(substr(PictureID, 3) AS INTEGER)");
        tresko.requeryShared();
    }

    test::MainWindowFixture tresko;
};

TEST_P(PhotosTableGoneTest, ARedrawAfterAnotherWindowsEditThatCannotReadThePhotosSaysWhyAndKeepsThePage) {
    const PageWindow& page = GetParam();
    QWidget* window = page.open(tresko);
    ASSERT_TRUE(window);
    const QStringList before = page.shown(window);
    // 1905 must be on the page before the table goes, so the final equality compares a page that
    // really showed photos.
    ASSERT_TRUE(before.contains("1905")) << before.join('|').toStdString();
    db::Connection& album = tresko.context->data.AlbumDB;
    // Started after the window opened, so only what the redraw says is counted.
    test::MessageRecorder messages;
    album.execute("ALTER TABLE PhotoAlbum RENAME TO PhotoAlbumAway");
    // Sent while the table is missing, so every window that listens rereads its photos and fails;
    // the rename back follows before any check, so teardown finds the table again.
    tresko.context->data.notifier.announcePhotos({});
    album.execute("ALTER TABLE PhotoAlbumAway RENAME TO PhotoAlbum");
    ASSERT_EQ(messages.messages.size(), 1u);
    // The warning names the window it came from through its title.
    EXPECT_EQ(messages.messages[0].title, window->windowTitle());
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(messages.messages[0].text.contains("no such table: PhotoAlbum")) << messages.messages[0].text.toStdString();
    // A failed reread leaves the labels as they were rather than blanking the page.
    EXPECT_EQ(page.shown(window), before);
    EXPECT_TRUE(window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Windows, PhotosTableGoneTest, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<PageWindow>& info) { return std::string(info.param.name); });

}  // namespace
