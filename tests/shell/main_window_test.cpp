/*
 * Checks the main window. Its menus and their captions, the sub-album items of the View menu,
 * closing the other windows and the order they stack in, the Show Help tick and where the help
 * window stands are covered. So are the About box and the program icon, the desktop file the build
 * writes, the backup on quitting and the order around it, opening an album into the viewer's
 * recordset, Escape in Design Export, and opening the Getting Started guide in a browser. Each
 * test builds its own window over a fresh program folder with MainWindowFixture.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMap>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "shell/about_box.h"
#include "shell/album_list.h"
#include "shell/help_window.h"
#include "shell/program_icon.h"
#include "shell/start_page.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/url_catcher.h"

using namespace tresko;
using test::MainWindowFixture;

namespace {

QStringList captionsOf(const QMenu* menu) {
    QStringList captions;
    // A separator is listed as "-", so the tests also check where the separators stand.
    for (const QAction* action : menu->actions()) captions << (action->isSeparator() ? "-" : action->text());
    return captions;
}

QAction* item(const MDIForm1& window, const QString& name) {
    // Null when the window has no action of that name.
    return window.findChild<QAction*>(name);
}

}  // namespace

TEST(MainWindow, MenusCarryTheirCaptionsInOrder) {
    MainWindowFixture tresko;
    MDIForm1& window = *tresko.window;
    EXPECT_EQ(window.windowTitle(), "Tresko");
    QStringList bar;
    for (const QAction* action : window.menuBar()->actions()) bar << action->text();
    EXPECT_EQ(bar, (QStringList{"File", "Tools", "Help"}));  // Edit is never shown
    EXPECT_EQ(captionsOf(window.mnuFile), (QStringList{"Export Album...", "Design Export...", "-", "Print...", "-", "Quit"}));
    EXPECT_EQ(captionsOf(window.mnuTools), (QStringList{"Build Album", "Search Photos", "View Albums"}));
    EXPECT_EQ(captionsOf(window.mnuView), (QStringList{"Master Album"}));
    EXPECT_EQ(captionsOf(window.mnuMainHelp), (QStringList{"Getting Started", "Show Help", "-", "About Tresko"}));
    EXPECT_EQ(captionsOf(window.mnuEdit), (QStringList{"Remove From Sub-Album"}));
    // Every named item exists, including ones on menus that are not in the bar, such as Edit's and
    // Master Album's.
    for (const char* name : {"mnuExport", "mnuDesignExport", "mnuLine1", "mnuPrint", "mnuLine3", "mnuQuit", "mnuBuildAlbum", "mnuSearch",
                             "mnuStart", "mnuHelp", "mnuLine4", "mnuAbout", "mnuRemove", "mnuSubAlbums(0)"})
        EXPECT_NE(item(window, name), nullptr) << name;
    EXPECT_TRUE(window.mnuHelp->isCheckable());
    EXPECT_FALSE(window.mnuHelp->isChecked());
}

TEST(MainWindow, ViewAlbumsListsTheSubAlbumsByNameKeyedByAlbumId) {
    // The sub-albums get ids 1, 2 and 3 in the order given, so Zoo is 1 and alps is 3.
    MainWindowFixture tresko({{"Zoo", {}}, {"Beach & Sun", {}}, {"alps", {}}});
    MDIForm1& window = *tresko.window;
    // The items are sorted by name without regard to case, and each "&" is doubled so the menu
    // shows it rather than take it for a shortcut marker.
    EXPECT_EQ(captionsOf(window.mnuView), (QStringList{"Master Album", "alps", "Beach && Sun", "Zoo"}));
    EXPECT_EQ(item(window, "mnuSubAlbums(3)")->text(), "alps");
    EXPECT_EQ(item(window, "mnuSubAlbums(2)")->text(), "Beach && Sun");  // shows a single "&"
    EXPECT_EQ(item(window, "mnuSubAlbums(1)")->data().toInt(), 1);
    EXPECT_TRUE(tresko.context->data.rsSubAlbums.eof());  // the load step walked past the last row

    // A new item is added in sorted place, a renamed one moves to its new place, and unloading id
    // 1 removes Zoo.
    window.loadSubAlbumItem(9, "Wedding");
    window.recaptionSubAlbumItem(3, "Alps 2024");
    window.unloadSubAlbumItem(1);
    EXPECT_EQ(captionsOf(window.mnuView), (QStringList{"Master Album", "Alps 2024", "Beach && Sun", "Wedding"}));
}

TEST(MainWindow, CloseOtherWindowsKeepsTheMainWindowAndStartPageAndUnticksShowHelp) {
    MainWindowFixture tresko;
    MDIForm1& window = *tresko.window;
    auto* editor = new QWidget;
    editor->setObjectName("DBeditor");
    window.addToolWindow(editor)->show();
    auto* search = new QWidget;
    search->setObjectName("Search");
    window.addToolWindow(search)->show();
    window.mnuHelp->trigger();
    tresko.context->help.ShowWindowHelp("Search Album");
    ASSERT_TRUE(tresko.context->help.loadedHelpWindow());
    EXPECT_TRUE(tresko.context->help.loadedHelpWindow()->isVisible());

    // The help window is open and Show Help ticked before the call, so the test sees both undone.
    CloseOtherWindows(tresko.context->windows);
    QStringList loaded;
    for (const QWidget* w : tresko.context->windows.windows()) loaded << w->objectName();
    // Only the main window and the start page remain loaded.
    EXPECT_EQ(loaded, (QStringList{"MDIForm1", "Startup"}));
    EXPECT_FALSE(window.mnuHelp->isChecked());
    EXPECT_EQ(tresko.context->help.loadedHelpWindow(), nullptr);
}

TEST(MainWindow, TheStartPageStaysBehindTheToolWindowInUseWhenAnotherCloses) {
    MainWindowFixture tresko;
    MDIForm1& window = *tresko.window;
    auto* search = new QWidget;
    search->setObjectName("Search");
    window.showToolWindow(search);
    auto* viewer = new QWidget;
    viewer->setObjectName("Viewer");
    window.showToolWindow(viewer);
    ASSERT_EQ(window.activeChildName(), "Viewer");

    ASSERT_TRUE(tresko.context->windows.unload(viewer));
    // Lets the MDI area handle the events from the closing before the stacking order is read.
    QApplication::processEvents();
    const QList<QMdiSubWindow*> stacked = window.mdiArea()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_FALSE(stacked.isEmpty());
    // The stacking order goes from bottom to top, so the front is the bottom window and the back
    // the one on top.
    EXPECT_EQ(stacked.front()->widget(), window.startPage()) << "the start page lies at the bottom";
    EXPECT_EQ(stacked.back()->widget(), search);
    EXPECT_EQ(window.activeChildName(), "Search");
}

TEST(MainWindow, ShowHelpOverTheStartPageOnlyTogglesTheTick) {
    MainWindowFixture tresko;
    MDIForm1& window = *tresko.window;
    // The start page's parent widget is its subwindow, which is made active.
    window.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window.startPage()->parentWidget()));
    ASSERT_EQ(window.activeChildName(), "Startup");
    window.mnuHelp->trigger();
    EXPECT_TRUE(window.mnuHelp->isChecked());
    // Over the start page, ticking creates the help window but does not show it.
    EXPECT_FALSE(tresko.context->help.helpWindow()->isVisible());
    window.mnuHelp->trigger();
    EXPECT_FALSE(window.mnuHelp->isChecked());
}

TEST(MainWindow, ShowHelpOverAToolWindowShowsAndHidesTheHelpWindowAtTheTopRight) {
    MainWindowFixture tresko;
    MDIForm1& window = *tresko.window;
    auto* viewer = new QWidget;
    viewer->setObjectName("Viewer");
    QMdiSubWindow* frame = window.addToolWindow(viewer);
    frame->show();
    window.mdiArea()->setActiveSubWindow(frame);
    window.mnuHelp->trigger();
    HelpWindow* help = tresko.context->help.loadedHelpWindow();
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    // The help window's top meets the main window's top, and its right edge stands 20 pixels in
    // from the main window's right. For a window at x 0 and 1000 wide, it ends at 980.
    EXPECT_EQ(help->y(), window.geometry().top());
    EXPECT_EQ(help->x() + help->width(), window.geometry().left() + window.geometry().width() - 20);
    window.mnuHelp->trigger();
    EXPECT_FALSE(help->isVisible());

    // Its close box unticks Show Help.
    window.mnuHelp->trigger();
    // Closing the help window by its close box, not through the menu.
    help->close();
    EXPECT_FALSE(window.mnuHelp->isChecked());
}

TEST(MainWindow, AboutBoxShowsTitleAndVersionAndEscapeClosesIt) {
    MainWindowFixture tresko;
    QString caption, version, title;
    bool closedByEscape = false;
    // The About box is modal, so this timer inspects it once the menu item has opened it, then
    // presses Escape and records whether the box closed.
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
        ASSERT_TRUE(about);
        caption = about->windowTitle();
        version = about->findChild<QLabel*>("lblVersion")->text();
        title = about->findChild<QLabel*>("lblTitle")->text();
        QTest::keyClick(about, Qt::Key_Escape);
        closedByEscape = !about->isVisible();
    });
    item(*tresko.window, "mnuAbout")->trigger();
    EXPECT_EQ(caption, "About Tresko");
    EXPECT_EQ(version, "Version 3.0.0");
    EXPECT_EQ(title, "Quillon Software's Tresko");
    EXPECT_TRUE(closedByEscape);

    // A second box, shown without a modal loop, closes on Return at its OK button.
    frmAbout about;
    about.show();
    QTest::keyClick(about.findChild<QPushButton*>("cmdOK"), Qt::Key_Return);
    EXPECT_FALSE(about.isVisible());
}

TEST(MainWindow, TheProgramIconIsEveryWindowsIconAndTheAboutBoxShowsIt) {
    MainWindowFixture tresko;
    useProgramIcon(tresko.context->folder);
    EXPECT_FALSE(tresko.window->windowIcon().pixmap(32, 32).isNull());
    frmAbout about;
    const QPixmap shown = about.findChild<QLabel*>("picIcon")->pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_NE(shown.toImage().pixelColor(16, 16), QColor(198, 217, 234)) << "the picture, not the empty box";
    // The icon is application-wide, so it is cleared for the tests that follow.
    QApplication::setWindowIcon(QIcon());
}

TEST(MainWindow, TheBuildLaysOutADesktopFileNamingTheProgramAndItsIcon) {
    QFile desktop(TRESKO_BUILD_DIR "/tresko.desktop");
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, QString> entries;
    // Only key=value lines are kept. A line with no "=" or that starts with one, such as a section
    // header, is skipped, and a repeated key keeps its last value.
    for (const QString& line : QString::fromUtf8(desktop.readAll()).split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0) entries.insert(line.left(equals), line.mid(equals + 1));
    }
    EXPECT_EQ(entries.value("Type"), "Application");
    EXPECT_EQ(entries.value("Name"), "Tresko");
    // The Exec path must exist and be executable, and the Icon path must load as an image.
    EXPECT_TRUE(QFileInfo(entries.value("Exec")).isExecutable()) << entries.value("Exec").toStdString();
    EXPECT_FALSE(QImage(entries.value("Icon")).isNull()) << entries.value("Icon").toStdString();
}

TEST(MainWindow, QuitCompactsAndBacksUpTheAlbum) {
    MainWindowFixture tresko;
    item(*tresko.window, "mnuQuit")->trigger();
    EXPECT_TRUE(tresko.window->shutDownDone());
    EXPECT_TRUE(tresko.window->shutDownSucceeded());
    // The backup lands in the test folder's Backup directory, and the album database is closed.
    EXPECT_TRUE(QFileInfo::exists(tresko.folder.path("Backup/Photo_Album.db")));
    EXPECT_FALSE(tresko.context->data.AlbumDB.isOpen());
}

TEST(MainWindow, TheExitAnnouncesItselfBeforeItsBackupRuns) {
    MainWindowFixture tresko;
    int announced = 0;
    bool backupBefore = true;
    QObject::connect(tresko.window.get(), &MDIForm1::exitStarting, [&] {
        ++announced;
        // Records whether the backup already existed at the moment the exit was announced.
        backupBefore = QFileInfo::exists(tresko.folder.path("Backup/Photo_Album.db"));
    });
    item(*tresko.window, "mnuQuit")->trigger();
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(backupBefore);
    EXPECT_TRUE(QFileInfo::exists(tresko.folder.path("Backup/Photo_Album.db")));
}

TEST(MainWindow, OpeningAnAlbumPreparesTheViewerRecordsetWithItsPhotosInOrder) {
    MainWindowFixture tresko({{"Holiday", {}}, {"Empty", {}}}, {"HD00001", "HD00002", "HD00003"});
    AppContext& context = *tresko.context;
    // Year is 2000 minus the id's number: HD00001 gets 1999, HD00002 1998 and HD00003 1997.
    context.data.AlbumDB.execute("UPDATE PhotoAlbum SET Year = 2000 - CAST(substr(PictureID, 3) AS INTEGER)");
    // "Index" is quoted because INDEX is an SQL keyword. Album 1 holds HD00003 at index 0 and
    // HD00001 at index 1.
    context.data.AlbumDB.execute("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES "
                                 "(1, 'HD00001', 1), (1, 'HD00003', 0)");
    std::vector<std::pair<int, QString>> opened;
    // The opener is replaced by one that records its arguments, so no viewer window opens.
    tresko.window->setViewerOpener([&](int albumId, const QString& caption) { opened.emplace_back(albumId, caption); });
    test::MessageRecorder messages;

    auto ids = [&] {
        QStringList out;
        for (int i = 0; i < context.state.rsViewer.recordCount(); ++i)
            out << context.state.rsViewer.valueAt(i, "PictureID").toString();
        return out;
    };
    EXPECT_TRUE(tresko.window->openAlbum(1, "Holiday"));
    // A sub-album follows its photos' index order, not their ids.
    EXPECT_EQ(ids(), (QStringList{"HD00003", "HD00001"}));
    EXPECT_TRUE(tresko.window->openAlbum(0, "Master Album"));
    // The Master Album follows year, so 1997, 1998 and 1999 give 3, 2, 1.
    EXPECT_EQ(ids(), (QStringList{"HD00003", "HD00002", "HD00001"}));  // by year
    EXPECT_EQ(context.state.gViewFrom, "Viewer");
    // The empty album fails with a message and never reaches the opener.
    EXPECT_FALSE(tresko.window->openAlbum(2, "Empty"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], std::make_pair(1, QString("Viewing Album: Holiday")));
    EXPECT_EQ(opened[1], std::make_pair(0, QString("Viewing Master Album")));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "There are no photos in this album\nPlease select another one.");
    EXPECT_EQ(messages.messages[0].title, "View Album");

    // The menu item closes the other windows first and opens the same way.
    item(*tresko.window, "mnuSubAlbums(1)")->trigger();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2].second, "Viewing Album: Holiday");
}

// Escape leaves Design Export without writing, from the moment it opens: the key goes where a
// user's key goes, to the control that has the focus.
TEST(MainWindow, EscapeClosesDesignExportRightAfterItOpens) {
    MainWindowFixture tresko;
    tresko.window->activateWindow();
    // The window must be active for the key clicks below to reach a focused control.
    ASSERT_TRUE(QTest::qWaitForWindowActive(tresko.window.get()));
    // Done twice, so a designer opened again is checked the same way.
    for (const char* time : {"opened", "opened again"}) {
        SCOPED_TRACE(time);
        item(*tresko.window, "mnuDesignExport")->trigger();
        // A QPointer turns null if the designer is deleted on closing, which the final check
        // accepts as closed.
        QPointer<QWidget> designer = tresko.window->findChild<QWidget*>("ExportDesigner");
        ASSERT_TRUE(designer && designer->isVisible());
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(designer->isAncestorOf(focus)) << focus->objectName().toStdString();
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_TRUE(!designer || !designer->isVisible());
    }
}

TEST(MainWindow, GettingStartedOpensTheGuideInTheBrowser) {
    MainWindowFixture tresko;
    // The guide's path in the test's program folder, where no guide exists yet.
    const QString guide = tresko.folder.path("help/GettingStarted.html");
    test::UrlCatcher browser;
    test::MessageRecorder messages;
    item(*tresko.window, "mnuStart")->trigger();
    ASSERT_EQ(messages.messages.size(), 1u);  // the test's program folder has no guide
    EXPECT_EQ(messages.messages[0].title, "Getting Started");
    EXPECT_TRUE(messages.messages[0].text.contains(guide)) << messages.messages[0].text.toStdString();

    // With the real guide copied in, the second trigger hands it to the browser. The wait allows
    // up to 20 seconds for that.
    QFile::copy(TRESKO_SOURCE_DIR "/resources/help/GettingStarted.html", guide);
    item(*tresko.window, "mnuStart")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.opened().size() == 1; }, 20000));
    EXPECT_EQ(browser.opened(), QStringList{guide});
    // xdg-open ends right after the browser: a failure would be on its way.
    EXPECT_FALSE(QTest::qWaitFor([&] { return messages.messages.size() > 1; }, 500));
}

// No browser takes the page: xdg-open says so by its exit status, and the user is told that
// the page could not be opened and where it is.
TEST(MainWindow, GettingStartedSaysSoWhenNoBrowserOpensTheGuide) {
    MainWindowFixture tresko;
    const QString guide = tresko.folder.path("help/GettingStarted.html");
    QFile::copy(TRESKO_SOURCE_DIR "/resources/help/GettingStarted.html", guide);
    // The caught browser fails, so xdg-open ends with a failing exit status.
    test::UrlCatcher browser(test::UrlCatcher::Browser::Fails);
    test::MessageRecorder messages;
    item(*tresko.window, "mnuStart")->trigger();
    // The message comes after xdg-open ends, so the test waits up to 20 seconds for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.messages.empty(); }, 20000));
    EXPECT_TRUE(browser.opened().contains(guide));  // xdg-open tried the browser
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, "Getting Started");
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages.messages[0].text,
              "The Getting Started page could not be opened: no web browser or other program to open it was found.\n\n"
              "You will find it at " + guide + "; open it with a web browser.");
}
