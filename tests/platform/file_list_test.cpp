/*
 * Checks that a FileList reports a file as chosen only when the user selects it, and not when
 * focus merely lands on the list or the current row moves without a selection. Each case builds a
 * fresh ListedFolder and runs one action on it. It then compares chosenFile() with the expected
 * path, and the names carried by fileChosen with the expected sequence. Every case runs twice,
 * once under single and once under extended selection. The window is shown and active before any
 * click or key, so QTest events reach the list.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "platform/file_list.h"

using namespace tresko;

namespace {

// A shown file list on a folder of three sounds and a picture, focus elsewhere.
struct ListedFolder {
    // Four empty files are written before setPath, so they exist when the list is pointed at the
    // folder. The patterns take only the .wav and .mid files, which is why every test expects
    // three rows and photo.jpg never appears.
    ListedFolder(QAbstractItemView::SelectionMode mode) {
        for (const char* name : {"a.wav", "b.wav", "c.mid", "photo.jpg"}) {
            QFile file(folder.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        list = new FileList(&window);
        list->setSelectionMode(mode);
        list->setPatterns({QStringLiteral("*.wav"), QStringLiteral("*.mid")});
        list->setPath(folder.path());
        window.show();
        QApplication::setActiveWindow(&window);
        // Keys sent by QTest::keyClick go to the focused widget of the active window. Without this
        // wait, the keyboard cases could act on a window that has not yet been activated.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // "" maps to a null QString, so a case with nothing chosen compares equal to an empty
    // chosenFile(). Any other name becomes its full path inside the temporary folder.
    QString path(const char* name) const { return name[0] ? folder.filePath(name) : QString(); }
    // Presses and releases at the centre of the row's rectangle on the viewport, with no
    // modifiers. The viewport is the widget that receives the view's mouse events.
    void click(int row) { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center()); }

    // Declared first, so the folder exists before the constructor body writes into it, and it is
    // removed only after the window is gone.
    QTemporaryDir folder;
    QWidget window;
    // Parented to window, which deletes it; no separate delete is needed.
    FileList* list;
};

}  // namespace

TEST(FileList, OnlyAFileTheUserSelectedIsChosen) {
    struct Case {
        const char* what;
        std::function<void(ListedFolder&)> act;
        const char* chosen;  // "" for none
        QStringList told;    // the choices the list told, in order
    };
    // Two cases show that reading the folder again drops the choice without telling anyone: the
    // list still holds a.wav, yet chosenFile() becomes empty. Two others show that every selection
    // tells, even a repeat of the same file. A press that is dragged to the next row tells twice,
    // once for each row it selects.
    const Case cases[] = {
        {"the focus comes in", [](ListedFolder& f) { f.list->setFocus(Qt::TabFocusReason); }, "", {}},
        {"a click", [](ListedFolder& f) { f.click(1); }, "b.wav", {"b.wav"}},
        {"focus, then Down", [](ListedFolder& f) {
             f.list->setFocus(Qt::TabFocusReason);
             QTest::keyClick(f.list, Qt::Key_Down);
         }, "b.wav", {"b.wav"}},
        {"a click, then End", [](ListedFolder& f) {
             f.click(0);
             QTest::keyClick(f.list, Qt::Key_End);
         }, "c.mid", {"a.wav", "c.mid"}},
        {"focus, then Space", [](ListedFolder& f) {
             f.list->setFocus(Qt::TabFocusReason);
             QTest::keyClick(f.list, Qt::Key_Space);
         }, "a.wav", {"a.wav"}},
        {"a click, then a key that moves nowhere", [](ListedFolder& f) {
             f.click(0);
             QTest::keyClick(f.list, Qt::Key_Up);
         }, "a.wav", {"a.wav"}},
        {"the same file clicked twice", [](ListedFolder& f) {
             f.click(0);
             f.click(0);
         }, "a.wav", {"a.wav", "a.wav"}},
        {"a press on one file let go on the next", [](ListedFolder& f) {
             QWidget* view = f.list->viewport();
             QTest::mousePress(view, Qt::LeftButton, {}, f.list->visualItemRect(f.list->item(0)).center());
             QTest::mouseMove(view, f.list->visualItemRect(f.list->item(1)).center());
             QTest::mouseRelease(view, Qt::LeftButton, {}, f.list->visualItemRect(f.list->item(1)).center());
         }, "b.wav", {"a.wav", "b.wav"}},
        {"a click, then the folder read again", [](ListedFolder& f) {
             f.click(0);
             f.list->refresh();
         }, "", {"a.wav"}},
        {"a file chosen again with the keys after the folder was read again", [](ListedFolder& f) {
             f.click(1);
             f.list->refresh();
             QTest::keyClick(f.list, 'b');  // its initial
         }, "b.wav", {"b.wav", "b.wav"}},
    };
    for (const auto mode : {QAbstractItemView::SingleSelection, QAbstractItemView::ExtendedSelection}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (mode == QAbstractItemView::SingleSelection ? ", single" : ", extended"));
            ListedFolder f(mode);
            // Confirms that the patterns left photo.jpg out, so the row numbers used by click()
            // and the keys mean a.wav, b.wav and c.mid.
            ASSERT_EQ(f.list->count(), 3);
            // Created after construction, so any signal sent while the list was being set up is
            // not counted.
            QSignalSpy told(f.list, &FileList::fileChosen);
            c.act(f);
            EXPECT_EQ(f.list->chosenFile(), f.path(c.chosen));
            QStringList names;
            // The signal's first argument is a full path; reducing it to a file name lets the
            // expected lists stay independent of the temporary folder.
            for (const QList<QVariant>& signal : told) names << QFileInfo(signal.at(0).toString()).fileName();
            EXPECT_EQ(names, c.told);
        }
    }
}

// After the click, a.wav stays selected, and Ctrl+Down only moves the current row to b.wav.
// chosenFile() is then empty, because the current row is not selected, and the single signal is
// the one from the click.
TEST(FileList, MovingWithControlHeldChoosesNothingInAnExtendedSelection) {
    ListedFolder f(QAbstractItemView::ExtendedSelection);
    QSignalSpy told(f.list, &FileList::fileChosen);
    f.click(0);
    QTest::keyClick(f.list, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(f.list->currentRow(), 1);
    EXPECT_EQ(f.list->chosenFile(), QString());  // current, not selected
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(f.list->selectedItems().size(), 1);
}
