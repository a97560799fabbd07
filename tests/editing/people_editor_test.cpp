/*
 * Drives the people editor dialog (NamesManager) through the data editor's add and update buttons,
 * then checks what reached the Appearances table and the editor's lists. The fixture seeds three
 * people and one photo, builds the album, takes the loaded data editor and swaps the input prompt
 * for a queue of scripted answers that also records each prompt's title. withPeopleEditor
 * schedules a zero-delay timer before clicking an opener, because the click does not return while
 * the modal dialog is up. The timer body runs inside that dialog's event loop, does the test's
 * work and cancels the dialog if it is still shown. person and choose read people and select them
 * by screen name.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>

#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "editing/people_editor.h"
#include "platform/bound/bound_text.h"
#include "platform/bound/data_list.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"

using namespace tresko;

namespace {

// Anna and Bob are the family; Cyril is Anna's relative. The one photo shows Anna and Cyril.
class PeopleEditorTest : public ::testing::Test {
protected:
    PeopleEditorTest() : tresko({}, {"HD00001"}) {
        db::Connection& album = tresko.context->data.AlbumDB;
        // Anna gets a full birthday so the duplicate-name message has fields to show. relationID 0
        // makes Anna and Bob family; Cyril's 1 is Anna's AppearancesID, which the relation test
        // reads back after choosing Anna.
        album.execute("INSERT INTO Appearances (AppearancesNames, AFirstName, BirthDate, BirthYear, relationID) VALUES "
                      "('Anna', 'Anna', '03/04', 1950, 0), ('Bob', NULL, NULL, NULL, 0), ('Cyril', NULL, NULL, NULL, 1)");
        // With no WHERE clause this sets the names list on every album row, here the single photo;
        // the rename test expects two names on it, Anna first.
        album.execute("UPDATE PhotoAlbum SET NamesInPhoto = '001,003,'");
        // The rows are inserted and requeried before the build menu opens the data editor, so the
        // editor loads with the seeded people.
        tresko.requeryShared();
        tresko.window->mnuBuildAlbum->trigger();
        editor = loadedDataEditor(tresko.context->windows);
        // Each prompt pops one scripted answer; an empty queue answers nullopt, which the editor
        // takes as Cancel. Titles are collected in asked so tests can count prompts.
        setInputAnswerer([this](const QString&, const QString& title) -> std::optional<QString> {
            asked << title;
            if (answers.empty()) return std::nullopt;
            const auto answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    // Clears the answerer, whose lambda captures this, so no later prompt calls into a destroyed
    // fixture.
    ~PeopleEditorTest() override { setInputAnswerer({}); }

    // Runs the work on the people editor once it is shown, then returns.
    void withPeopleEditor(QPushButton* opener, std::function<void(NamesManager&)> work) {
        // Stays false when the timer finds no NamesManager as the active modal widget, since the
        // failed ASSERT returns from the lambda before ran is set.
        bool ran = false;
        // Queued before the click so that the modal dialog's own event loop runs it; capturing by
        // reference relies on mouseClick not returning until the dialog has closed.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<NamesManager*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            ran = true;
            work(*dialog);
            // Work that already called done() or cancel() leaves the dialog hidden; otherwise it
            // is cancelled here so the click can return.
            if (dialog->isVisible()) dialog->cancel();
        });
        QTest::mouseClick(opener, Qt::LeftButton);
        EXPECT_TRUE(ran);
    }

    // The column name is spliced into the SQL and the screen name is bound; tests read an invalid
    // result as "no such person".
    QVariant person(const QString& name, const QString& field) {
        return tresko.context->data.AlbumDB.scalar(QString("SELECT %1 FROM Appearances WHERE AppearancesNames = ?").arg(field),
                                                   {name});
    }

    void choose(const QString& name) {
        // Selection goes by AppearancesID, the list's bound value, not by the visible text.
        ASSERT_TRUE(editor->DataList1->selectBoundValue(person(name, "AppearancesID")));
    }

    test::MainWindowFixture tresko;
    DBeditor* editor = nullptr;
    std::deque<std::optional<QString>> answers;
    QStringList asked;
};

TEST_F(PeopleEditorTest, AddStoresTheTrimmedNameAndDoneSelectsTheNewPerson) {
    // The surrounding spaces check that the dialog opens with the name already trimmed.
    answers = {QString("  Dora  ")};
    QString caption;
    withPeopleEditor(editor->Command19, [&](NamesManager& dialog) {
        caption = dialog.windowTitle();
        EXPECT_TRUE(dialog.Command1->isVisible());
        EXPECT_EQ(dialog.txtAppearancesNames->text(), "Dora");
        // A new person starts as relation 0, shown as Family Member; after done() the editor's own
        // filter switches to Family Members and selects the new row.
        EXPECT_EQ(dialog.Combo1->currentText(), "Family Member");
        dialog.txtAFirstName->setText("Dorothea");
        dialog.done();
    });
    EXPECT_EQ(caption, "Add New Name");
    EXPECT_EQ(person("Dora", "AFirstName").toString(), "Dorothea");
    EXPECT_EQ(person("Dora", "relationID").toInt(), 0);
    EXPECT_EQ(editor->Combo1->currentText(), "Family Members");
    ASSERT_TRUE(editor->DataList1->currentItem());
    EXPECT_EQ(editor->DataList1->currentItem()->text(), "Dora");
}

TEST_F(PeopleEditorTest, AScreenNameInUseIsReportedAndNothingIsStored) {
    test::MessageRecorder messages;
    // Lower-case "anna" still collides with Anna, so names are compared without regard to case.
    // The message lists Anna's stored fields, with BirthDate and BirthYear joined as 03/04/1950.
    answers = {QString("anna")};
    QTest::mouseClick(editor->Command19, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, "Add Name");
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(messages.messages[0].text,
              "Screen Name Already Used With The Following Info.\r\n\r\nScreen Name: Anna\r\n\r\nFirst Name: Anna\r\n\r\n"
              "Last Name: \r\n\r\nBirthday: 03/04/1950\r\n\r\nRelation: Family Member\r\n\r\n"
              "Please try to add a different Screen Name");
    EXPECT_EQ(tresko.context->data.AlbumDB.scalar("SELECT count(*) FROM Appearances").toInt(), 3);
    EXPECT_EQ(editor->DataList1->count(), 2);  // the family, as before

    // A long name is asked again; Cancel then adds nothing.
    answers = {QString(21, 'z'), std::nullopt};
    QTest::mouseClick(editor->Command19, Qt::LeftButton);
    EXPECT_EQ(messages.messages.back().text, "Please Type No More Then 20 Characters");
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(tresko.context->data.AlbumDB.scalar("SELECT count(*) FROM Appearances").toInt(), 3);
}

TEST_F(PeopleEditorTest, NoPersonPastNumber999IsStored) {
    // With AppearancesID 999 taken, no number at or below 999 is left for the next person, so the
    // add is refused and no Newcomer row appears.
    tresko.context->data.AlbumDB.execute("INSERT INTO Appearances (AppearancesID, AppearancesNames) VALUES (999, 'Zed')");
    test::MessageRecorder messages;
    answers = {QString("Newcomer")};
    QTest::mouseClick(editor->Command19, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "The album holds 999 people, as many as it can.");
    EXPECT_FALSE(person("Newcomer", "AppearancesID").isValid());
}

TEST_F(PeopleEditorTest, UpdateNeedsAChosenPersonAndCancelPutsBackTheNameAndRelation) {
    test::MessageRecorder messages;
    // Row -1 clears the current item, so Update has no person to open.
    editor->DataList1->setCurrentRow(-1);
    QTest::mouseClick(editor->Command11, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Please Select Name To Update");
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);

    choose("Bob");
    withPeopleEditor(editor->Command11, [&](NamesManager& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Update Selected Name");
        EXPECT_FALSE(dialog.Command1->isVisible());
        dialog.txtAppearancesNames->setText("Robert");
        dialog.txtALastName->setText("Builder");
        // leaveScreenName writes the record at once; the later cancel puts the screen name back to
        // Bob but keeps the last name written here.
        EXPECT_TRUE(dialog.leaveScreenName());  // saved now
        EXPECT_EQ(person("Robert", "ALastName").toString(), "Builder");
        dialog.cancel();
    });
    EXPECT_EQ(person("Bob", "ALastName").toString(), "Builder");  // saved before stays
    EXPECT_FALSE(person("Robert", "AppearancesID").isValid());
}

TEST_F(PeopleEditorTest, TheScreenNameBoxRefusesBlankLongAndUsedNames) {
    choose("Bob");
    test::MessageRecorder messages;
    withPeopleEditor(editor->Command11, [&](NamesManager& dialog) {
        // A blank name is refused and disables OK until a valid name is left.
        dialog.txtAppearancesNames->setText("   ");
        EXPECT_FALSE(dialog.leaveScreenName());
        EXPECT_FALSE(dialog.OKButton->isEnabled());
        // Over 20 characters is refused with a message and the box is emptied.
        dialog.txtAppearancesNames->setText(QString(21, 'q'));
        EXPECT_FALSE(dialog.leaveScreenName());
        EXPECT_EQ(messages.messages.back().text, "Please Type No More Then 20 Charaters");
        EXPECT_EQ(dialog.txtAppearancesNames->text(), "");
        // "ANNA" clashes with Anna regardless of case, and the box goes back to the person's
        // stored name, Bob.
        dialog.txtAppearancesNames->setText("ANNA");
        EXPECT_FALSE(dialog.leaveScreenName());
        EXPECT_EQ(messages.messages.back().text, "Name Is Already In List!");
        EXPECT_EQ(dialog.txtAppearancesNames->text(), "Bob");
        // Exactly 20 characters is the longest accepted and enables OK again.
        dialog.txtAppearancesNames->setText(QString(20, 'q'));
        EXPECT_TRUE(dialog.leaveScreenName());
        EXPECT_TRUE(dialog.OKButton->isEnabled());
    });
}

TEST_F(PeopleEditorTest, ARelationToOneselfIsRefusedAndDoneFiltersByTheRelation) {
    choose("Bob");
    test::MessageRecorder messages;
    withPeopleEditor(editor->Command11, [&](NamesManager& dialog) {
        // Choosing Bob as his own relation is refused and the combo resets to Family Member.
        dialog.Combo1->setCurrentIndex(dialog.Combo1->findText("Bob"));
        dialog.leaveRelation();
        EXPECT_EQ(messages.messages.back().text, "Please choose a relation other then the selected name!");
        EXPECT_EQ(dialog.Combo1->currentText(), "Family Member");
        // Choosing Anna stores her AppearancesID, 1, as Bob's relationID; done() then switches the
        // editor to Anna's relatives, which now lists Bob beside Cyril.
        dialog.Combo1->setCurrentIndex(dialog.Combo1->findText("Anna"));
        dialog.leaveRelation();
        dialog.done();
    });
    EXPECT_EQ(person("Bob", "relationID").toInt(), 1);
    // The editor now lists Anna's relatives, with Bob chosen.
    EXPECT_EQ(editor->Combo1->currentText(), "Anna");
    QStringList listed;
    for (int i = 0; i < editor->DataList1->count(); ++i) listed << editor->DataList1->item(i)->text();
    EXPECT_EQ(listed, (QStringList{"Bob", "Cyril"}));
    EXPECT_EQ(editor->DataList1->currentItem()->text(), "Bob");
}

TEST_F(PeopleEditorTest, BirthdaysAndBirthYearsAreCheckedWhenTheirBoxesAreLeft) {
    struct Case {
        QString typed;
        std::optional<QString> stored;
    };
    // Day and month are padded to two digits and any year part is dropped ("3/4/1990" gives
    // "03/04"); blank gives "". An impossible month or day gives nullopt, while 2/29 is accepted
    // with no year to test it against.
    for (const Case& c : {Case{"3/4", "03/04"}, Case{"3/4/1990", "03/04"}, Case{"12/31", "12/31"}, Case{"2/29", "02/29"},
                          Case{"   ", ""}, Case{"", ""}, Case{"13/01", std::nullopt}, Case{"2/30", std::nullopt},
                          Case{"soon", std::nullopt}})
        EXPECT_EQ(normalisedBirthday(c.typed), c.stored) << c.typed.toStdString();

    choose("Bob");
    test::MessageRecorder messages;
    withPeopleEditor(editor->Command11, [&](NamesManager& dialog) {
        // Leaving the box rewrites an accepted date in its padded form.
        dialog.txtBirthDate->setText("7/9");
        EXPECT_TRUE(dialog.leaveBirthDate());
        EXPECT_EQ(dialog.txtBirthDate->text(), "07/09");
        dialog.txtBirthDate->setText("never");
        EXPECT_FALSE(dialog.leaveBirthDate());
        EXPECT_EQ(messages.messages.back().title, "Birth Date");
        // A valid date goes back in before the year checks so that done() below stores 07/09.
        dialog.txtBirthDate->setText("07/09");
        // Two digits, letters and five digits are all refused; only a four-digit year passes.
        for (const char* refused : {"77", "abcd", "19777"}) {
            dialog.txtBirthYear->setText(refused);
            EXPECT_FALSE(dialog.leaveBirthYear()) << refused;
        }
        EXPECT_EQ(messages.messages.back().text, "Invalid entry, please type 4 digit year (i.e 1977)");
        dialog.txtBirthYear->setText("1977");
        EXPECT_TRUE(dialog.leaveBirthYear());
        dialog.done();
    });
    EXPECT_EQ(person("Bob", "BirthDate").toString(), "07/09");
    EXPECT_EQ(person("Bob", "BirthYear").toInt(), 1977);
}

TEST_F(PeopleEditorTest, CancelInAddModeDeletesOnlyThePersonAddedLast) {
    // The dialog opens with Dora; each addNew asks for and stores one more person at once.
    answers = {QString("Dora"), QString("Emil"), QString("Fran")};
    withPeopleEditor(editor->Command19, [&](NamesManager& dialog) {
        dialog.addNew();
        dialog.addNew();
        EXPECT_EQ(dialog.txtAppearancesNames->text(), "Fran");
        // Cancel removes only the person added last, Fran, so Dora and Emil remain stored.
        dialog.cancel();
    });
    EXPECT_TRUE(person("Dora", "AppearancesID").isValid());
    EXPECT_TRUE(person("Emil", "AppearancesID").isValid());
    EXPECT_FALSE(person("Fran", "AppearancesID").isValid());
}

TEST_F(PeopleEditorTest, ARenamedPersonShowsHisNewNameInThePhoto) {
    choose("Anna");
    withPeopleEditor(editor->Command11, [&](NamesManager& dialog) {
        dialog.txtAppearancesNames->setText("Grandma Anna");
        dialog.done();
    });
    // List2 holds the names in the photo; after done() it already shows the new screen name in
    // Anna's place.
    ASSERT_EQ(editor->List2->count(), 2);
    EXPECT_EQ(editor->List2->item(0)->text(), "Grandma Anna");
}

}  // namespace
