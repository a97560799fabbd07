/*
 * Checks the data editor's buttons that add and delete events and places: what is asked, what is
 * refused, what the drop-downs show and what is written. The fixture seeds three photos, two
 * events and one place, opens the editor through Build Album, and installs an input answerer. The
 * answerer logs each prompt as title and text and returns the next queued answer, or a cancel once
 * the queue is empty. The destructor removes it so it does not outlive the test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <deque>

#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "platform/bound/bound_combo.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"

using namespace tresko;

namespace {

// Three photos: HD00001 at the Wedding, HD00002 at the Birthday, HD00003 at the Wedding.
class EventPlaceListsTest : public ::testing::Test {
protected:
    EventPlaceListsTest() : tresko({}, {"HD00001", "HD00002", "HD00003"}) {
        db::Connection& album = tresko.context->data.AlbumDB;
        album.execute("INSERT INTO Events (EventName) VALUES ('Wedding'), ('Birthday')");
        album.execute("INSERT INTO Places (PlaceName) VALUES ('Home')");
        album.execute("UPDATE PhotoAlbum SET Year = 2000, EventID = 1, PlaceID = 1");
        album.execute("UPDATE PhotoAlbum SET EventID = 2 WHERE PictureID = 'HD00002'");
        tresko.requeryShared();
        // The editor is opened after the requery so it reads the seeded rows.
        tresko.window->mnuBuildAlbum->trigger();
        editor = loadedDataEditor(tresko.context->windows);
        setInputAnswerer([this](const QString& prompt, const QString& title) -> std::optional<QString> {
            asked.push_back(title + ": " + prompt);
            if (answers.empty()) return std::nullopt;
            const std::optional<QString> answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~EventPlaceListsTest() override { setInputAnswerer({}); }

    // Returns the drop-down's entries in display order, which the tests expect sorted by name.
    QStringList events() {
        QStringList names;
        for (int i = 0; i < editor->EventsDrp->count(); ++i) names << editor->EventsDrp->itemText(i);
        return names;
    }

    QVariant stored(const QString& field, const QString& id) {
        return tresko.context->data.AlbumDB.scalar(QString("SELECT %1 FROM PhotoAlbum WHERE PictureID = ?").arg(field), {id});
    }

    test::MainWindowFixture tresko;
    DBeditor* editor = nullptr;
    std::deque<std::optional<QString>> answers;
    QStringList asked;
};

TEST_F(EventPlaceListsTest, AddingAnEventMakesItThePhotosChoice) {
    test::MessageRecorder messages;
    // The blanks around the name are trimmed, and the new event takes its sorted place and becomes
    // the current photo's choice.
    answers = {QString("  Graduation  ")};
    QTest::mouseClick(editor->Command10, Qt::LeftButton);
    EXPECT_EQ(asked, (QStringList{"New Event: Please Type Event Name (up to 20 characters):"}));
    EXPECT_EQ(events(), (QStringList{"Birthday", "Graduation", "Wedding"}));
    EXPECT_EQ(editor->EventsDrp->currentText(), "Graduation");
    QTest::mouseClick(editor->NextPhoto, Qt::LeftButton);
    // Graduation is the third event, so its id is 3, written when the editor leaves the photo.
    EXPECT_EQ(stored("EventID", "HD00001").toInt(), 3);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(EventPlaceListsTest, DuplicatesAndLongNamesAreRefused) {
    test::MessageRecorder messages;
    // Duplicates are found regardless of case.
    answers = {QString("birthday")};
    QTest::mouseClick(editor->Command10, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Event Is Already In List!");
    EXPECT_EQ(messages.messages[0].title, "Add Event");

    // Too long, then cancelled; then too long and corrected to exactly 20.
    answers = {QString(21, 'x'), std::nullopt};
    QTest::mouseClick(editor->Command9, Qt::LeftButton);
    EXPECT_EQ(messages.messages.back().text, "Please Enter No More Then 20 Character");
    EXPECT_EQ(messages.messages.back().title, "Add Place");
    // The 21-character answer is refused and prompted again; the second answer, exactly 20, is
    // accepted.
    answers = {QString(21, 'y'), QString(20, 'y')};
    QTest::mouseClick(editor->Command9, Qt::LeftButton);
    EXPECT_EQ(tresko.context->data.AlbumDB.scalar("SELECT group_concat(PlaceName) FROM Places").toString(),
              "Home," + QString(20, 'y'));
    // Blanks only at the first prompt count as nothing.
    answers = {QString("   ")};
    QTest::mouseClick(editor->Command10, Qt::LeftButton);
    EXPECT_EQ(events().size(), 2);
}

TEST_F(EventPlaceListsTest, DeletingAnEventTakesItOutOfEveryPhotoAndKeepsThePhotosOwnValue) {
    // Moves to HD00001, whose event is Wedding, and shows it.
    tresko.context->data.rsPhotoAlbum.moveFirst();
    editor->ShowEditorRecord();
    ASSERT_EQ(editor->EventsDrp->currentText(), "Wedding");
    test::MessageRecorder messages(MessageAnswer::Ok);
    // The user chooses Birthday in the photo's own combo to delete it.
    editor->EventsDrp->setCurrentIndex(editor->EventsDrp->findText("Birthday"));
    // Command16 deletes the event chosen in EventsDrp, here Birthday, not the Wedding stored for
    // HD00001.
    QTest::mouseClick(editor->Command16, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].text, "Are you sure you want to delete this Event?\nIt will be removed from all photos.");
    EXPECT_EQ(messages.messages[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(messages.messages[1].text, "The event was successfully deleted");
    EXPECT_EQ(events(), (QStringList{"Wedding"}));
    // HD00002's Birthday becomes NULL.
    EXPECT_FALSE(stored("EventID", "HD00002").isValid());
    EXPECT_EQ(stored("EventID", "HD00001").toInt(), 1);  // its own value, not the deleted one
    EXPECT_EQ(editor->EventsDrp->currentText(), "Wedding");
    EXPECT_EQ(editor->NumRec->text(), "1 of 3");
    QTest::mouseClick(editor->NextPhoto, Qt::LeftButton);
    EXPECT_EQ(stored("EventID", "HD00001").toInt(), 1);

    // Deleting the photo's own event leaves it without one.
    test::MessageRecorder more(MessageAnswer::Ok);
    // On the first photo the combo shows Wedding, the only event left; deleting it empties the
    // list and every photo's EventID.
    QTest::mouseClick(editor->Command6, Qt::LeftButton);
    QTest::mouseClick(editor->Command16, Qt::LeftButton);
    EXPECT_EQ(events(), QStringList{});
    EXPECT_EQ(editor->EventsDrp->currentIndex(), -1);
    EXPECT_EQ(tresko.context->data.AlbumDB.scalar("SELECT count(*) FROM PhotoAlbum WHERE EventID IS NOT NULL").toInt(), 0);
}

TEST_F(EventPlaceListsTest, DeleteAsksForAChoiceAndCancelChangesNothing) {
    // With no place chosen, the button only tells the user to choose one.
    editor->PlacesDrp->setCurrentIndex(-1);
    test::MessageRecorder messages(MessageAnswer::Cancel);
    QTest::mouseClick(editor->Command17, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Please Select A Place From The list");
    EXPECT_EQ(messages.messages[0].title, "Delete Selected Place");
    // With Home chosen, the confirmation is answered Cancel: the place and its three photos stay.
    editor->PlacesDrp->setCurrentIndex(0);
    QTest::mouseClick(editor->Command17, Qt::LeftButton);
    EXPECT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(tresko.context->data.AlbumDB.scalar("SELECT count(*) FROM Places").toInt(), 1);
    EXPECT_EQ(tresko.context->data.AlbumDB.scalar("SELECT count(*) FROM PhotoAlbum WHERE PlaceID = 1").toInt(), 3);
}

}  // namespace
