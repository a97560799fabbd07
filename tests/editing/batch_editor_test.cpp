/*
 * Drives the Batch Editing dialog (BatchEdit) over a five-photo fixture and checks what its
 * buttons write to the database, the album's files and the search window. The search recordset
 * rsSearch is opened over every photo sorted by PictureID, so positions 1 to 5 are CD00005,
 * HD00001, HD00002, HD00003 and HD00004. select turns such positions into the program state's
 * selection, as clicks on thumbnails would. Questions and prompts are answered through
 * MessageRecorder, setMessageAnswerer and setInputAnswerer, and results are read back with stored
 * or direct SQL.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>

#include "album/selected_search_rows.h"
#include "browsing/search_openers.h"
#include "browsing/search_window.h"
#include "editing/batch_editor.h"
#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "editing/people_editor.h"
#include "platform/bound/bound_combo.h"
#include "platform/bound/data_list.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/pictures.h"

using namespace tresko;

namespace {

// Five photos as search results; people 1 to 17 (4 and 17 among them); two events.
class BatchEditorTest : public ::testing::Test {
protected:
    // Seventeen people, Person 01 to Person 17, with relationID 0; events Wedding and then
    // Birthday, the second read back as EventID 2; one place; every photo given Year 1990,
    // Description old and the same NamesCords, and only HD00001 starting with people 017 and 002.
    BatchEditorTest() : tresko({}, {"HD00001", "HD00002", "HD00003", "HD00004", "CD00005"}) {
        db::Connection& album = tresko.context->data.AlbumDB;
        for (int i = 1; i <= 17; ++i)
            album.execute("INSERT INTO Appearances (AppearancesNames, relationID) VALUES (?, 0)",
                          {QString("Person %1").arg(i, 2, 10, QChar('0'))});
        album.execute("INSERT INTO Events (EventName) VALUES ('Wedding'), ('Birthday')");
        album.execute("INSERT INTO Places (PlaceName) VALUES ('Home')");
        album.execute("UPDATE PhotoAlbum SET Year = 1990, Description = 'old', NamesCords = '002-0001X0001,'");
        album.execute("UPDATE PhotoAlbum SET NamesInPhoto = '017,002,' WHERE PictureID = 'HD00001'");
        // The shared recordsets are requeried so they see the rows inserted above.
        tresko.requeryShared();
        tresko.context->data.openWholeAlbum();  // as the search window's opener reads it
        ProgramState& state = tresko.context->state;
        state.rsSearch.open("SELECT * FROM PhotoAlbum ORDER BY PictureID");  // CD00005 sorts first
    }

    // Positions are one-based, so select({2}) takes valueAt(1), HD00001; resetSelection runs first
    // so calls do not add up, and gSelCount counts the positions given.
    void select(std::initializer_list<int> positions) {
        ProgramState& state = tresko.context->state;
        state.resetSelection();
        // The photos at these places of the results, as clicking their thumbnails selects them.
        for (int position : positions) state.gSelected << state.rsSearch.valueAt(position - 1, "PictureID").toString();
        state.gSelCount = static_cast<int>(positions.size());
    }

    // criteria is the search text the selection came from; the default names Wedding, and the last
    // test shows such an event cannot be deleted.
    std::unique_ptr<BatchEdit> open(const QString& criteria = "Wedding, ") {
        auto dialog = std::make_unique<BatchEdit>(*tresko.context, criteria);
        dialog->show();
        return dialog;
    }

    // setCurrentIndex does not emit activated, so it is emitted by hand to make the dialog list
    // every person; each name's row is then made current, clicked, and added to List2 with
    // Command2.
    void addPeople(BatchEdit& dialog, const QStringList& names) {
        dialog.Combo1->setCurrentIndex(0);  // Show All
        emit dialog.Combo1->activated(0);
        for (const QString& name : names) {
            const auto found = dialog.DataList1->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            dialog.DataList1->setCurrentItem(found.front());
            QTest::mouseClick(dialog.DataList1->viewport(), Qt::LeftButton, {},
                              dialog.DataList1->visualItemRect(found.front()).center());
            QTest::mouseClick(dialog.Command2, Qt::LeftButton);
        }
    }

    // The field name is written into the SQL text while the id is bound; a NULL column comes back
    // invalid, which the check on HD00004's EventID relies on.
    QVariant stored(const QString& field, const QString& id) {
        return tresko.context->data.AlbumDB.scalar(QString("SELECT %1 FROM PhotoAlbum WHERE PictureID = ?").arg(field), {id});
    }

    test::MainWindowFixture tresko;
};

TEST_F(BatchEditorTest, UpdateWritesWhatIsFilledInToEverySelectedPhotoAndAppendsPeopleOnce) {
    select({3, 2, 4});  // HD00002, HD00001, HD00003 in any order
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), "Batch Editing");
    EXPECT_EQ(dialog->Combo1->currentText(), "Family Members");
    dialog->EventsDrp->setCurrentIndex(dialog->EventsDrp->findText("Birthday"));
    // Person 04 is added twice but kept once, so List2 holds two people.
    addPeople(*dialog, {"Person 04", "Person 17", "Person 04"});
    ASSERT_EQ(dialog->List2->count(), 2);
    dialog->Year->setText("1985");
    // The recorder's list is cleared and its answerer replaced, so the first question gets Yes and
    // the second No while every message is still collected in that list.
    test::MessageRecorder messages(MessageAnswer::Yes);
    messages.messages.clear();
    // Yes to the update, No to editing separately.
    int asked = 0;
    setMessageAnswerer([&](const Message& message) {
        messages.messages.push_back(message);
        return ++asked == 1 ? MessageAnswer::Yes : MessageAnswer::No;
    });
    QTest::mouseClick(dialog->Command4, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].text, "Are you sure you want to Update 3 selected records?");
    EXPECT_EQ(messages.messages[1].text, "Do you want to separately edit the selected photos?");
    EXPECT_EQ(messages.messages[1].icon, MessageIcon::Question);

    // HD00001 already had 017, so only 004 is appended after its own; HD00002 had none and gets
    // both in the order added.
    EXPECT_EQ(stored("NamesInPhoto", "HD00001").toString(), "017,002,004,");
    EXPECT_EQ(stored("NamesInPhoto", "HD00002").toString(), "004,017,");
    for (const char* id : {"HD00001", "HD00002", "HD00003"}) {
        // EventID 2 is Birthday and Year takes the typed 1985, while the empty Description box and
        // the coordinates leave the stored values.
        EXPECT_EQ(stored("EventID", id).toInt(), 2) << id;
        EXPECT_EQ(stored("Year", id).toInt(), 1985) << id;
        EXPECT_EQ(stored("Description", id).toString(), "old") << id;  // left empty: kept
        EXPECT_EQ(stored("NamesCords", id).toString(), "002-0001X0001,") << id;
    }
    EXPECT_FALSE(stored("EventID", "HD00004").isValid());  // not selected
    EXPECT_EQ(stored("Year", "CD00005").toInt(), 1990);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(BatchEditorTest, AnUpdateTheDatabaseRefusesForOnePhotoChangesNone) {
    // The trigger aborts any update of HD00003, the last of the three selected (positions 2 to 4
    // are HD00001 to HD00003).
    tresko.context->data.AlbumDB.execute("CREATE TRIGGER refuse BEFORE UPDATE ON PhotoAlbum WHEN NEW.PictureID = 'HD00003' "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    select({2, 3, 4});
    auto dialog = open("Home, ");
    dialog->Description->setText("new");
    // Yes to every question: after the failure there is no photo to edit separately.
    test::MessageRecorder messages(MessageAnswer::Yes);
    QTest::mouseClick(dialog->Command4, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 2u);
    // The second message reports the failure; no data editor opens, and neither the three photos
    // nor the search recordset's copy of HD00001 shows the new description.
    EXPECT_TRUE(messages.messages[1].text.startsWith("The photos could not be updated; none was changed:"));
    EXPECT_FALSE(loadedDataEditor(tresko.context->windows));
    for (const char* id : {"HD00001", "HD00002", "HD00003"}) EXPECT_EQ(stored("Description", id).toString(), "old") << id;
    EXPECT_EQ(tresko.context->state.rsSearch.valueAt(1, "Description").toString(), "old");
}

TEST_F(BatchEditorTest, EditingSeparatelyOpensTheDataEditorOnTheUpdatedPhotos) {
    // Positions 2 and 4 are HD00001 and HD00003.
    select({2, 4});
    auto dialog = open("Home, ");
    dialog->Description->setText("new");
    test::MessageRecorder yes(MessageAnswer::Yes);
    QTest::mouseClick(dialog->Command4, Qt::LeftButton);
    DBeditor* editor = loadedDataEditor(tresko.context->windows);
    ASSERT_TRUE(editor);
    // The title carries the criteria, and the editor stands on the first of the two updated photos
    // with Command1 and Command13 disabled.
    EXPECT_EQ(editor->windowTitle(), "Editing Search Results For: Home, ");
    EXPECT_EQ(editor->NumRec->text(), "1 of 2");
    EXPECT_EQ(tresko.context->data.rsPhotoAlbum.value("PictureID").toString(), "HD00001");
    EXPECT_FALSE(editor->Command1->isEnabled());
    EXPECT_FALSE(editor->Command13->isEnabled());
    EXPECT_EQ(stored("Description", "HD00003").toString(), "new");
}

TEST_F(BatchEditorTest, DeleteRemovesRowsFilesMembershipsAndUnsharedSounds) {
    db::Connection& album = tresko.context->data.AlbumDB;
    album.execute("INSERT INTO SubAlbums (AlbumName) VALUES ('A')");
    // HD00001 and HD00004 are both in sub-album A; only HD00004's membership should survive.
    album.execute("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (1, 'HD00001', 0), (1, 'HD00004', 1)");
    for (const char* file : {"Photos/00001.jpg", "Thumbnails/00001.jpg", "Photos/00005.jpg", "Audio/00001.wav",
                             "Audio/00005.wav", "Photos/00004.jpg"})
        test::writeJpeg(tresko.folder.path(file), 8, 8);
    tresko.requeryShared();
    select({1, 2});  // CD00005 and HD00001
    auto dialog = open();
    test::MessageRecorder messages(MessageAnswer::Yes);
    QTest::mouseClick(dialog->Command5, Qt::LeftButton);
    EXPECT_EQ(messages.messages[0].text, "Are you sure you want to delete 2 selected records?\nThe files will be deleted as well!");
    EXPECT_EQ(messages.messages.back().text, "All Records Deleted!");
    EXPECT_EQ(album.scalar("SELECT group_concat(PictureID) FROM PhotoAlbum ORDER BY PictureID").toString(),
              "HD00002,HD00003,HD00004");
    EXPECT_EQ(album.scalar("SELECT group_concat(PhotoID) FROM SubAlbumPhotos").toString(), "HD00004");
    for (const char* gone : {"Photos/00001.jpg", "Thumbnails/00001.jpg", "Audio/00001.wav", "Audio/00005.wav"})
        EXPECT_FALSE(QFileInfo::exists(tresko.folder.path(gone))) << gone;
    // A CD photo's number names no file of the album's own.
    EXPECT_TRUE(QFileInfo::exists(tresko.folder.path("Photos/00005.jpg")));
    // Both the search recordset and the shared album recordset are refreshed down to three rows.
    EXPECT_EQ(tresko.context->state.rsSearch.recordCount(), 3);
    EXPECT_EQ(tresko.context->data.rsPhotoAlbum.recordCount(), 3);
}

TEST_F(BatchEditorTest, ThePageStartIsTheFirstPhotoOfTheSearchPageShown) {
    db::Connection& album = tresko.context->data.AlbumDB;
    // HD00006 to HD00050 are added, making 50 results with CD00005 first.
    for (int n = 6; n <= 50; ++n) album.execute("INSERT INTO PhotoAlbum (PictureID) VALUES (?)", {QString("HD%1").arg(n, 5, 10, QChar('0'))});
    ProgramState& state = tresko.context->state;
    state.rsSearch.requery();
    struct Case {
        int cursor;  // 0: past the last result
        int pageStart;
    };
    for (const Case& c : {Case{49, 24}, Case{0, 48}, Case{25, 0}}) {
        // Past the last result is reached with moveLast and then moveNext; the other cases set a
        // position directly.
        if (c.cursor) state.rsSearch.setAbsolutePosition(c.cursor);
        else {
            state.rsSearch.moveLast();
            state.rsSearch.moveNext();
        }
        EXPECT_EQ(shownSearchPageStart(state.rsSearch), c.pageStart) << c.cursor;
    }
}

TEST_F(BatchEditorTest, TheBatchEditorTrimsTheFirstAnswerOfANewEventOrPlace) {
    struct Case {
        const char* button;
        std::deque<QString> answers;
        const char* table;   // where the name is stored
        QVariant stored;     // the new name, or none
        // How many times the name must have been asked for.
        int prompts;
    };
    // Two spaces and 21 letters: trimmed, the first answer is still 21 characters, and the two
    // expected prompts show it is refused and asked for again.
    const QString longName = "  " + QString(21, 'a');
    const std::vector<Case> cases = {
        {"Command10", {"  Party  "}, "Events", "Party", 1},
        {"Command9", {" Park "}, "Places", "Park", 1},
        {"Command10", {"   "}, "Events", QVariant(), 1},
        // Only the first answer loses its blanks: a repeated prompt's answer is taken as typed.
        {"Command10", {longName, "  Fest  "}, "Events", "  Fest  ", 2},
    };
    for (const Case& c : cases) {
        select({2});
        auto dialog = open();
        std::deque<QString> answers = c.answers;
        int prompts = 0;
        // Answers are served in order; once they run out the prompt returns none, as a cancel
        // would.
        setInputAnswerer([&](const QString&, const QString&) -> std::optional<QString> {
            ++prompts;
            if (answers.empty()) return std::nullopt;
            const QString answer = answers.front();
            answers.pop_front();
            return answer;
        });
        test::MessageRecorder messages;
        const QString nameField = QString(c.table) == "Events" ? "EventName" : "PlaceName";
        db::Connection& album = tresko.context->data.AlbumDB;
        // Counted first, so a blank answer can be shown to add no row.
        const int before = album.scalar(QString("SELECT count(*) FROM %1").arg(c.table)).toInt();
        QTest::mouseClick(dialog->findChild<QPushButton*>(c.button), Qt::LeftButton);
        // Cleared after the click so a later prompt cannot reach this case's answers.
        setInputAnswerer({});
        const std::string what = c.button + (":" + c.answers.front()).toStdString();
        EXPECT_EQ(prompts, c.prompts) << what;
        // The newest row by rowid is the one just added, if any.
        const QVariant added = album.scalar(QString("SELECT %1 FROM %2 ORDER BY rowid DESC LIMIT 1").arg(nameField, c.table));
        if (c.stored.isValid()) {
            EXPECT_EQ(added, c.stored) << what;
            // A stored name must also be the selected entry of the matching drop-down.
            auto* combo = dialog->findChild<db::BoundCombo*>(QString(c.table) == "Events" ? "EventsDrp" : "PlacesDrp");
            EXPECT_EQ(combo->currentText(), c.stored.toString()) << what;
        } else {
            EXPECT_EQ(album.scalar(QString("SELECT count(*) FROM %1").arg(c.table)).toInt(), before) << what;
            EXPECT_TRUE(messages.messages.empty()) << what;
        }
    }
}

TEST_F(BatchEditorTest, EnterInATextBoxPressesNoButton) {
    struct Case {
        const char* box;
        bool inPeopleEditor;  // opened by the people's Add
    };
    // Two text boxes of the dialog itself, and one of the people editor that Command19 opens after
    // a New Name prompt.
    for (const Case& c : {Case{"Description", false}, Case{"Year", false}, Case{"txtAFirstName", true}}) {
        select({2});
        auto dialog = open();
        QStringList prompts;
        setInputAnswerer([&](const QString&, const QString& title) -> std::optional<QString> {
            prompts << title;
            // Only the people editor case answers the first prompt, with Dora, so the editor
            // opens; every other prompt is cancelled.
            if (prompts.size() == 1 && c.inPeopleEditor) return QString("Dora");
            return std::nullopt;
        });
        test::MessageRecorder messages;
        // Types into the box and presses Return; the window must stay open, so no default button
        // fired.
        const auto pressEnterIn = [&](QWidget* window) {
            auto* box = window->findChild<QLineEdit*>(c.box);
            ASSERT_TRUE(box) << c.box;
            box->setFocus();
            QTest::keyClicks(box, "1990");
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_TRUE(window->isVisible()) << c.box;
        };
        if (c.inPeopleEditor) {
            bool ran = false;
            // Command19 opens the people editor modally, so this timer runs inside its loop,
            // presses Return there and cancels the editor; ran proves the timer fired.
            QTimer::singleShot(0, [&] {
                auto* editor = qobject_cast<NamesManager*>(QApplication::activeModalWidget());
                ASSERT_TRUE(editor);
                ran = true;
                pressEnterIn(editor);
                editor->cancel();
            });
            QTest::mouseClick(dialog->Command19, Qt::LeftButton);
            EXPECT_TRUE(ran);
        } else {
            pressEnterIn(dialog.get());
        }
        setInputAnswerer({});
        EXPECT_EQ(prompts, c.inPeopleEditor ? QStringList{"New Name"} : QStringList{}) << c.box;
        EXPECT_TRUE(messages.messages.empty()) << c.box;
        // Still 17 people: neither Enter nor the cancelled editor added Dora.
        EXPECT_EQ(tresko.context->data.AlbumDB.scalar("SELECT count(*) FROM Appearances").toInt(), 17) << c.box;
    }
}

TEST_F(BatchEditorTest, ClosingTheDialogAnyWayShowsItsNewNamesInTheSearchLists) {
    db::Connection& album = tresko.context->data.AlbumDB;
    album.execute("INSERT INTO Appearances (AppearancesNames, relationID) VALUES ('Zoe', 1)");
    tresko.context->data.rsAppearances.requery();
    // The search window is opened so its lists can be checked after each closing; Zoe, with
    // relationID 1, is the eighteenth person.
    tresko.window->mnuSearch->trigger();
    Search* search = loadedSearch(tresko.context->windows);
    ASSERT_TRUE(search);
    ProgramState& state = tresko.context->state;
    state.rsSearch.open("SELECT * FROM PhotoAlbum ORDER BY PictureID");

    const auto texts = [](QListWidget* list) {
        QStringList shown;
        for (int row = 0; row < list->count(); ++row) shown << list->item(row)->text();
        return shown;
    };
    // Three ways of closing: Cancel, the window's own close, and Update answered Yes to its
    // confirmation and No to the rest.
    const std::vector<std::pair<const char*, std::function<void(BatchEdit&)>>> closings = {
        {"Cancel", [](BatchEdit& dialog) { QTest::mouseClick(dialog.Command1, Qt::LeftButton); }},
        {"close box", [](BatchEdit& dialog) { dialog.close(); }},
        {"Update", [](BatchEdit& dialog) {
             setMessageAnswerer([](const Message& m) {
                 return m.text.startsWith("Are you sure") ? MessageAnswer::Yes : MessageAnswer::No;
             });
             QTest::mouseClick(dialog.Command4, Qt::LeftButton);
             setMessageAnswerer({});
         }},
    };
    for (const auto& [how, closeIt] : closings) {
        select({2});
        auto dialog = open();
        // Each closing gets its own names so every check finds only this round's entries; left(20)
        // keeps them within 20 characters.
        const QString event = QString("Party %1").arg(how).left(20);
        const QString place = QString("Park %1").arg(how).left(20);
        std::deque<QString> answers{event, place};
        setInputAnswerer([&](const QString&, const QString&) -> std::optional<QString> {
            const QString answer = answers.front();
            answers.pop_front();
            return answer;
        });
        QTest::mouseClick(dialog->Command10, Qt::LeftButton);
        QTest::mouseClick(dialog->Command9, Qt::LeftButton);
        setInputAnswerer({});
        closeIt(*dialog);
        EXPECT_FALSE(dialog->isVisible()) << how;
        EXPECT_TRUE(texts(search->List2).contains(event)) << how;
        EXPECT_TRUE(texts(search->List1).contains(place)) << how;
        // Every person again, not only the family the dialog listed.
        EXPECT_EQ(search->List3->count(), 18) << how;
        EXPECT_TRUE(texts(search->List3).contains("Zoe")) << how;
    }
}

TEST_F(BatchEditorTest, AnEntryTheSearchUsesCannotBeDeletedAndCancelGivesThePeopleBack) {
    select({2});
    // The criteria name Wedding; Command8 deletes the event chosen in EventsDrp.
    auto dialog = open("Wedding, From 1990 ");
    test::MessageRecorder messages(MessageAnswer::Ok);
    dialog->EventsDrp->setCurrentIndex(dialog->EventsDrp->findText("Wedding"));
    QTest::mouseClick(dialog->Command8, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Can't delete Event that is in the search criteria");
    EXPECT_EQ(messages.messages[0].title, "Delete Event");
    dialog->EventsDrp->setCurrentIndex(dialog->EventsDrp->findText("Birthday"));
    QTest::mouseClick(dialog->Command8, Qt::LeftButton);
    // Birthday is not in the criteria: the confirmation is answered Ok and only Wedding is left.
    EXPECT_EQ(messages.messages[1].text, "Are you sure you want to delete this Event?\nIt will removed from all photos.");
    EXPECT_EQ(tresko.context->data.AlbumDB.scalar("SELECT group_concat(EventName) FROM Events").toString(), "Wedding");

    // Cancel must leave the shared people recordset holding all 17 people again, whatever list the
    // dialog showed.
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    EXPECT_EQ(tresko.context->data.rsAppearances.recordCount(), 17);
}

}  // namespace
