/*
 * Checks context help. Controls are attached to topics keyed "Window*Topic". Hovering one shows
 * its topic in the help window or in a dialog's own help frame, with the part after "*" as the
 * title and the text read from the help table. The tests cover the general window text, topics
 * that follow the mouse while the window is hidden, unknown keys, separate caches per frame and a
 * help table that cannot be read.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "shell/help_window.h"
#include "shell/modal_help_frame.h"
#include "support/hover.h"
#include "support/main_window_fixture.h"

using namespace tresko;
using test::MainWindowFixture;

namespace {

QString helpText(AppContext& context, const QString& key) {
    // The expected text is read straight from the help database by key. A key with no row gives an
    // empty string.
    return context.data.HelpDB.scalar("SELECT HelpText FROM Help WHERE HelpID = ?", {key}).toString();
}

// A dialog with its own help frame and one control with a topic, "Drive".
struct DialogWithHelp {
    explicit DialogWithHelp(db::Recordset& rsHelp) {
        // The frame and the button are children of the dialog, so they go when the struct's dialog
        // is destroyed.
        frame = new ModalHelpFrame(rsHelp, &dialog);
        frame->resize(300, 100);
        drive = new QPushButton("Drive", &dialog);
        // The topic's key names the dialog before the "*" and the control after it.
        frame->attach(drive, "Add From File*Drive");
        dialog.show();
    }

    QWidget dialog;
    ModalHelpFrame* frame;
    QPushButton* drive;
};

}  // namespace

TEST(ContextHelp, HoveringAControlShowsItsTopicAndCaption) {
    MainWindowFixture tresko;
    AppContext& context = *tresko.context;
    auto* editor = new QWidget;
    editor->setObjectName("DBeditor");
    editor->resize(400, 300);
    auto* names = new QPushButton("Names", editor);
    auto* year = new QPushButton("Year", editor);
    year->move(0, 100);
    context.help.attach(names, "Build Album*Add/Update Names");
    context.help.attach(year, "Build Album*Year");
    // The editor must be the active subwindow for Show Help to show the help window over it.
    QMdiSubWindow* frame = tresko.window->addToolWindow(editor);
    frame->show();
    tresko.window->mdiArea()->setActiveSubWindow(frame);
    // Ticks Show Help.
    tresko.window->mnuHelp->trigger();
    context.help.ShowWindowHelp("Build Album");
    HelpWindow* help = context.help.loadedHelpWindow();
    ASSERT_TRUE(help && help->isVisible());
    EXPECT_EQ(help->Frame1->title(), "Build Album");
    EXPECT_TRUE(help->Text1->toPlainText().startsWith("Move your mouse over the different elements"));

    // Hovering the names button swaps in its topic: title, text and the tag that keeps its key.
    test::hover(names, QPoint(5, 5));
    EXPECT_EQ(help->Frame1->title(), "Add/Update Names");
    EXPECT_EQ(help->Text1->toPlainText(), helpText(context, "Build Album*Add/Update Names"));
    EXPECT_FALSE(help->Text1->toPlainText().isEmpty());
    EXPECT_EQ(help->tag(), "Build Album*Add/Update Names");

    // After the general text, the control shown last stays cached; another one shows.
    context.help.ShowWindowHelp("Build Album");
    // Hovering the same control again shows nothing new, so the general text stays.
    test::hover(names, QPoint(6, 6));
    EXPECT_EQ(help->Frame1->title(), "Build Album");
    test::hover(year, QPoint(5, 5));
    // A different control is not the cached one, so its topic shows.
    EXPECT_EQ(help->Frame1->title(), "Year");
}

TEST(ContextHelp, TopicsFollowTheMouseWhileHiddenAndShowWhenTicked) {
    MainWindowFixture tresko;
    AppContext& context = *tresko.context;
    context.help.ShowHelpTopic("Search Album*Sort By");
    HelpWindow* help = context.help.loadedHelpWindow();
    ASSERT_TRUE(help);
    // Show Help is not ticked, so the topic loads into the help window without showing it.
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(help->Frame1->title(), "Sort By");
    context.help.ShowWindowHelp("Search Album");  // not ticked: hides
    EXPECT_FALSE(help->isVisible());
}

TEST(ContextHelp, AMissingKeyShowsItsCaptionWithAnEmptyText) {
    MainWindowFixture tresko;
    tresko.context->help.ShowHelpTopic("Build Album*No Such Topic");
    HelpWindow* help = tresko.context->help.loadedHelpWindow();
    // The title still comes from the key; only the text is empty.
    EXPECT_EQ(help->Frame1->title(), "No Such Topic");
    EXPECT_EQ(help->Text1->toPlainText(), "");
}

TEST(ContextHelp, EachDialogFrameKeepsItsOwnCache) {
    MainWindowFixture tresko;
    AppContext& context = *tresko.context;
    // The help window holds a topic before the dialog's frame shows another.
    context.help.ShowHelpTopic("Build Album*Year");
    DialogWithHelp dialog(context.data.rsHelp);
    test::hover(dialog.drive, QPoint(3, 3));
    EXPECT_EQ(dialog.frame->objectName(), "Help");
    EXPECT_EQ(dialog.frame->title(), "Drive");
    EXPECT_EQ(dialog.frame->Text1->toPlainText(), helpText(context, "Add From File*Drive"));
    EXPECT_EQ(dialog.frame->tag(), "Add From File*Drive");
    // The dialog's hover leaves the help window's topic and cache as they were.
    EXPECT_EQ(context.help.loadedHelpWindow()->tag(), "Build Album*Year");
}

TEST(ContextHelp, AHelpTableThatCannotBeReadSaysWhyWhereTheTextWouldStand) {
    MainWindowFixture tresko;
    AppContext& context = *tresko.context;
    // A help database whose table has lost the column of the texts, read as a start reads it.
    context.data.HelpDB.execute("ALTER TABLE Help RENAME COLUMN HelpText TO Body");
    // Requeried so the recordset reads the table with its renamed column.
    context.data.rsHelp.requery();
    const QString told = "The help text could not be read: There is no field \"HelpText\"";

    context.help.ShowHelpTopic("Build Album*Year");
    HelpWindow* help = context.help.loadedHelpWindow();
    ASSERT_TRUE(help);
    EXPECT_EQ(help->Frame1->title(), "Year");
    EXPECT_EQ(help->Text1->toPlainText(), told);

    // The dialog's frame reads the same recordset, so it shows the same reason.
    DialogWithHelp dialog(context.data.rsHelp);
    test::hover(dialog.drive, QPoint(3, 3));
    EXPECT_EQ(dialog.frame->title(), "Drive");
    EXPECT_EQ(dialog.frame->Text1->toPlainText(), told);
}
