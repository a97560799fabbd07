// The search opened while the album's photos cannot be read: the user is told they could not
// be read and what to do, never a save's advice.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>

#include "browsing/search_openers.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"

using namespace tresko;

namespace {

TEST(SearchOpener, PhotosThatCannotBeReadAreToldSoWithWhatToDo) {
    test::MainWindowFixture tresko({}, test::photoIds(3));
    // The photos' table damaged on the disk before any window read it (a failing disk, say).
    db::Connection& album = tresko.context->data.AlbumDB;
    album.execute("PRAGMA wal_checkpoint(TRUNCATE)");
    const qint64 pageSize = album.scalar("PRAGMA page_size").toLongLong();
    const qint64 root = album.scalar("SELECT rootpage FROM sqlite_schema WHERE name = 'PhotoAlbum'").toLongLong();
    {
        QFile file(tresko.folder.path("Data/Photo_Album.db"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek((root - 1) * pageSize));
        ASSERT_EQ(file.write(QByteArray(64, '\xff')), 64);
    }
    test::MessageRecorder messages;
    tresko.window->mnuSearch->trigger();
    ASSERT_EQ(messages.messages.size(), 1u);
    const QString told = messages.messages[0].text;
    EXPECT_TRUE(told.startsWith("The search could not be opened: the photos could not be read.\n"
                                "The photo album file is damaged.\n"
                                "End Tresko and start it again: it checks the album and offers to restore it from its backup.\n\n"
                                "Technical reason: "))
        << told.toStdString();
    EXPECT_FALSE(told.contains("save")) << told.toStdString();
    EXPECT_FALSE(told.contains("nothing you change is kept")) << told.toStdString();
    EXPECT_EQ(loadedSearch(tresko.context->windows), nullptr);
}

}  // namespace
