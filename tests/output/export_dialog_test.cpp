/*
 * These tests drive the export dialog through its real widgets over a fixture album of ten photos.
 * They check its labels and defaults, how it refuses drives that cannot be written, the warnings
 * for each kind of failure, the progress it shows while exporting, and how cancelling works. Each
 * test builds an AppContext over the fixture's album and opens the dialog with a volume list
 * supplied by a lambda. It then acts through list clicks, drive choices and button clicks, while a
 * MessageRecorder catches every message box and answers it. After each export the album database's
 * pending-export records are checked, so that nothing is left behind.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

#include "album/pending_files.h"
#include "output/export_openers.h"
#include "output/export_dialog.h"
#include "platform/bound/data_list.h"
#include "platform/drive_list.h"
#include "platform/folder_list.h"
#include "shell/app_context.h"
#include "shell/start_page.h"
#include "support/busy_wait_probe.h"
#include "support/other_program.h"
#include "support/main_window_fixture.h"
#include "support/file_size_limit.h"
#include "support/list_clicks.h"
#include "support/message_recorder.h"
#include "support/url_catcher.h"
#include "support/web_album_fixture.h"

using namespace tresko;
using test::chooseDrive;
using test::clickRow;

namespace {

// 2^34 bytes (16 GiB), room enough for any export here; the writable volumes report it as both of
// their size figures.
constexpr qint64 kRoom = qint64(1) << 34;

// The text of every box shown, with its title and buttons.
std::vector<std::pair<QString, QString>> shown(const test::MessageRecorder& messages) {
    // Only title and text are kept, so whole-vector comparisons ignore icon and buttons; the tests
    // check those separately through messages.messages.
    std::vector<std::pair<QString, QString>> texts;
    for (const Message& message : messages.messages) texts.emplace_back(message.title, message.text);
    return texts;
}

// A substring check, because the rest of the success text holds the export folder's path, which
// differs between tests.
bool anySuccess(const test::MessageRecorder& messages) {
    for (const Message& message : messages.messages)
        if (message.text.contains("was exported successfully")) return true;
    return false;
}

// The album of ten photos in a running program's data, the dialog open over it.
class ExportDialogTest : public ::testing::Test {
protected:
    // context is built from fixture, which works only because fixture is declared before it.
    // Throwing here fails the test before any dialog opens over an album that did not start.
    // openSharedRecordsets is called only after start succeeded.
    ExportDialogTest() : context(fixture.album.folder.root()) {
        if (!context.store.start(askWith(nullptr))) throw std::runtime_error("the album did not start");
        context.data.openSharedRecordsets();
    }

    // The machine's disk, the destination's drive, and drives that refuse to be written.
    std::vector<Volume> volumes() const {
        // Every root here is either the real disk, the fixture's destination, or an existing
        // temporary folder. Only the flags and the two size figures make the dialog refuse the
        // last four. "Shared disk" reports kRoom then 0, so its refusal can come only from the
        // second figure.
        return {{"/", "System", false, true, false, kRoom, kRoom},
                {fixture.destination.path(), "USB stick", false, true, false, kRoom, kRoom},
                {notReady.path(), "CD drive", true, false},
                {readOnly.path(), "Written CD", true, true, true, 0, 0},
                {full.path(), "Full stick", false, true, false, 0, 0},
                {noRoomForUser.path(), "Shared disk", false, true, false, kRoom, 0}};
    }

    // The volumes are passed as a lambda, so the dialog asks for them afresh each time. The wait
    // for exposure makes later clicks reach a mapped window.
    std::unique_ptr<Export> open() {
        auto dialog = std::make_unique<Export>(context, nullptr, [this] { return volumes(); });
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get())) throw std::runtime_error("the dialog was not shown");
        return dialog;
    }

    // Chooses the album and the destination drive, and presses Export.
    void exportTo(Export& dialog, const QString& album = test::WebAlbumFixture::kAlbumName) {
        // The album is chosen first and the drive second, because choosing a drive moves Dir1 to
        // that drive's root, which is where the export then goes.
        clickRow(dialog.SubAlbumList, album);
        chooseDrive(dialog.Drive1, fixture.destination.path());
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
    }

    // Declaration order matters: context's initializer reads fixture, and members are built in the
    // order they are declared.
    test::WebAlbumFixture fixture;
    AppContext context;
    // Each temporary folder gives one refused volume a real path to stand on.
    QTemporaryDir notReady, readOnly, full, noRoomForUser;
};

}  // namespace

// The expected defaults are: folder at the album's Export folder, drive "/" (the "System" volume),
// the first optimisation chosen, no picture, and an empty progress label.
TEST_F(ExportDialogTest, OpensOnTheExportFolderWithTheFirstOptimisation) {
    const auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), "Export Sub-Album");
    EXPECT_EQ(dialog->Frame1->title(), "Select Sub-Album To Export");
    EXPECT_EQ(dialog->Frame2->title(), "Select Destination");
    EXPECT_EQ(dialog->Frame4->title(), "Select Optimization");
    EXPECT_EQ(dialog->Command1->text(), "Export");
    EXPECT_EQ(dialog->Command2->text(), "Close");
    EXPECT_EQ(dialog->Dir1->path(), fixture.album.folder.path("Export"));
    EXPECT_EQ(dialog->Drive1->drive(), "/");
    QStringList albums;
    for (int row = 0; row < dialog->SubAlbumList->count(); ++row) albums << dialog->SubAlbumList->item(row)->text();
    EXPECT_EQ(albums, (QStringList{"Empty", "Trip: Rome."}));
    QStringList entries;
    for (int i = 0; i < dialog->Combo1->count(); ++i) entries << dialog->Combo1->itemText(i);
    EXPECT_EQ(entries, (QStringList{"Optimize for 800X600 screens, Recommended for most viewers",
                                    "Optimize for Web Uploading, Images will be smaller for fast web surfing",
                                    "Optimize for 1024X768 screens, Recomended for fast computers",
                                    "No optimization, original size photos"}));
    EXPECT_EQ(dialog->Combo1->currentText(), entries[0]);
    EXPECT_EQ(dialog->optimisation(), 0);
    EXPECT_FALSE(dialog->ImgX1->isVisible());
    EXPECT_EQ(dialog->Label1->text(), "");

    // Typing leaves no entry chosen; choosing one from the list chooses it again.
    QTest::keyClicks(dialog->Combo1->lineEdit(), " fast");
    // Appending text makes the combo's text match no entry, so optimisation() reports -1 rather
    // than the previous index.
    EXPECT_EQ(dialog->optimisation(), -1);
    dialog->Combo1->showPopup();
    QAbstractItemView* view = dialog->Combo1->view();
    // The click lands at the centre of row 2's rectangle in the open popup, which chooses the
    // 1024X768 entry.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 0)).center());
    EXPECT_EQ(dialog->optimisation(), 2);
}

// For each unwritable volume, the test checks that exactly one box is shown and that both drive
// and folder fall back to the Export folder's.
TEST_F(ExportDialogTest, ADriveThatCannotBeWrittenIsRefusedAndTheFolderGoesBackToExport) {
    const auto dialog = open();
    struct Case {
        const char* what;
        QString root;
    };
    for (const Case& c : {Case{"not ready", notReady.path()}, Case{"read-only", readOnly.path()}, Case{"full", full.path()},
                          Case{"full for this user", noRoomForUser.path()}}) {
        test::MessageRecorder messages;
        // The test first moves to the writable destination, so that the fall-back to the Export
        // folder is visible as a change of path.
        chooseDrive(dialog->Drive1, fixture.destination.path());
        ASSERT_EQ(dialog->Dir1->path(), fixture.destination.path()) << c.what;
        chooseDrive(dialog->Drive1, c.root);
        ASSERT_EQ(messages.messages.size(), 1u) << c.what;
        // The text is compared exactly as the dialog shows it.
        EXPECT_EQ(messages.messages[0].text, "Sorry, drive is read-only or not ready. Please selcet a different one");
        EXPECT_EQ(messages.messages[0].title, "Tresko");  // the program's
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::None);
        EXPECT_EQ(dialog->Dir1->path(), fixture.album.folder.path("Export")) << c.what;
        EXPECT_EQ(dialog->Drive1->drive(), "/") << c.what;
    }
}

TEST_F(ExportDialogTest, ChoosingTheDriveAlreadyShownKeepsTheFolderAndTheExportGoesThere) {
    struct Case {
        const char* what;
        QString drive;   // chosen first, when not empty
        QString opened;  // then opened in the folder list, when not empty
        QString folder;  // where the list stands, and the album goes, after the shown drive is chosen again
    };
    // This folder is made under the destination so the second case can open a folder below the
    // drive's root.
    const QString opened = fixture.destination.filePath("albums");
    ASSERT_TRUE(QDir().mkpath(opened));
    const std::vector<Case> cases = {
        {"the Export folder, on the drive shown at opening", "", "", fixture.album.folder.path("Export")},
        {"a folder the user opened on the chosen drive", fixture.destination.path(), opened, opened},
    };
    for (const Case& c : cases) {
        // Answering No to the success question keeps the browser from opening in these cases.
        test::MessageRecorder messages(MessageAnswer::No);
        const auto dialog = open();
        if (!c.drive.isEmpty()) chooseDrive(dialog->Drive1, c.drive);
        if (!c.opened.isEmpty()) {
            ASSERT_TRUE(dialog->Dir1->setPath(c.opened)) << c.what;
        }
        const QString shownDrive = dialog->Drive1->drive();
        chooseDrive(dialog->Drive1, shownDrive);
        chooseDrive(dialog->Drive1, shownDrive);
        EXPECT_EQ(dialog->Drive1->drive(), shownDrive) << c.what;
        ASSERT_EQ(dialog->Dir1->path(), c.folder) << c.what;
        clickRow(dialog->SubAlbumList, test::WebAlbumFixture::kAlbumName);
        QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        ASSERT_TRUE(anySuccess(messages)) << c.what;
        // The export lands as a folder named after the album, inside the folder shown: for example
        // <folder>/trip-_rome/trip-_rome.htm.
        EXPECT_TRUE(QFileInfo(QDir(c.folder).filePath("trip-_rome/trip-_rome.htm")).isFile()) << c.what;
        EXPECT_FALSE(QFileInfo::exists(QDir(shownDrive).filePath("trip-_rome"))) << c.what << ": not at the drive's top";
    }

    // A drive that was refused is left for the Export folder's, so choosing it again is a
    // change, and is checked again.
    test::MessageRecorder messages;
    const auto dialog = open();
    // After the first refusal the drive shown is "/" again, so the second choice is a change and
    // yields a second box; 2 messages are expected.
    chooseDrive(dialog->Drive1, notReady.path());
    chooseDrive(dialog->Drive1, notReady.path());
    EXPECT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(dialog->Dir1->path(), fixture.album.folder.path("Export"));
}

// Opening over an Export folder that cannot be made gives a warning carrying the system's reason,
// and the list falls back to the album's root.
TEST_F(ExportDialogTest, AnExportFolderThatCannotBeMadeIsToldWithTheSystemsReason) {
    // A file has taken the folder's name, so no folder can be made there.
    const QString exportFolder = fixture.album.folder.path("Export");
    ASSERT_TRUE(QDir(exportFolder).removeRecursively());
    // Opening for writing creates an empty file under the folder's name, and 208 checks it is left
    // in place.
    QFile blocker(exportFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    test::MessageRecorder messages;
    const auto dialog = open();
    EXPECT_EQ(shown(messages), (std::vector<std::pair<QString, QString>>{
                                   {"Export Sub-Album", "The folder " + exportFolder + " could not be made: Not a directory"}}));
    EXPECT_EQ(messages.messages.at(0).icon, MessageIcon::Warning);
    EXPECT_EQ(dialog->Dir1->path(), fixture.album.folder.root());
    EXPECT_TRUE(QFileInfo(exportFolder).isFile());
}

TEST_F(ExportDialogTest, ExportsTheChosenAlbumShowingEachPhotoAndOffersToOpenIt) {
    // Both answers to the closing question are run, so that viewing and declining are each checked
    // on a fresh dialog.
    for (const MessageAnswer answer : {MessageAnswer::Yes, MessageAnswer::No}) {
        test::MessageRecorder messages(answer);
        test::UrlCatcher browser;
        const auto dialog = open();
        QStringList lines;
        int pictures = 0;
        // Runs on each step of the progress bar during the export. It records the label, counts
        // steps showing a picture, and checks that Command1 reads Cancel and Command2 is disabled
        // while the export is under way.
        QObject::connect(dialog->ProgressBar1, &QProgressBar::valueChanged, [&](int value) {
            // Zero is skipped because the bar stands at 0 outside an export (see 250), so only
            // photo steps are recorded.
            if (value == 0) return;
            lines << dialog->Label1->text();
            if (dialog->ImgX1->isVisible() && !dialog->ImgX1->pixmap().isNull()) ++pictures;
            EXPECT_EQ(dialog->Command1->text(), "Cancel");
            EXPECT_FALSE(dialog->Command2->isEnabled());
        });
        exportTo(*dialog);

        // One recorded step per photo: ten lines for ten photos.
        ASSERT_EQ(lines.size(), test::WebAlbumFixture::kPhotos);
        // Index 2 is the third step, so it names 00003.jpg with "3 of 10".
        EXPECT_EQ(lines[2], "3 of 10 (now saving file:00003.jpg)");
        EXPECT_EQ(lines[9], "10 of 10 (now saving file:00010.jpg)");
        EXPECT_EQ(pictures, test::WebAlbumFixture::kPhotos);
        // The message shows the folder with the platform's separators, so the expected text is
        // converted the same way.
        const QString folder = QDir::toNativeSeparators(fixture.exportFolder());
        ASSERT_EQ(shown(messages),
                  (std::vector<std::pair<QString, QString>>{
                      {"Export Sub-Album", "Sub-Album Trip-_Rome was exported successfully\nYou can copy the content of folder: '" +
                                               folder + "' to your CD-W or upload it to the web.\n\nWould you like to view the "
                                                        "exported album?"}}));
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Question);
        EXPECT_EQ(messages.messages[0].buttons, MessageButtons::YesNo);
        if (answer == MessageAnswer::Yes) {
            // Opening the page may come after the click returns, so the test waits up to 20
            // seconds for the browser to be asked.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !browser.opened().isEmpty(); }, 20000));
            EXPECT_EQ(browser.opened(), QStringList{fixture.exported("trip-_rome.htm")});
        } else {
            EXPECT_TRUE(browser.opened().isEmpty());
        }
        EXPECT_EQ(pendingExports(context.data.AlbumDB), QStringList()) << "the export's record went with its end";
        // The dialog stays, ready for another export.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->ImgX1->isVisible());
        EXPECT_EQ(dialog->Label1->text(), "");
        EXPECT_EQ(dialog->ProgressBar1->value(), 0);
        EXPECT_EQ(dialog->Command1->text(), "Export");
        EXPECT_TRUE(dialog->Command2->isEnabled());
        // The album stays chosen, so a second export needs only another click.
        EXPECT_EQ(dialog->SubAlbumList->currentItem()->text(), "Trip: Rome.");
    }
}

// Each case shows one warning and writes nothing on the destination.
TEST_F(ExportDialogTest, NothingIsWrittenWithoutAnAlbumATemplateOrPhotos) {
    struct Case {
        const char* what;
        std::function<void(Export&)> act;
        QString message;
    };
    const std::vector<Case> cases = {
        {"no album chosen", [](Export& dialog) { QTest::mouseClick(dialog.Command1, Qt::LeftButton); },
         "Please select Sub-Album to export from the list"},
        {"an album without photos", [this](Export& dialog) { exportTo(dialog, "Empty"); },
         "The sub-album Empty holds no photos: there is nothing to export."},
        {"no page template",
         [this](Export& dialog) {
             // With the template folder gone, the export has no source pages and is refused before
             // writing.
             QDir(fixture.album.folder.path("export/template")).removeRecursively();
             exportTo(dialog);
         },
         "Sorry, can not export albums, export source not found!"},
    };
    for (const Case& c : cases) {
        test::MessageRecorder messages;
        const auto dialog = open();
        c.act(*dialog);
        EXPECT_EQ(shown(messages), (std::vector<std::pair<QString, QString>>{{"Export Sub-Album", c.message}})) << c.what;
        EXPECT_EQ(messages.messages.at(0).icon, MessageIcon::Warning) << c.what;
        EXPECT_TRUE(QDir(fixture.destination.path()).isEmpty()) << c.what;
    }
}

TEST_F(ExportDialogTest, AnAlbumAnotherProgramLocksIsToldInTheUsersWordsAndNothingIsWritten) {
    // Without the sqlite3 tool no other process can hold the database, so the test is skipped
    // rather than failed.
    if (!test::OtherProgram::installed()) GTEST_SKIP() << "the sqlite3 tool is not installed";
    test::OtherProgram lock;
    // start opens the album's database in the other program, and hold keeps it locked. On failure,
    // heard() gives what that program printed.
    ASSERT_TRUE(lock.start(fixture.album.folder.path("Data/Photo_Album.db")) && lock.hold()) << lock.heard().toStdString();
    test::MessageRecorder messages;
    const auto dialog = open();
    {
        // The probe records the cursor each time the album's handle is waited on. Its scope closes
        // before 298, so the override cursor is checked after the waits end.
        test::BusyWaitProbe probe(context.data.AlbumDB.handle());
        exportTo(*dialog);
        // The window cannot paint while the album is waited for: the hourglass tells the user.
        EXPECT_FALSE(probe.cursors.empty());
        for (const std::optional<Qt::CursorShape>& cursor : probe.cursors) EXPECT_EQ(cursor, Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].text.startsWith(
        QStringLiteral("Sub-Album %1 was not exported; nothing was written.\n").arg(test::WebAlbumFixture::kAlbumName)))
        << messages.messages[0].text.toStdString();
    EXPECT_TRUE(messages.messages[0].text.contains(
        "\nAnother program is using the photo album and keeps it locked.\n"
        "Close that program (an SQLite browser or a backup program, say) and export again."))
        << messages.messages[0].text.toStdString();
    EXPECT_EQ(messages.messages[0].title, "Export Sub-Album");
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(QDir(fixture.destination.path()).isEmpty());
    // Command1 stays enabled so the same export can be tried again once the lock is gone.
    EXPECT_TRUE(dialog->Command1->isEnabled());
    // Once the other program lets go, the same export is made and no record of it stays.
    ASSERT_TRUE(lock.quit());
    exportTo(*dialog);
    EXPECT_TRUE(anySuccess(messages));
    EXPECT_EQ(pendingExports(context.data.AlbumDB), QStringList{});
}

TEST_F(ExportDialogTest, AFullOrUnwritableDestinationSaysSoAndNeverSucceeds) {
    // Noise does not compress: the first photo is larger than the full disk's room.
    ASSERT_TRUE(test::noisyImage(800, 600).save(fixture.album.folder.path("Photos/00001.jpg"), "JPEG", 90));
    struct Case {
        const char* what;
        bool full;
        QString message;
    };
    for (const Case& c : {Case{"full", true, "Could not"}, Case{"its folder turned into a file", false, "Could not make the folder"}}) {
        test::MessageRecorder messages;
        const auto dialog = open();
        clickRow(dialog->SubAlbumList, test::WebAlbumFixture::kAlbumName);
        chooseDrive(dialog->Drive1, fixture.destination.path());
        const QString sub = fixture.destination.filePath("album");
        ASSERT_TRUE(QDir().mkpath(sub));
        ASSERT_TRUE(dialog->Dir1->setPath(sub));
        // The folder is removed and a file takes its name, so the export cannot make its folder
        // there.
        if (!c.full) {
            ASSERT_TRUE(QDir().rmdir(sub));
            QFile file(sub);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        {
            // The limit lives only for the click, so the setup above and the cleanup below are not
            // limited.
            std::optional<test::FileSizeLimit> full;
            if (c.full) full.emplace(100000);
            QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        }
        ASSERT_EQ(messages.messages.size(), 1u) << c.what;
        EXPECT_EQ(messages.messages[0].title, "Export Sub-Album") << c.what;
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning) << c.what;
        EXPECT_TRUE(messages.messages[0].text.contains(c.message)) << c.what << ": " << messages.messages[0].text.toStdString();
        EXPECT_FALSE(anySuccess(messages)) << c.what;
        EXPECT_EQ(pendingExports(context.data.AlbumDB), QStringList()) << c.what << ": nothing of it is left to clear";
        // Both removals are run, since sub is a file in one case and a folder in the other.
        QFile::remove(sub);
        QDir(sub).removeRecursively();
    }
}

TEST_F(ExportDialogTest, CancelAndClosingStopTheExport) {
    struct Case {
        const char* what;
        bool close;
    };
    for (const Case& c : {Case{"Cancel", false}, Case{"the close box", true}}) {
        test::MessageRecorder messages;
        const auto dialog = open();
        bool asked = false;
        QObject::connect(dialog->ProgressBar1, &QProgressBar::valueChanged, [&](int value) {
            // The guard makes the stop happen once, at the first photo step; later steps are
            // ignored.
            if (value == 0 || asked) return;
            asked = true;
            // Closing the window is a stop like Cancel: the same message is shown, but the dialog
            // ends hidden, as 377 checks.
            if (c.close) dialog->close();
            else QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        });
        exportTo(*dialog);
        EXPECT_TRUE(asked) << c.what;
        EXPECT_EQ(shown(messages),
                  (std::vector<std::pair<QString, QString>>{{"Export Sub-Album", "The export was cancelled; nothing of it was kept."}}))
            << c.what;
        // The cancelled export's folder is removed entirely, not just left partly written.
        EXPECT_FALSE(QFileInfo::exists(fixture.exportFolder())) << c.what;
        EXPECT_EQ(pendingExports(context.data.AlbumDB), QStringList()) << c.what;
        EXPECT_EQ(dialog->isVisible(), !c.close) << c.what;
    }
}

TEST(ExportOpeners, FileExportAlbumAndTheStartPagesExportOpenTheDialog) {
    // A main window over an album that holds one sub-album named Holidays.
    test::MainWindowFixture tresko({{"Holidays", QVariant()}});
    ASSERT_TRUE(tresko.window->mnuExport->isEnabled());
    Startup& page = *tresko.window->startPage();
    const std::vector<std::function<void()>> openers = {
        [&] { tresko.window->mnuExport->trigger(); },
        [&] { QTest::mouseClick(page.Image6, Qt::LeftButton); },
    };
    for (const auto& openIt : openers) {
        QString opened;
        // The opener blocks in the modal dialog's own event loop, so this zero-delay timer runs
        // inside it. It records the dialog's object name and title, then closes it so the opener
        // returns. If no modal window is up, opened stays empty and the check fails.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            opened = modal->objectName() + u'|' + modal->windowTitle();
            modal->close();
        });
        openIt();
        EXPECT_EQ(opened, "Export|Export Sub-Album");
    }
}
