// The program's start routine: the album opened, the main window shown with every other
// window reachable from it, or nothing when the album cannot be had.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>

#include "editing/data_editor_openers.h"
#include "app/program_start.h"
#include "support/message_recorder.h"
#include "support/temp_program_folder.h"

using namespace tresko;

// With a fresh program folder the start asks the user nothing, shows the maximised main window,
// and sets every opener in the context.
TEST(ProgramStart, ShowsTheMainWindowMaximisedWithEveryWindowWired) {
    test::TempProgramFolder folder;
    test::MessageRecorder messages;
    const std::unique_ptr<RunningProgram> program = startProgram(folder.root());
    ASSERT_NE(program, nullptr);
    // An empty recorder means the start raised no message at all, not even a question.
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(program->context.data.AlbumDB.isOpen());
    ASSERT_NE(program->window, nullptr);
    EXPECT_TRUE(program->window->isVisible());
    EXPECT_TRUE(program->window->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(program->context.openers.findPhoto);
    EXPECT_TRUE(program->context.openers.viewSearchResults);
    EXPECT_TRUE(program->context.openers.editSubAlbums);
    EXPECT_TRUE(program->context.openers.exportAlbum);
    EXPECT_TRUE(program->window->mnuExport->isEnabled());
    EXPECT_TRUE(program->context.openers.designExport);
    EXPECT_TRUE(program->window->mnuDesignExport->isEnabled());
    // Triggering the menu action, rather than calling the opener directly, checks that the
    // window's menu reaches the data editor's opener.
    program->window->mnuBuildAlbum->trigger();
    EXPECT_NE(loadedDataEditor(program->context.windows), nullptr);
}

TEST(ProgramStart, GivesNothingWhenTheAlbumIsGoneAndItsRestoreDeclined) {
    test::TempProgramFolder folder;
    // Removing the album file makes the start offer a restore, which the recorder below answers
    // with No.
    ASSERT_TRUE(QFile::remove(folder.path("Data/Photo_Album.db")));
    test::MessageRecorder messages(MessageAnswer::No);
    // With the restore declined there is no album, so the start gives null instead of a window.
    EXPECT_EQ(startProgram(folder.root()), nullptr);
    ASSERT_FALSE(messages.messages.empty());
    // The missing album must be the first thing the user is told.
    EXPECT_EQ(messages.messages[0].title, "Database not found");
}
