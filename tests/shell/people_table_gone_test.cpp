/*
 * Opens each of four windows, renames the people table away while the window reads it, and checks
 * what the user is told. The fixture seeds three photos and a search over them. The test calls the
 * case's open with the table still in place, then calls its act inside a PeopleAway guard. The
 * guard's destructor restores the table before any check runs. Every recorded message must carry
 * the case's title, a warning icon and the database's missing-table text, and the photo rows must
 * read as they did before.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <ostream>

#include "browsing/viewer_openers.h"
#include "browsing/search_openers.h"
#include "browsing/search_window.h"
#include "browsing/viewer_window.h"
#include "editing/batch_editor.h"
#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"

using namespace tresko;

namespace {

// Declared ahead because WindowCase's function pointers take the fixture by reference, while the
// fixture needs WindowCase as its parameter type.
class PeopleTableGoneTest;

// A window that reads the people while it opens or works.
struct WindowCase {
    // Also becomes the test name's suffix through the instantiation's name generator, so it may
    // hold only letters, digits or underscores.
    const char* name;
    const char* title;                    // of every message the window shows
    void (*open)(PeopleTableGoneTest&);   // before the people table goes; may be null
    void (*act)(PeopleTableGoneTest&);    // once it is gone
};

// Lets gtest print a case by its name in failure output, instead of printing the struct's bytes.
void PrintTo(const WindowCase& window, std::ostream* out) {
    *out << window.name;
}

// The people table renamed away for the guard's life, as another program could do while
// Tresko runs, and put back before the windows are torn down.
class PeopleAway {
public:
    // The table is gone from the moment the guard exists; album_ is a reference, so the connection
    // must outlive the guard.
    explicit PeopleAway(db::Connection& album) : album_(album) {
        album_.execute("ALTER TABLE Appearances RENAME TO AppearancesAway");
    }
    ~PeopleAway() { album_.execute("ALTER TABLE AppearancesAway RENAME TO Appearances"); }
    // Copying is deleted so the rename back runs once; a second destructor would try to rename a
    // table that is already back.
    PeopleAway(const PeopleAway&) = delete;
    PeopleAway& operator=(const PeopleAway&) = delete;

private:
    db::Connection& album_;
};

// Three photos, each showing Anna; Bob is in the album too; the whole album is the search's result.
class PeopleTableGoneTest : public ::testing::TestWithParam<WindowCase> {
public:
    PeopleTableGoneTest() : tresko({}, test::photoIds(3)) {
        db::Connection& album = tresko.context->data.AlbumDB;
        album.execute("INSERT INTO Appearances (AppearancesNames, relationID) VALUES ('Anna', 0), ('Bob', 0)");
        album.execute("UPDATE PhotoAlbum SET NamesInPhoto = '001,', Year = 2000");
        // Re-read after the writes so the windows opened later start from the seeded rows.
        tresko.requeryShared();
        tresko.context->state.rsSearch.open("SELECT * FROM PhotoAlbum ORDER BY PictureID");
    }

    // Joins each photo's id, names and year into one string, for example "ID:001,:2000" per row
    // separated by spaces, so one comparison covers all three rows.
    QString photos() {
        return tresko.context->data.AlbumDB
            .scalar("SELECT group_concat(PictureID || ':' || NamesInPhoto || ':' || Year, ' ') FROM PhotoAlbum")
            .toString();
    }

    test::MainWindowFixture tresko;
    // Owned by the fixture so the batch editor made in BatchEditorCancelled's open stays alive for
    // its act; the other cases leave it null.
    std::unique_ptr<BatchEdit> batch;
};

TEST_P(PeopleTableGoneTest, TheWindowTellsItInItsTitleAndThePhotosStayAsTheyWere) {
    const WindowCase& window = GetParam();
    const QString before = photos();
    test::MessageRecorder messages;
    if (window.open) window.open(*this);
    // Nothing is shown before the table goes, so every message checked below comes from act.
    ASSERT_TRUE(messages.messages.empty());
    {
        // The inner block ends the guard, which restores the table before the checks run and
        // before photos() reads the album again.
        const PeopleAway away(tresko.context->data.AlbumDB);
        window.act(*this);
    }
    ASSERT_FALSE(messages.messages.empty());
    for (const Message& message : messages.messages) {
        EXPECT_EQ(message.title, window.title);
        EXPECT_EQ(message.icon, MessageIcon::Warning);
        EXPECT_TRUE(message.text.contains("no such table: Appearances")) << message.text.toStdString();
    }
    EXPECT_EQ(photos(), before);
}

// Cases whose window opens in act itself have a null open.
const WindowCase kWindows[] = {
    {"DataEditorShowingTheNextPhoto", "Building Master Album",
     [](PeopleTableGoneTest& t) { t.tresko.window->mnuBuildAlbum->trigger(); },
     [](PeopleTableGoneTest& t) { QTest::mouseClick(loadedDataEditor(t.tresko.context->windows)->NextPhoto, Qt::LeftButton); }},
    {"SearchWindowOpening", "Search Photos", nullptr,
     [](PeopleTableGoneTest& t) { t.tresko.window->mnuSearch->trigger(); }},
    {"ViewerOpening", "Viewer", nullptr,
     [](PeopleTableGoneTest& t) { t.tresko.window->findChild<QAction*>("mnuSubAlbums(0)")->trigger(); }},
    {"BatchEditorCancelled", "Batch Editing",
     [](PeopleTableGoneTest& t) {
         t.batch = std::make_unique<BatchEdit>(*t.tresko.context, "Home, ");
         t.batch->show();
     },
     [](PeopleTableGoneTest& t) { QTest::mouseClick(t.batch->Command1, Qt::LeftButton); }},
};

// Names each instance after its case, e.g. Windows/PeopleTableGoneTest.TheWindow…/ViewerOpening.
INSTANTIATE_TEST_SUITE_P(Windows, PeopleTableGoneTest, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

}  // namespace
