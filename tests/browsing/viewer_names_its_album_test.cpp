// What the viewer hands on names the album it shows, whichever album the start page chose
// last and whichever window opened after it: the e-mail's subject, the zoom's caption and
// the data editor's caption.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

#include "browsing/search_openers.h"
#include "browsing/search_window.h"
#include "browsing/viewer_openers.h"
#include "browsing/viewer_window.h"
#include "browsing/zoom_openers.h"
#include "browsing/zoom_window.h"
#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "output/send_mail.h"
#include "shell/album_list.h"
#include "shell/start_page.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/modal_dialog.h"

using namespace tresko;

namespace {

// What the viewer's e-mail, zoom and edit name.
struct Named {
    // Each field is left empty when its window is not found, so a window that failed to open shows
    // up as an empty caption in the comparison.
    QString subject;
    QString zoom;
    QString editor;

    // The defaulted comparison checks all three captions, so one EXPECT_EQ covers the e-mail, the
    // zoom and the editor together.
    bool operator==(const Named&) const = default;
};

// Google Test finds this printer through the argument's namespace and uses it in failure messages,
// so they show the three captions quoted instead of raw bytes.
void PrintTo(const Named& named, std::ostream* out) {
    *out << '"' << named.subject.toStdString() << "\", \"" << named.zoom.toStdString() << "\", \""
         << named.editor.toStdString() << '"';
}

// The sub-albums "Holiday" (AlbumID 1, photos HD00001 and HD00002) and "Garden" (AlbumID 2,
// HD00003), in a Tresko just started; photo k has the year 1900 + k.
class ViewerNamesItsAlbumTest : public ::testing::Test {
public:
    // Resetting first destroys the previous run's windows and data before the next fixture is
    // built, so the two never exist at once and each case starts from a fresh program.
    void start() {
        program.reset();
        program = std::make_unique<test::MainWindowFixture>(std::vector<test::SubAlbum>{{"Holiday", {}}, {"Garden", {}}},
                                                            test::photoIds(3));
        // HD00001 and HD00002 go into album 1 at positions 0 and 1, and HD00003 goes into album 2.
        program->context->data.AlbumDB.execute(
            "INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (1, 'HD00001', 0), (1, 'HD00002', 1), (2, 'HD00003', 0)");
        // substr from the third character turns HD00002 into 00002, so its year becomes 1900 + 2 =
        // 1902.
        program->context->data.AlbumDB.execute("UPDATE PhotoAlbum SET Year = 1900 + CAST(substr(PictureID, 3) AS INTEGER)");
        // Called after the direct SQL so that the rows just written are read again before any
        // window opens.
        program->requeryShared();
    }

    // Looked up on each call rather than stored, since the cases open the viewer at different
    // moments; null when none is loaded.
    Viewer* viewer() { return loadedViewer(program->context->windows); }

    // Tools > View Albums > the album.
    void view(int albumId) { program->window->mnuSubAlbums.at(albumId)->trigger(); }

    // The start page's View, then the album of that name in its list.
    void chooseOnTheStartPage(const QString& name) {
        Startup& page = *program->window->startPage();
        QTest::mouseClick(page.Image5, Qt::LeftButton);
        AlbumList& list = *page.MSFlexGrid1;
        const QList<QTableWidgetItem*> rows = list.findItems(name, Qt::MatchExactly);
        // An ASSERT only returns from this helper, so a missing or doubled name ends the helper
        // but not the case; the case's own checks then fail.
        ASSERT_EQ(rows.size(), 1);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(rows.front()).center());
    }

    // The search window's Search over the years given.
    Search* searchYears(const QString& from, const QString& to) {
        // Returns null without clicking when no search window is loaded; empty years, which one
        // case passes, leave both bounds blank.
        Search* search = loadedSearch(program->context->windows);
        if (!search) return nullptr;
        search->FromYear->setText(from);
        search->ToYear->setText(to);
        QTest::mouseClick(search->Command1, Qt::LeftButton);
        return search;
    }

    Named named() {
        Named named;
        Viewer* shown = viewer();
        if (!shown) return named;
        // The e-mail form is modal, so its subject is read inside the callback while it is open;
        // the EXPECT records a failure if no dialog appeared.
        EXPECT_TRUE(test::inModalDialog<frmSendMail>(shown->Command9, [&](frmSendMail& mail) { named.subject = mail.txtSubject->text(); }));
        // Command6 opens the zoom and Command3 opens the editor, both from the same viewer whose
        // e-mail was just read.
        QTest::mouseClick(shown->Command6, Qt::LeftButton);
        if (const Zoom* zoom = loadedZoom(program->context->windows)) named.zoom = zoom->windowTitle();
        QTest::mouseClick(shown->Command3, Qt::LeftButton);
        if (const QWidget* editor = loadedDataEditor(program->context->windows)) named.editor = editor->windowTitle();
        return named;
    }

    // Declared before program, so it is built before any fixture and destroyed after the last one.
    test::MessageRecorder messages;
    std::unique_ptr<test::MainWindowFixture> program;
};

TEST_F(ViewerNamesItsAlbumTest, TheEmailZoomAndEditorNameTheAlbumTheViewerShows) {
    struct Case {
        const char* what;
        std::function<void(ViewerNamesItsAlbumTest&)> open;
        Named expected;
    };
    const Named holiday{"Pictures From My Album: Holiday", "Full Size View: Holiday", "Editing Album: Holiday"};
    const Case cases[] = {
        {"the album from the menu, after a fresh start", [](ViewerNamesItsAlbumTest& t) { t.view(1); }, holiday},
        {"the album from the menu, after another album was chosen on the start page",
         [](ViewerNamesItsAlbumTest& t) {
             // Choosing Garden first makes the start page's last choice a different album from the
             // one the menu then opens.
             t.chooseOnTheStartPage("Garden");
             ASSERT_TRUE(t.viewer());
             ASSERT_EQ(t.viewer()->windowTitle(), "Viewing Album: Garden");
             t.view(1);
         },
         holiday},
        {"the album from the start page, with a search opened after it",
         [](ViewerNamesItsAlbumTest& t) {
             t.chooseOnTheStartPage("Holiday");
             // The start page's Search leaves the viewer open.
             QTest::mouseClick(t.program->window->startPage()->Image4, Qt::LeftButton);
             // A search with no years is run after the viewer was opened from the start page.
             ASSERT_TRUE(t.searchYears("", ""));
         },
         holiday},
        {"the master album, with a search opened after it",
         [](ViewerNamesItsAlbumTest& t) {
             t.view(0);
             QTest::mouseClick(t.program->window->startPage()->Image4, Qt::LeftButton);
         },
         {"Pictures From My Album: Master Album", "Full Size View: Master Album", "Editing Album: Master Album"}},
        {"search results, with another search run after them",
         [](ViewerNamesItsAlbumTest& t) {
             t.program->window->mnuSearch->trigger();
             // Years 1901 to 1902 match HD00001 and HD00002, given the years set in start().
             Search* search = t.searchYears("1901", "1902");
             ASSERT_TRUE(search);
             QTest::mouseClick(search->Command4, Qt::LeftButton);  // View
             ASSERT_TRUE(t.viewer());
             ASSERT_EQ(t.viewer()->windowTitle(), "Viewing Search Results For: From 1901 To 1902");
             // A second search, over 1903 alone, runs while the viewer still shows the first
             // search's results.
             t.searchYears("1903", "1903");
         },
         {"Pictures From My Album: Master Album", "Full Size Results For: From 1901 To 1902",
          "Editing Search Results For: From 1901 To 1902"}},
    };
    // Each case runs in a new program; an ASSERT inside a case's lambda only leaves the lambda, so
    // the viewer is checked again here before the captions are read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        c.open(*this);
        ASSERT_TRUE(viewer());
        EXPECT_EQ(named(), c.expected);
    }
}

}  // namespace
