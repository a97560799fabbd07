// Reads the album refuses after the start, and a change it refuses where a window reads the
// photos again: each is told, over its window, and the program goes on.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "browsing/search_openers.h"
#include "editing/batch_editor.h"
#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "platform/bound/bound_text.h"
#include "platform/db/connection.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"

using namespace tresko;

namespace {

// Another program takes the photos' table away for a while, as a damaged or swapped album
// would: every read of it fails until it is back.
class PhotosTakenAway {
public:
    explicit PhotosTakenAway(const QString& album) {
        other_.open(album);
        other_.execute("ALTER TABLE PhotoAlbum RENAME TO PhotoAlbumAway");
    }
    ~PhotosTakenAway() { other_.execute("ALTER TABLE PhotoAlbumAway RENAME TO PhotoAlbum"); }

private:
    db::Connection other_;
};

bool toldWith(const std::vector<Message>& messages, const QString& title, const char* text) {
    for (const Message& message : messages)
        if (message.title == title && message.text.contains(QLatin1String(text))) return true;
    return false;
}

TEST(ReadsRefusedAfterTheStart, TheSearchSaysItCouldNotOpenAndOpensOnceThePhotosAreBack) {
    test::MainWindowFixture tresko({}, test::photoIds(3));
    ASSERT_FALSE(tresko.context->data.rsPhotoAlbum.isOpen()) << "no window has read the photos yet";
    test::MessageRecorder messages;
    {
        PhotosTakenAway away(tresko.folder.path("Data/Photo_Album.db"));
        EXPECT_NO_THROW(tresko.window->mnuSearch->trigger());
        EXPECT_TRUE(toldWith(messages.messages, " Search Photos", "The search could not be opened: the photos could not be read."));
        EXPECT_EQ(loadedSearch(tresko.context->windows), nullptr);
    }
    tresko.window->mnuSearch->trigger();
    EXPECT_NE(loadedSearch(tresko.context->windows), nullptr);
}

TEST(ReadsRefusedAfterTheStart, FindNextEmptySaysItStoppedAndTheEditorStaysOnItsPhoto) {
    // More photos than a recordset keeps in memory: the search reads them as it goes.
    test::MainWindowFixture tresko({}, test::photoIds(300));
    tresko.context->data.AlbumDB.execute("UPDATE PhotoAlbum SET Year = 2000, EventID = 1, PlaceID = 1, NamesInPhoto = '001,'");
    tresko.window->mnuBuildAlbum->trigger();
    DBeditor* editor = loadedDataEditor(tresko.context->windows);
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->NumRec->text(), "1 of 300");
    test::MessageRecorder messages;
    {
        PhotosTakenAway away(tresko.folder.path("Data/Photo_Album.db"));
        EXPECT_NO_THROW(QTest::mouseClick(editor->Command18, Qt::LeftButton));
        EXPECT_TRUE(toldWith(messages.messages, editor->windowTitle(),
                             "The search for the next empty field stopped: the photos could not be read."));
        EXPECT_EQ(editor->NumRec->text(), "1 of 300");
    }
    // With the photos back the search runs again.
    EXPECT_NO_THROW(QTest::mouseClick(editor->Command18, Qt::LeftButton));
}

TEST(ChangesRefusedAfterTheStart, ADataEditorsChangeRefusedAsTheBatchEditorHandsItsPhotosOverIsTold) {
    test::MainWindowFixture tresko({}, test::photoIds(3));
    db::Connection& album = tresko.context->data.AlbumDB;
    // The album takes every change but this one.
    album.execute("CREATE TRIGGER RefuseOneDescription BEFORE UPDATE ON PhotoAlbum WHEN NEW.Description = 'refused' "
                  "BEGIN SELECT RAISE(ABORT, 'this description is refused'); END");
    tresko.window->mnuBuildAlbum->trigger();
    DBeditor* editor = loadedDataEditor(tresko.context->windows);
    ASSERT_TRUE(editor);
    editor->Description->setFocus();
    QTest::keyClicks(editor->Description, "refused");

    AppContext& context = *tresko.context;
    context.state.rsSearch.open("SELECT * FROM PhotoAlbum ORDER BY PictureID");
    context.state.resetSelection();
    context.state.gSelected = {context.state.rsSearch.valueAt(0, "PictureID").toString(),
                               context.state.rsSearch.valueAt(1, "PictureID").toString()};
    context.state.gSelCount = 2;
    test::MessageRecorder messages(MessageAnswer::Yes);  // update, then edit them one by one
    BatchEdit batch(context, "Wedding, ");
    batch.show();
    batch.Year->setText("1985");
    EXPECT_NO_THROW(QTest::mouseClick(batch.Command4, Qt::LeftButton));
    EXPECT_EQ(album.scalar("SELECT COUNT(*) FROM PhotoAlbum WHERE Year = 1985").toInt(), 2);
    EXPECT_TRUE(toldWith(messages.messages, batch.windowTitle(), "The data editor's changes could not be saved."));
    EXPECT_TRUE(toldWith(messages.messages, batch.windowTitle(), "this description is refused"));
    // The change stays where the user typed it, to be saved or given up there.
    EXPECT_EQ(loadedDataEditor(context.windows), editor);
    EXPECT_EQ(editor->Description->toPlainText(), "refused");
}

}  // namespace
