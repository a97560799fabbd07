// Saves on an album that cannot be written after the program started: each tells, over its
// window and titled with it, what could not be saved and why, and the program goes on.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "editing/batch_editor.h"
#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "platform/bound/bound_text.h"
#include "support/file_size_limit.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/other_program.h"

using namespace tresko;

namespace {

// Only this fragment is matched, and `contains` is used, so any text that follows "read-only" in
// the message does not affect the check.
const char* const kReadOnly = "may not be written (it is read-only";

// Three photos with Anna in each, the data editor open on the first.
struct StartedAlbum {
    // The fixture starts with no sub-albums and three photos. The rows are written straight to the
    // album and then `requeryShared` runs, so the shared recordsets see them before the data
    // editor is opened from the menu.
    StartedAlbum() : tresko({}, {"HD00001", "HD00002", "HD00003"}) {
        db::Connection& album = tresko.context->data.AlbumDB;
        album.execute("INSERT INTO Events (EventName) VALUES ('Wedding')");
        album.execute("INSERT INTO Appearances (AppearancesNames, relationID) VALUES ('Anna', 0)");
        // All three photos get year 2000 and event 1, and their descriptions stay NULL. The first
        // test counts exactly these rows at its end to show that no failed save reached the album.
        album.execute("UPDATE PhotoAlbum SET Year = 2000, EventID = 1, NamesInPhoto = '001,'");
        tresko.requeryShared();
        tresko.window->mnuBuildAlbum->trigger();
        editor = loadedDataEditor(tresko.context->windows);
        // If the editor never opened, `editor` stays null and the test's `ASSERT_NE` reports it,
        // rather than this line crashing.
        if (editor) QTest::mouseClick(editor->Command6, Qt::LeftButton);  // the first photo
        // Text prompts take queued answers in order. Once the queue is empty, a prompt gets no
        // answer at all.
        setInputAnswerer([this](const QString&, const QString&) -> std::optional<QString> {
            if (answers.empty()) return std::nullopt;
            const QString answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    // The answerer captures `this`, so it is cleared before the fixture goes away and can no
    // longer be called on a dead object.
    ~StartedAlbum() { setInputAnswerer({}); }

    void typeDescription(const QString& text) {
        // Focus comes first so that the key clicks land in the description box.
        editor->Description->setFocus();
        QTest::keyClicks(editor->Description, text);
    }

    // Members are destroyed in reverse order, so `batch` goes before `tresko`, whose context it
    // was built on.
    test::MainWindowFixture tresko;
    DBeditor* editor = nullptr;
    std::deque<QString> answers;
    // The batch editor is kept alive past the save so that its window title can be compared with
    // the message's.
    std::unique_ptr<BatchEdit> batch;
};

void click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

struct SavePath {
    // This is the case label shown by `SCOPED_TRACE`.
    const char* name;
    // Does the save; gives the window whose title the message carries, or none when it is a
    // dialog of the save's own.
    std::function<QWidget*(StartedAlbum&)> save;
    // This is the sentence the failure message must contain.
    const char* whatWasNotSaved;
};

TEST(SavesOnAnUnwritableAlbum, EachSaysWhatWasNotSavedAndWhyAndTheProgramGoesOn) {
    const std::vector<SavePath> cases = {
        {"leaving a photo whose description changed",
         [](StartedAlbum& a) -> QWidget* {
             a.typeDescription("Grandma's garden");
             click(a.editor->NextPhoto);
             return a.editor;
         },
         "The photo's changes could not be saved."},
        {"taking a person out of a photo",
         [](StartedAlbum& a) -> QWidget* {
             QListWidget* inPhoto = a.editor->List2;
             inPhoto->setCurrentRow(0);
             QTest::mouseClick(inPhoto->viewport(), Qt::LeftButton, {}, inPhoto->visualItemRect(inPhoto->item(0)).center());
             click(a.editor->Command3);
             return a.editor;
         },
         "The people of this photo could not be saved."},
        {"adding an event",
         [](StartedAlbum& a) -> QWidget* {
             // The single queued answer names the new event for the prompt that `Command10`
             // raises.
             a.answers = {"Graduation"};
             click(a.editor->Command10);
             return nullptr;
         },
         "The new event could not be saved."},
        {"closing the editor on a changed photo",
         [](StartedAlbum& a) -> QWidget* {
             a.typeDescription("Grandma's garden");
             a.editor->close();
             return a.editor;
         },
         "The photo's changes could not be saved."},
        {"the batch editor's update",
         [](StartedAlbum& a) -> QWidget* {
             AppContext& context = *a.tresko.context;
             // The search recordset is ordered by `PictureID`, so rows 0 and 1 are the first two
             // photos. `gSelCount` is set to match the two selected ids.
             context.state.rsSearch.open("SELECT * FROM PhotoAlbum ORDER BY PictureID");
             context.state.resetSelection();
             context.state.gSelected = {context.state.rsSearch.valueAt(0, "PictureID").toString(),
                                        context.state.rsSearch.valueAt(1, "PictureID").toString()};
             context.state.gSelCount = 2;
             a.batch = std::make_unique<BatchEdit>(context, "Wedding, ");
             a.batch->show();
             // The year 1985 must never reach the album. The final count of year-2000 rows checks
             // this.
             a.batch->Year->setText("1985");
             click(a.batch->Command4);
             return a.batch.get();
         },
         "The photos could not be updated; none was changed"},
    };
    for (const SavePath& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh album, so a save left pending by one case cannot affect the next.
        StartedAlbum album;
        ASSERT_NE(album.editor, nullptr);
        db::Connection& connection = album.tresko.context->data.AlbumDB;
        // From here on no write reaches the album, as with a file made read-only.
        connection.execute("PRAGMA query_only = ON");
        // Every question is answered Yes, so a path that asks before saving still goes on to try
        // the write.
        test::MessageRecorder messages(MessageAnswer::Yes);
        QWidget* window = nullptr;
        EXPECT_NO_THROW(window = c.save(album));
        ASSERT_FALSE(messages.messages.empty());
        // The last message is taken because the failure is reported after any question the path
        // asked.
        const Message& told = messages.messages.back();
        EXPECT_TRUE(told.text.contains(QLatin1String(c.whatWasNotSaved))) << told.text.toStdString();
        EXPECT_TRUE(told.text.contains(QLatin1String(kReadOnly))) << told.text.toStdString();
        // SQLite's own error text has to reach the user as well.
        EXPECT_TRUE(told.text.contains("attempt to write a readonly database")) << told.text.toStdString();
        // Cases whose message belongs to a dialog of their own return null, and the title is not
        // checked for them.
        if (window) {
            EXPECT_EQ(told.title, window->windowTitle());
        }
        EXPECT_EQ(told.icon, MessageIcon::Warning);
        // The program goes on, the album open as it was.
        EXPECT_TRUE(connection.isOpen());
        // All 3 rows still have year 2000 and no description, so neither the typed text nor the
        // batch year was written.
        EXPECT_EQ(connection.scalar("SELECT count(*) FROM PhotoAlbum WHERE Year = 2000 AND Description IS NULL").toInt(), 3);
        // Writing is allowed again before the album is destroyed at the end of this iteration.
        connection.execute("PRAGMA query_only = OFF");
    }
}

TEST(SavesOnAnUnwritableAlbum, AnAlbumAnotherProgramHoldsIsToldAndTheChangeIsSavedOnceItLetsGo) {
    StartedAlbum album;
    ASSERT_NE(album.editor, nullptr);
    // The check comes after the album is built, so a skip still follows a normal fixture start.
    if (!test::OtherProgram::installed()) GTEST_SKIP() << "the sqlite3 tool is not installed";
    test::OtherProgram other;
    ASSERT_TRUE(other.start(album.tresko.folder.path("Data/Photo_Album.db")));
    // If taking the hold fails, the message shows what the tool printed.
    ASSERT_TRUE(other.hold()) << other.heard().toStdString();
    test::MessageRecorder messages;
    album.typeDescription("Grandma's garden");
    EXPECT_NO_THROW(click(album.editor->NextPhoto));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].text.startsWith("The photo's changes could not be saved.\nAnother program is using the photo album"))
        << messages.messages[0].text.toStdString();
    EXPECT_EQ(messages.messages[0].title, album.editor->windowTitle());
    // The editor stays on photo 1 after the failed save, and the typed change stays with it.
    EXPECT_EQ(album.editor->NumRec->text(), "1 of 3");

    // `ROLLBACK` releases the hold. The echoed 'let go' confirms the tool has done it before it is
    // told to quit.
    ASSERT_TRUE(other.say("ROLLBACK;\nSELECT 'let go';\n", "let go"));
    ASSERT_TRUE(other.quit());
    // This second click retries the same change. The message count staying at 1 and the move to "2
    // of 3" show that it went through.
    click(album.editor->NextPhoto);
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(album.editor->NumRec->text(), "2 of 3");
    EXPECT_EQ(album.tresko.context->data.AlbumDB.scalar("SELECT Description FROM PhotoAlbum WHERE PictureID = 'HD00001'").toString(),
              "Grandma's garden");
}

// A disk that fails the write for a reason of its own (here a file grown past what the
// system allows): the user reads the system's reason and what to do, and the change stays.
TEST(SavesOnAnUnwritableAlbum, AWriteTheDiskFailsIsToldWithTheSystemsReasonAndWhatToDo) {
    StartedAlbum album;
    ASSERT_NE(album.editor, nullptr);
    test::MessageRecorder messages;
    album.typeDescription("Grandma's garden");
    {
        // The limit lives only inside these braces, so the later retry writes without it.
        const test::FileSizeLimit limit(1);
        EXPECT_NO_THROW(click(album.editor->NextPhoto));
    }
    ASSERT_EQ(messages.messages.size(), 1u);
    const QString told = messages.messages[0].text;
    EXPECT_TRUE(told.startsWith("The photo's changes could not be saved.\n"
                                "The disk that holds the photo album could not write it (File too large).\n"
                                "Make sure the disk is there and working"))
        << told.toStdString();
    EXPECT_EQ(album.editor->NumRec->text(), "1 of 3");
    // Once the limit is gone, moving on again saves the description that the failed write kept.
    click(album.editor->NextPhoto);
    EXPECT_EQ(album.tresko.context->data.AlbumDB.scalar("SELECT Description FROM PhotoAlbum WHERE PictureID = 'HD00001'").toString(),
              "Grandma's garden");
}

}  // namespace
