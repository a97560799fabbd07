// The program closed (the session ending, SIGTERM, Ctrl+C close the main window) while one of
// its dialogs or questions is open: the dialog ends as its Cancel would, a question as its
// Cancel or No would, the windows close only once every dialog ended has returned, and the
// exit compacts and backs up the album as always. Closed while a progress window paints itself
// under work that goes on, the windows close once that work is done.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <pthread.h>

#include "app/program_start.h"
#include "browsing/search_openers.h"
#include "browsing/search_window.h"
#include "browsing/sub_album_editor.h"
#include "editing/data_editor.h"
#include "editing/batch_editor.h"
#include "editing/data_editor_openers.h"
#include "media/add_audio.h"
#include "platform/bound/data_list.h"
#include "platform/db/connection.h"
#include "platform/message_box.h"
#include "platform/progress_window.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/modal_dialog.h"
#include "support/pictures.h"

using namespace tresko;

namespace {

// Waits for the exit that the close started and checks that it compacted and backed up the
// album; the backup is opened in `backup`.
void expectExitedWithTheAlbumBackedUp(test::MainWindowFixture& tresko, db::Connection& backup) {
    const QDeadlineTimer deadline(10000);
    while (!tresko.window->shutDownDone() && !deadline.hasExpired()) QTest::qWait(10);
    ASSERT_TRUE(tresko.window->shutDownDone()) << "the program did not close";
    EXPECT_TRUE(tresko.window->shutDownSucceeded());
    ASSERT_TRUE(QFileInfo::exists(tresko.folder.path("Backup/Photo_Album.db")));
    EXPECT_FALSE(tresko.window->isVisible());
    backup.open(tresko.folder.path("Backup/Photo_Album.db"));
}

// SIGTERM held for this thread while it lives, as the program holds it, so that one raised
// here waits for the program to read it; one left unread is taken back before it goes.
class HeldTerminate {
public:
    HeldTerminate() {
        sigemptyset(&terminate_);
        sigaddset(&terminate_, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &terminate_, &before_);
    }
    ~HeldTerminate() {
        const timespec now{};
        while (sigtimedwait(&terminate_, nullptr, &now) == SIGTERM) {
        }
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    HeldTerminate(const HeldTerminate&) = delete;
    HeldTerminate& operator=(const HeldTerminate&) = delete;

private:
    sigset_t terminate_;
    sigset_t before_;
};

// Counts the closes the window it filters is sent, each run or put off.
struct CloseCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) ++count;
        return false;
    }
};

}  // namespace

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
        db::Connection backup;
        expectExitedWithTheAlbumBackedUp(tresko, backup);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(editor);
        EXPECT_FALSE(dialog && dialog->isVisible());
        EXPECT_EQ(backup.scalar("SELECT COUNT(*) FROM PhotoAlbum").toInt(), 3);
    }
}

// The questions are real message and input boxes, as the user meets them: no answerer is
// installed. Seven photos of 1901 to 1907, all at the Party at Home, photo 1 with a sound; the
// sub-album "Best of" holds them from the last to the first.
TEST(CloseInsideAnEditorDialog, AQuestionEndedByTheCloseDoesNothingItAsked) {
    struct Case {
        const char* question;
        // The user's steps up to the question; they return once the close has ended it.
        std::function<void(DBeditor&)> reach;
        QString asked;
        // An input box: what the user has typed in it when the close comes.
        QString typed;
        // What the backup must still hold.
        const char* check;
        int expected;
    };
    const auto inSubAlbumEditor = [](DBeditor& editor, const std::function<void(AddSubAlbum&)>& steps) {
        test::inModalDialog<AddSubAlbum>(editor.Command15, [&](AddSubAlbum& subAlbums) {
            const QList<QListWidgetItem*> found = subAlbums.SubAlbumList->findItems("Best of", Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            QListWidget* list = subAlbums.SubAlbumList;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
            steps(subAlbums);
        });
    };
    const Case cases[] = {
        {"the sub-album's delete",
         [&](DBeditor& editor) {
             inSubAlbumEditor(editor, [](AddSubAlbum& subAlbums) { QTest::mouseClick(subAlbums.Command2, Qt::LeftButton); });
         },
         "Are you sure you want to delete \"Best of\"?", {},
         "SELECT COUNT(*) FROM SubAlbums s JOIN SubAlbumPhotos p USING (AlbumID) WHERE AlbumName = 'Best of'", 7},
        {"the sub-album's auto-arrange",
         [&](DBeditor& editor) {
             inSubAlbumEditor(editor, [](AddSubAlbum& subAlbums) {
                 const int byYear = subAlbums.Combo1->findText("By Year");
                 subAlbums.Combo1->setCurrentIndex(byYear);
                 emit subAlbums.Combo1->activated(byYear);
             });
         },
         "Are you sure you want to auto-arrange this sub-album?\nThis will override any manual arrangement you made!", {},
         "SELECT COUNT(*) FROM SubAlbumPhotos WHERE \"Index\" = 7 - CAST(substr(PhotoID, 3) AS INTEGER)", 7},
        {"the event's delete", [](DBeditor& editor) { QTest::mouseClick(editor.Command16, Qt::LeftButton); },
         "Are you sure you want to delete this Event?\nIt will be removed from all photos.", {},
         "SELECT COUNT(*) FROM PhotoAlbum JOIN Events USING (EventID) WHERE EventName = 'Party'", 7},
        {"the place's delete", [](DBeditor& editor) { QTest::mouseClick(editor.Command17, Qt::LeftButton); },
         "Are you sure you want to delete this Place?\nIt will be removed from all photos.", {},
         "SELECT COUNT(*) FROM PhotoAlbum JOIN Places USING (PlaceID) WHERE PlaceName = 'Home'", 7},
        {"the photo's delete",
         [](DBeditor& editor) {
             QTest::mouseClick(editor.NextPhoto, Qt::LeftButton);
             QTest::mouseClick(editor.Command5, Qt::LeftButton);
         },
         "Are you sure you want to delete this record?\nThe file will be deleted as well!", {},
         "SELECT COUNT(*) FROM PhotoAlbum", 7},
        {"the new event's name", [](DBeditor& editor) { QTest::mouseClick(editor.Command10, Qt::LeftButton); },
         "Please Type Event Name (up to 20 characters):", "Graduation", "SELECT COUNT(*) FROM Events", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        test::MainWindowFixture tresko({{"Best of", {}}}, test::photoIds(7));
        db::Connection& album = tresko.context->data.AlbumDB;
        album.execute("INSERT INTO Events (EventName) VALUES ('Party')");
        album.execute("INSERT INTO Places (PlaceName) VALUES ('Home')");
        album.execute("UPDATE PhotoAlbum SET Year = 1900 + CAST(substr(PictureID, 3) AS INTEGER), EventID = 1, PlaceID = 1");
        album.execute("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") "
                      "SELECT 1, PictureID, 7 - CAST(substr(PictureID, 3) AS INTEGER) FROM PhotoAlbum");
        tresko.requeryShared();
        tresko.window->mnuBuildAlbum->trigger();
        DBeditor* editor = loadedDataEditor(tresko.context->windows);
        ASSERT_TRUE(editor);
        // As main() does when the session ends.
        const auto closeTheProgram = [&] { tresko.window->close(); };
        if (c.typed.isEmpty()) {
            test::whileModalOpen<QMessageBox>([&] { c.reach(*editor); }, [&](QMessageBox& box) {
                EXPECT_EQ(box.text(), c.asked);
                closeTheProgram();
            });
        } else {
            test::whileModalOpen<QInputDialog>([&] { c.reach(*editor); }, [&](QInputDialog& box) {
                EXPECT_EQ(box.labelText(), c.asked);
                QTest::keyClicks(box.findChild<QLineEdit*>(), c.typed);
                closeTheProgram();
            });
        }
        db::Connection backup;
        expectExitedWithTheAlbumBackedUp(tresko, backup);
        EXPECT_EQ(backup.scalar(c.check).toInt(), c.expected) << c.check;
    }
}

// Removing a photo's sound asks first, in the audio dialog over the data editor.
TEST(CloseInsideAnEditorDialog, TheSoundsRemovalEndedByTheCloseKeepsTheSound) {
    test::MainWindowFixture tresko({}, test::photoIds(2));
    const QString sound = tresko.folder.path("Audio/00001.wav");
    ASSERT_TRUE(QFile::copy(TRESKO_SOURCE_DIR "/resources/Audio/8Bit.wav", sound));
    tresko.window->mnuBuildAlbum->trigger();
    DBeditor* editor = loadedDataEditor(tresko.context->windows);
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->Label5->text(), "Update Audio");
    test::whileModalOpen<QMessageBox>(
        [&] {
            test::inModalDialog<AddAudio>(editor->Label5, [](AddAudio& dialog) {
                ASSERT_TRUE(dialog.Command5->isEnabled());
                QTest::mouseClick(dialog.Command5, Qt::LeftButton);
            });
        },
        [&](QMessageBox& box) {
            EXPECT_EQ(box.text(), "Are you sure you want to remove audio from current photo?");
            tresko.window->close();
        });
    db::Connection backup;
    expectExitedWithTheAlbumBackedUp(tresko, backup);
    EXPECT_TRUE(QFileInfo::exists(sound));
}

// A dialog's code goes on after its message box returned and processes events (a progress
// window shows itself) before the dialog's own loop returns: the close waits through that, the
// window and the album there until the dialog has returned.
TEST(CloseInsideAnEditorDialog, TheCloseWaitsUntilTheDialogUnderAMessageBoxHasReturned) {
    test::MainWindowFixture tresko({}, test::photoIds(2));
    CloseCounter closes;
    tresko.window->installEventFilter(&closes);

    QDialog dialog(tresko.window.get());
    auto* work = new QPushButton("Work", &dialog);
    bool closedUnderTheDialog = true;
    int photosReadAfter = 0;
    QObject::connect(work, &QPushButton::clicked, &dialog, [&] {
        showMessage(&dialog, "The photos are ready.", "Work");
        ProgressWindow progress(&dialog);
        progress.setCaption("Working, Please Wait");
        progress.showNow();
        // The close tries again while this code still runs in the dialog.
        const int before = closes.count;
        const QDeadlineTimer deadline(10000);
        while (closes.count == before && !deadline.hasExpired()) QTest::qWait(10);
        EXPECT_GT(closes.count, before) << "the close was not tried again";
        closedUnderTheDialog = tresko.window->shutDownDone() || !tresko.window->isVisible();
        // The dialog's code goes on with the album.
        db::Connection& album = tresko.context->data.AlbumDB;
        if (album.isOpen()) photosReadAfter = album.scalar("SELECT COUNT(*) FROM PhotoAlbum").toInt();
    });
    test::whileModalOpen<QMessageBox>(
        [&] {
            test::whileModalOpen<QDialog>([&] { dialog.exec(); }, [&](QDialog& shown) {
                ASSERT_EQ(&shown, &dialog);
                QTest::mouseClick(work, Qt::LeftButton);
            });
        },
        [&](QMessageBox& box) {
            EXPECT_EQ(box.text(), "The photos are ready.");
            tresko.window->close();
        });
    EXPECT_FALSE(closedUnderTheDialog);
    EXPECT_EQ(photosReadAfter, 2);
    db::Connection backup;
    expectExitedWithTheAlbumBackedUp(tresko, backup);
    EXPECT_EQ(backup.scalar("SELECT COUNT(*) FROM PhotoAlbum").toInt(), 2);
}

// The batch editor hides itself once its delete is done and, still inside its exec(), tells the
// other windows; the search draws its photos again and its progress window processes events on
// the way. A session that ends then (a real SIGTERM, read as the program reads it) closes the
// program only once the batch editor has returned, the delete whole in the backup.
TEST(CloseInsideAnEditorDialog, ASessionEndDuringABatchDeletesNoticeExitsOnlyOnceTheBatchEditorHasReturned) {
    const HeldTerminate held;
    test::MessageRecorder answers(MessageAnswer::Yes);
    test::MainWindowFixture tresko({}, test::photoIds(6));
    tresko.context->data.AlbumDB.execute("UPDATE PhotoAlbum SET Year = 1900 + CAST(substr(PictureID, 3) AS INTEGER)");
    for (int n = 1; n <= 6; ++n)
        ASSERT_TRUE(test::writeJpeg(tresko.folder.path(QString("Thumbnails/%1.jpg").arg(n, 5, 10, QChar('0'))), 73, 55));
    tresko.requeryShared();
    closeOnShutdownSignal(*tresko.window);
    // Told before the search, which subscribes as it opens: the signal comes before its redraw.
    bool raised = false;
    QObject::connect(&tresko.context->data.notifier, &AlbumNotifier::photosChanged, [&raised] {
        if (raised) return;
        raised = true;
        ASSERT_EQ(::raise(SIGTERM), 0);
    });
    bool batchEditorReturned = false;
    bool exitedUnderTheBatchEditor = false;
    QObject::connect(tresko.window.get(), &MDIForm1::exitStarting,
                     [&] { exitedUnderTheBatchEditor = !batchEditorReturned; });

    tresko.window->mnuSearch->trigger();
    QPointer<Search> search = loadedSearch(tresko.context->windows);
    ASSERT_TRUE(search);
    QTest::mouseClick(search->Command1, Qt::LeftButton);
    for (int slot : {1, 3}) QTest::mouseClick(search->Image1[slot], Qt::LeftButton);
    ASSERT_EQ(search->Command14->text(), "Clear Selection (2)");
    const bool opened = test::inModalDialog<BatchEdit>(search->Command11, [](BatchEdit& batch) {
        QTest::mouseClick(batch.Command5, Qt::LeftButton);  // Delete
    });
    batchEditorReturned = true;
    ASSERT_TRUE(opened);
    EXPECT_TRUE(raised) << "the delete told no window";
    EXPECT_FALSE(tresko.window->shutDownDone()) << "the program closed under the batch editor";
    db::Connection backup;
    expectExitedWithTheAlbumBackedUp(tresko, backup);
    EXPECT_FALSE(exitedUnderTheBatchEditor);
    EXPECT_EQ(backup.scalar("SELECT COUNT(*) FROM PhotoAlbum").toInt(), 4);
}

// The search's progress window processes events in passing as it shows itself, in no dialog,
// with the search's own work still to come. A session that ends then (a real SIGTERM, read as
// the program reads it) closes the program only once the search has drawn its page.
TEST(CloseInsideAnEditorDialog, ASessionEndWhileTheSearchsProgressWindowShowsExitsOnceTheSearchIsDone) {
    const HeldTerminate held;
    test::MessageRecorder answers;
    test::MainWindowFixture tresko({}, test::photoIds(6));
    closeOnShutdownSignal(*tresko.window);
    tresko.window->mnuSearch->trigger();
    QPointer<Search> search = loadedSearch(tresko.context->windows);
    ASSERT_TRUE(search);
    CloseCounter closes;
    tresko.window->installEventFilter(&closes);
    bool searchReturned = false;
    bool exitedUnderTheSearch = false;
    QObject::connect(tresko.window.get(), &MDIForm1::exitStarting, [&] { exitedUnderTheSearch = !searchReturned; });

    // Read at the first events the program processes: the progress window's.
    ASSERT_EQ(::raise(SIGTERM), 0);
    QTest::mouseClick(search->Command1, Qt::LeftButton);
    searchReturned = true;
    EXPECT_GT(closes.count, 0) << "the signal was not read during the search";
    EXPECT_FALSE(exitedUnderTheSearch) << "the program closed under the search";
    ASSERT_TRUE(search);
    EXPECT_EQ(search->PosLabel->text(), "1 to 6 of 6");
    db::Connection backup;
    expectExitedWithTheAlbumBackedUp(tresko, backup);
    EXPECT_EQ(backup.scalar("SELECT COUNT(*) FROM PhotoAlbum").toInt(), 6);
}
