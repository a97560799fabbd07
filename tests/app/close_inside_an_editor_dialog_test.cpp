// The program closed (the session ending, SIGTERM, Ctrl+C close the main window) while one of
// the data editor's dialogs is open: the dialog ends as its Cancel would, the editor closes
// after it, and the exit compacts and backs up the album as always.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "platform/db/connection.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"

using namespace tresko;

TEST(CloseInsideAnEditorDialog, EndsTheDialogThenTheEditorAndExitsWithTheAlbumBackedUp) {
    struct Case {
        const char* dialog;
        std::function<QPushButton*(DBeditor&)> button;
    };
    const Case cases[] = {
        {"Add To Sub-Album", [](DBeditor& editor) { return editor.Command15; }},
        {"Add From File", [](DBeditor& editor) { return editor.Command1; }},
        {"Scan", [](DBeditor& editor) { return editor.Command13; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        test::MessageRecorder messages;
        test::MainWindowFixture tresko({{"Holiday", {}}}, test::photoIds(3));
        tresko.window->mnuBuildAlbum->trigger();
        QPointer<DBeditor> editor = loadedDataEditor(tresko.context->windows);
        ASSERT_TRUE(editor);
        QPushButton* opener = c.button(*editor);
        ASSERT_TRUE(opener->isEnabled());
        // The dialog lives on its opener's stack: once the close has ended it, it is gone.
        QPointer<QWidget> dialog;
        bool opened = false;
        const QDeadlineTimer opening(10000);
        // The dialog may load itself before it runs its own loop: the close waits until it is shown.
        std::function<void()> closeOnceOpen = [&] {
            dialog = QApplication::activeModalWidget();
            opened = dialog;
            if (!opened && !opening.hasExpired()) {
                QTimer::singleShot(10, closeOnceOpen);
                return;
            }
            // As main() does when the session ends.
            tresko.window->close();
        };
        QTimer::singleShot(0, closeOnceOpen);
        QTest::mouseClick(opener, Qt::LeftButton);
        ASSERT_TRUE(opened) << "the dialog did not open";
        const QDeadlineTimer deadline(10000);
        while (!tresko.window->shutDownDone() && !deadline.hasExpired()) QTest::qWait(10);
        ASSERT_TRUE(tresko.window->shutDownDone()) << "the program did not close";
        EXPECT_TRUE(tresko.window->shutDownSucceeded());
        EXPECT_TRUE(QFileInfo::exists(tresko.folder.path("Backup/Photo_Album.db")));
        EXPECT_FALSE(tresko.window->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(editor);
        EXPECT_FALSE(dialog && dialog->isVisible());
        db::Connection backup;
        backup.open(tresko.folder.path("Backup/Photo_Album.db"));
        EXPECT_EQ(backup.scalar("SELECT COUNT(*) FROM PhotoAlbum").toInt(), 3);
    }
}
