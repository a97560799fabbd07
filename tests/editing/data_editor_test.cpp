/*
 * Exercises the data editor through its buttons, lists and image, checking what each action shows
 * and what it writes to the album database. The DataEditorTest fixture seeds five photos, events,
 * a place and three people, and writes real JPEG files. It then requeries the shared recordsets
 * and opens the editor. Tests read stored values back with direct SQL rather than through the
 * editor's recordset. A MessageRecorder captures message boxes and supplies their answers, and
 * setInputAnswerer answers input prompts, so only the test that checks a default button meets a
 * real modal window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "editing/batch_editor.h"
#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "platform/bound/bound_combo.h"
#include "platform/bound/bound_text.h"
#include "platform/bound/data_list.h"
#include "platform/twips.h"
#include "shell/position_marker.h"
#include "shell/start_page.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/pictures.h"

using namespace tresko;

namespace {

// An album of five photos (HD00001 to HD00005) with pictures, three people and two
// events, opened in the data editor through Tools > Build Album.
class DataEditorTest : public ::testing::Test {
protected:
    // Every photo starts with year 2000, event 1, place 1 and Anna (id 1, stored as '001,') in
    // NamesInPhoto. Only HD00003 loses its year. Anna and Bob get relationID 0 and Cyril 1, which
    // the relation-filter test relies on.
    DataEditorTest() : tresko({}, {"HD00001", "HD00002", "HD00003", "HD00004", "HD00005"}) {
        db::Connection& album = tresko.context->data.AlbumDB;
        album.execute("UPDATE PhotoAlbum SET Year = 2000, EventID = 1, PlaceID = 1, NamesInPhoto = '001,'");
        album.execute("UPDATE PhotoAlbum SET Year = NULL WHERE PictureID = 'HD00003'");
        album.execute("INSERT INTO Events (EventName) VALUES ('Wedding'), ('Birthday')");
        album.execute("INSERT INTO Places (PlaceName) VALUES ('Home')");
        album.execute("INSERT INTO Appearances (AppearancesNames, relationID) VALUES ('Anna', 0), ('Bob', 0), ('Cyril', 1)");
        // Stems are five-digit, zero-padded numbers: n = 2 gives 00002. Photo 2 is portrait (300
        // by 400) and the rest are landscape (400 by 300); the layout checks depend on both
        // shapes.
        for (int n = 1; n <= 5; ++n) {
            const QString stem = QString("%1").arg(n, 5, 10, QChar('0'));
            test::writeJpeg(tresko.folder.path("Photos/" + stem + ".jpg"), n == 2 ? 300 : 400, n == 2 ? 400 : 300);
            test::writeJpeg(tresko.folder.path("Thumbnails/" + stem + ".jpg"), 73, 55);
        }
        // The updates above went straight to the connection; requerying makes the shared
        // recordsets the editor binds to see them.
        tresko.requeryShared();
    }

    // Throws rather than asserting because gtest's ASSERT macros only work in functions returning
    // void; the pointer is kept for the helpers below.
    DBeditor& openEditor() {
        tresko.window->mnuBuildAlbum->trigger();
        editor = loadedDataEditor(tresko.context->windows);
        if (!editor) throw std::runtime_error("no data editor");
        return *editor;
    }

    // Reads the column straight from the database, so it shows what has been written, not what the
    // editor holds; an invalid QVariant stands for NULL or for a row that no longer exists.
    QVariant stored(const QString& field, const QString& pictureId) {
        return tresko.context->data.AlbumDB.scalar(QString("SELECT %1 FROM PhotoAlbum WHERE PictureID = ?").arg(field),
                                                   {pictureId});
    }

    // The photo the editor shows is the current row of the shared PhotoAlbum recordset.
    QString shownId() { return tresko.context->data.rsPhotoAlbum.value("PictureID").toString(); }

    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Setting the current item does not emit Qt's click signals, so the item's centre is also
    // clicked; the name must match exactly one entry.
    void choosePerson(const QString& name) {
        const auto found = editor->DataList1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        editor->DataList1->setCurrentItem(found.front());
        QTest::mouseClick(editor->DataList1->viewport(), Qt::LeftButton, {},
                          editor->DataList1->visualItemRect(found.front()).center());
    }

    // Makes the row current and clicks it, so selection and click handling both happen as they
    // would for a user.
    void selectInPhoto(int row) {
        editor->List2->setCurrentRow(row);
        QTest::mouseClick(editor->List2->viewport(), Qt::LeftButton, {},
                          editor->List2->visualItemRect(editor->List2->item(row)).center());
    }

    test::MainWindowFixture tresko;
    DBeditor* editor = nullptr;
};

TEST_F(DataEditorTest, BuildAlbumStartsAtTheFirstPhotoWithoutAYear) {
    DBeditor& e = openEditor();
    EXPECT_EQ(e.windowTitle(), "Building Master Album");
    // HD00003 is the only photo with a NULL year, which is why the editor opens on the third of
    // five.
    EXPECT_EQ(shownId(), "HD00003");
    EXPECT_EQ(e.NumRec->text(), "3 of 5");
    EXPECT_EQ(e.Label4->text(), "Image: " + QDir::toNativeSeparators(tresko.folder.path("Photos/00003.jpg")));
    EXPECT_EQ(tresko.context->state.gPicPath, tresko.folder.path("Photos/00003.jpg"));
    // A landscape picture fills the box's width and is centred in its height.
    const QRectF photo = twipsGeometry(e.Image1);
    EXPECT_NEAR(photo.width(), 5760, 1);
    EXPECT_NEAR(photo.height(), 4320, 1);
    // The 720 is half the height left over: (5760 − 4320) / 2, the box being 5760 high as the
    // portrait check in the navigation test shows.
    EXPECT_NEAR(photo.top(), 400 + 720, 1);
    EXPECT_EQ(tresko.context->state.gViewFrom, "DBeditor");
}

TEST_F(DataEditorTest, NavigationStopsAtTheEndsWithItsMessages) {
    DBeditor& e = openEditor();
    test::MessageRecorder messages;
    // Command6 moves to the first photo; Command8, below, moves to the last.
    click(e.Command6);
    EXPECT_EQ(e.NumRec->text(), "1 of 5");
    // At either end the move is refused with one message and the position stays.
    click(e.PrevPhoto);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "No More Records!");
    EXPECT_EQ(messages.messages[0].title, "Previous Photo");
    EXPECT_EQ(e.NumRec->text(), "1 of 5");
    click(e.NextPhoto);
    EXPECT_EQ(e.NumRec->text(), "2 of 5");
    // A portrait picture fills the box's height.
    EXPECT_NEAR(twipsGeometry(e.Image1).height(), 5760, 1);
    click(e.Command8);
    EXPECT_EQ(e.NumRec->text(), "5 of 5");
    click(e.NextPhoto);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].title, "Next Photo");
    EXPECT_EQ(shownId(), "HD00005");
}

TEST_F(DataEditorTest, BoundFieldsAreWrittenWhenTheRowIsLeftAndOnlyWhenChanged) {
    DBeditor& e = openEditor();
    click(e.Command6);
    e.Description->setFocus();
    QTest::keyClicks(e.Description, "Grandma's garden");
    e.EventsDrp->setCurrentIndex(e.EventsDrp->findText("Birthday"));
    // Typing alone writes nothing; the value reaches the table only when the editor moves to
    // another photo.
    EXPECT_FALSE(stored("Description", "HD00001").isValid());
    click(e.NextPhoto);
    EXPECT_EQ(stored("Description", "HD00001").toString(), "Grandma's garden");
    // Birthday is the second event inserted, so its id is 2.
    EXPECT_EQ(stored("EventID", "HD00001").toInt(), 2);

    // Nothing changed on this row: a value written meanwhile by someone else stays.
    tresko.context->data.AlbumDB.execute("UPDATE PhotoAlbum SET Description = 'kept' WHERE PictureID = 'HD00002'");
    click(e.NextPhoto);
    EXPECT_EQ(stored("Description", "HD00002").toString(), "kept");
}

TEST_F(DataEditorTest, TheYearBoxTakesOneToFourDigitsAndNeverClearsTheYear) {
    DBeditor& e = openEditor();
    click(e.Command6);  // HD00001, year 2000
    struct Case {
        const char* typed;
        QVariant stored;
    };
    // Each case clears the box, types, leaves it, then goes to the next photo and back so the year
    // is written and reloaded. Expected: letters and blanks keep the previous year, an empty box
    // never writes NULL, four digits are taken, and of 123456 only 1234 remains.
    for (const Case& c : {Case{"19x8", 2000}, Case{"", 2000}, Case{"1987", 1987}, Case{"123456", 1234}, Case{"  ", 1234}}) {
        e.Year->setFocus();
        e.Year->selectAll();
        QTest::keyClick(e.Year, Qt::Key_Delete);
        QTest::keyClicks(e.Year, c.typed);
        e.Description->setFocus();  // the Year box loses the focus
        // Lets the focus change be delivered before the navigation click.
        QApplication::processEvents();
        click(e.NextPhoto);
        EXPECT_EQ(stored("Year", "HD00001"), c.stored) << c.typed;
        click(e.PrevPhoto);
        EXPECT_EQ(e.Year->text(), c.stored.toString()) << c.typed;
    }
}

TEST_F(DataEditorTest, FindNextEmptyCountsOnlyNullFields) {
    db::Connection& album = tresko.context->data.AlbumDB;
    // HD00003 gets a year and an empty, not NULL, description; HD00004 loses its event, so the
    // search from HD00001 is expected to stop there.
    album.execute("UPDATE PhotoAlbum SET Year = 2001, Description = '' WHERE PictureID = 'HD00003'");
    album.execute("UPDATE PhotoAlbum SET EventID = NULL WHERE PictureID = 'HD00004'");
    DBeditor& e = openEditor();  // reads the photos as changed above
    test::MessageRecorder messages;
    click(e.Command6);
    click(e.Command18);
    EXPECT_EQ(shownId(), "HD00004");  // HD00003's empty description does not count
    EXPECT_TRUE(messages.messages.empty());
    // The search runs onward from the current photo; nothing after HD00004 qualifies, so it
    // reports that and stays put.
    click(e.Command18);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "No photos found, try from first record");
    EXPECT_EQ(messages.messages[0].title, "Find Next Empty Field");
    EXPECT_EQ(shownId(), "HD00004");
}

TEST_F(DataEditorTest, GoToTakesARecordNumberAndRoundsHalvesToEven) {
    DBeditor& e = openEditor();
    test::MessageRecorder messages;
    QString answer;
    // Checks the prompt's wording and returns the typed answer, or no answer at all for the cancel
    // case.
    setInputAnswerer([&](const QString& prompt, const QString& title) -> std::optional<QString> {
        EXPECT_EQ(prompt, "Enter Record Number:");
        EXPECT_EQ(title, "Go To Record");
        if (answer == "<cancel>") return std::nullopt;
        return answer;
    });
    struct Case {
        QString typed;
        int position;  // 0: refused
    };
    const std::vector<Case> cases = {{"4", 4}, {"5", 5}, {"2.5", 3}, {"4.5", 5}, {"3.5", 3}, {"1", 1},
                                     {"", 0}, {"<cancel>", 0}, {"abc", 0}, {"0", 0}, {"-2", 0}, {"6", 0}};
    // Every case starts from the first photo, so a refused entry shows as the position staying at
    // 1 of 5 with exactly one message.
    for (const Case& c : cases) {
        click(e.Command6);
        messages.messages.clear();
        answer = c.typed;
        click(e.Command7);
        if (c.position > 0) {
            EXPECT_EQ(e.NumRec->text(), QString("%1 of 5").arg(c.position)) << c.typed.toStdString();
            EXPECT_TRUE(messages.messages.empty()) << c.typed.toStdString();
        } else {
            ASSERT_EQ(messages.messages.size(), 1u) << c.typed.toStdString();
            EXPECT_EQ(messages.messages[0].text, "Please Enter A Valid Record.");
            EXPECT_EQ(e.NumRec->text(), "1 of 5");
        }
    }
    // Removes the answerer so it does not carry over into later tests.
    setInputAnswerer({});
}

TEST_F(DataEditorTest, DeleteRemovesTheRowItsMembershipsAndFilesButKeepsASharedSound) {
    db::Connection& album = tresko.context->data.AlbumDB;
    // CD00004 sorts before the HD ids, so the album has six rows and HD00003 is fourth; its stem
    // 00004 matches HD00004's, so both name the same sound file.
    album.execute("INSERT INTO PhotoAlbum (PictureID, Year) VALUES ('CD00004', 1999)");
    album.execute("INSERT INTO SubAlbums (AlbumName) VALUES ('A'), ('B')");
    // HD00003 belongs to both sub-albums and HD00002 to A; only HD00003's two memberships should
    // go. Index is quoted because it is an SQL keyword.
    album.execute("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (1, 'HD00003', 0), (2, 'HD00003', 0), "
                  "(1, 'HD00002', 1)");
    for (const char* sound : {"Audio/00003.wav", "Audio/00003.mid", "Audio/00004.wav"}) {
        QFile file(tresko.folder.path(sound));
        file.open(QIODevice::WriteOnly);
        file.write("RIFF");
    }
    tresko.requeryShared();
    DBeditor& e = openEditor();
    // Every question is answered Yes.
    test::MessageRecorder messages(MessageAnswer::Yes);

    // HD00003 sits in the middle: the photo that followed it takes its place.
    ASSERT_EQ(shownId(), "HD00003");
    click(e.Command5);
    EXPECT_EQ(messages.messages[0].title, "Delete Record");
    EXPECT_EQ(messages.messages[0].text, "Are you sure you want to delete this record?\nThe file will be deleted as well!");
    EXPECT_EQ(messages.messages.back().text, "Record Deleted!");
    EXPECT_FALSE(stored("PictureID", "HD00003").isValid());
    EXPECT_EQ(album.scalar("SELECT group_concat(PhotoID) FROM SubAlbumPhotos").toString(), "HD00002");
    for (const char* gone : {"Photos/00003.jpg", "Thumbnails/00003.jpg", "Audio/00003.wav", "Audio/00003.mid"})
        EXPECT_FALSE(QFileInfo::exists(tresko.folder.path(gone))) << gone;
    // Five rows remain and HD00004 has moved up into fourth place.
    EXPECT_EQ(e.NumRec->text(), "4 of 5");  // CD00004 sorts first
    EXPECT_EQ(shownId(), "HD00004");

    // HD00004 shares its sound with CD00004: the sound stays while CD00004 needs it.
    click(e.Command5);
    EXPECT_FALSE(QFileInfo::exists(tresko.folder.path("Photos/00004.jpg")));
    EXPECT_TRUE(QFileInfo::exists(tresko.folder.path("Audio/00004.wav")));

    // The last row: the new last row is shown.
    click(e.Command8);
    click(e.Command5);
    EXPECT_EQ(e.NumRec->text(), "3 of 3");

    // No answers no.
    test::MessageRecorder no(MessageAnswer::No);
    click(e.Command6);
    click(e.NextPhoto);
    ASSERT_EQ(shownId(), "HD00001");
    click(e.Command5);  // refused before any question
    ASSERT_EQ(no.messages.size(), 1u);
    EXPECT_EQ(no.messages[0].text, "Can't Delete First Record");
    EXPECT_EQ(no.messages[0].icon, MessageIcon::Warning);
    // HD00002 is asked about and the No keeps it: two messages in all and still three rows.
    click(e.NextPhoto);
    click(e.Command5);
    EXPECT_EQ(no.messages.size(), 2u);
    EXPECT_EQ(album.scalar("SELECT count(*) FROM PhotoAlbum").toInt(), 3);
}

TEST_F(DataEditorTest, AWindowThatCannotBeReadAgainAfterADeleteIsToldButTheDeleteStands) {
    db::Connection& album = tresko.context->data.AlbumDB;
    // The sub-albums' photos come through a table that goes while they are open.
    album.execute("CREATE TABLE Shown AS SELECT PictureID FROM PhotoAlbum");
    // The shared sub-album recordset is opened on a query reading the Shown table. Dropping the
    // table means requerying it after the delete fails with SQLite's no such table error.
    db::Recordset& viewed = tresko.context->data.rsSubAlbumPhotos;
    viewed.open("SELECT SubAlbumPhotos.* FROM SubAlbumPhotos JOIN Shown ON Shown.PictureID = SubAlbumPhotos.PhotoID");
    album.execute("DROP TABLE Shown");
    DBeditor& e = openEditor();
    test::MessageRecorder messages(MessageAnswer::Yes);
    ASSERT_EQ(shownId(), "HD00003");
    click(e.Command5);
    // The question, then the warning that other windows are out of date, then the usual
    // confirmation.
    ASSERT_EQ(messages.messages.size(), 3u);
    EXPECT_EQ(messages.messages[1].title, "Delete Record");
    EXPECT_EQ(messages.messages[1].icon, MessageIcon::Warning);
    EXPECT_TRUE(messages.messages[1].text.startsWith(
        "The photo was deleted, but other windows could not be brought up to date:\n"));
    EXPECT_TRUE(messages.messages[1].text.contains("no such table: Shown")) << messages.messages[1].text.toStdString();
    EXPECT_EQ(messages.messages[2].text, "Record Deleted!");
    EXPECT_FALSE(stored("PictureID", "HD00003").isValid());
    EXPECT_FALSE(QFileInfo::exists(tresko.folder.path("Photos/00003.jpg")));
    // The delete still stands: four rows are left and HD00004 is now third.
    EXPECT_EQ(e.NumRec->text(), "3 of 4");
    viewed.close();
}

TEST_F(DataEditorTest, AddingAndRemovingPeopleRewritesNamesInPhoto) {
    DBeditor& e = openEditor();
    click(e.Command6);  // HD00001 shows Anna
    ASSERT_EQ(e.List2->count(), 1);
    EXPECT_EQ(e.List2->item(0)->text(), "Anna");
    // Command2 adds the person chosen in DataList1 and is disabled until someone is chosen.
    EXPECT_FALSE(e.Command2->isEnabled());

    choosePerson("Bob");
    EXPECT_TRUE(e.Command2->isEnabled());
    click(e.Command2);
    click(e.Command2);  // Bob again: nothing happens
    ASSERT_EQ(e.List2->count(), 2);
    QTest::mouseDClick(e.DataList1->viewport(), Qt::LeftButton, {},
                       e.DataList1->visualItemRect(e.DataList1->item(0)).center());  // Anna: already listed
    EXPECT_EQ(e.List2->count(), 2);
    click(e.NextPhoto);
    // Bob's id is 2; ids are written as three digits, each followed by a comma, in the order they
    // were added.
    EXPECT_EQ(stored("NamesInPhoto", "HD00001").toString(), "001,002,");

    click(e.PrevPhoto);
    selectInPhoto(0);
    click(e.Command3);  // Anna out: saved at once
    EXPECT_EQ(stored("NamesInPhoto", "HD00001").toString(), "002,");
    selectInPhoto(0);
    // A double click on a name in the photo's list removes it as well; with no one left,
    // NamesInPhoto becomes NULL, not an empty string.
    QTest::mouseDClick(e.List2->viewport(), Qt::LeftButton, {}, e.List2->visualItemRect(e.List2->item(0)).center());
    EXPECT_FALSE(stored("NamesInPhoto", "HD00001").isValid());
    EXPECT_EQ(e.List2->count(), 0);
}

TEST_F(DataEditorTest, MarkingAPositionWritesItReplacesItInPlaceAndShowsTheMarker) {
    // Each NamesCords entry holds the person's id, a dash, then X and Y as four-digit twips joined
    // by X and closed by a comma: Cyril is marked at 100, 100. Marked people are listed with a
    // leading asterisk.
    tresko.context->data.AlbumDB.execute(
        "UPDATE PhotoAlbum SET NamesInPhoto = '001,002,003,', NamesCords = '003-0100X0100,' WHERE PictureID = 'HD00001'");
    DBeditor& e = openEditor();  // reads the photos as changed above
    test::MessageRecorder messages;
    click(e.Command6);
    ASSERT_EQ(e.List2->count(), 3);
    EXPECT_EQ(e.List2->item(2)->text(), "*Cyril");

    // Pressing Mark Names with no name chosen is refused.
    e.List2->setCurrentRow(-1);
    QTest::mouseClick(e.markName, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Please Select Name!");
    // A refused press leaves the toggle unticked.
    EXPECT_FALSE(e.markName->isChecked());

    selectInPhoto(1);  // Bob
    QTest::mouseClick(e.markName, Qt::LeftButton);
    ASSERT_TRUE(e.markName->isChecked());
    // Pixels are expected as twips at 15 per pixel: (100, 2) is stored as 1500 and 0030, and the
    // new entry is appended after Cyril's.
    QTest::mouseClick(e.Image1, Qt::LeftButton, {}, QPoint(100, 2));
    EXPECT_EQ(stored("NamesCords", "HD00001").toString(), "003-0100X0100,002-1500X0030,");
    EXPECT_EQ(e.List2->item(1)->text(), "*Bob");
    EXPECT_EQ(e.List2->currentRow(), 1);
    const QRectF photo = twipsGeometry(e.Image1);
    EXPECT_TRUE(e.Shape1->isVisible());
    // The marker sits up and to the left of the stored point by the two constants.
    EXPECT_NEAR(twipsGeometry(e.Shape1).left(), photo.left() + 1500 - kMarkerLeftOfPoint, 1);
    EXPECT_NEAR(twipsGeometry(e.Shape1).top(), photo.top() + 30 - kMarkerAbovePoint, 1);

    QTest::mouseClick(e.Image1, Qt::LeftButton, {}, QPoint(20, 40));  // Bob again: in place
    // (20, 40) pixels gives 0300 and 0600; Bob's entry is rewritten where it stood rather than
    // added a second time.
    EXPECT_EQ(stored("NamesCords", "HD00001").toString(), "003-0100X0100,002-0300X0600,");

    // A click on a marked name shows its marker; on an unmarked one hides it.
    selectInPhoto(2);
    EXPECT_NEAR(twipsGeometry(e.Shape1).left(), photo.left() + 100 - kMarkerLeftOfPoint, 1);
    selectInPhoto(0);
    EXPECT_FALSE(e.Shape1->isVisible());

    // Removing a marked person takes both of his entries out.
    selectInPhoto(1);
    click(e.Command3);
    EXPECT_EQ(stored("NamesInPhoto", "HD00001").toString(), "001,003,");
    EXPECT_EQ(stored("NamesCords", "HD00001").toString(), "003-0100X0100,");
}

// In a large album the first photo, once the search for an empty field has walked past a
// few hundred photos, is the oldest the album keeps in memory: marking on it writes the
// photo and reads it straight back.
TEST_F(DataEditorTest, MarkingTheFirstPhotoAfterASearchThroughAFewHundredPhotos) {
    db::Connection& album = tresko.context->data.AlbumDB;
    // photoIds(257) overlaps the fixture's five ids, which are dropped before inserting, so the
    // album ends with 257 rows.
    QStringList more = test::photoIds(257);
    more.erase(more.begin(), more.begin() + 5);
    for (const QString& id : more) album.execute("INSERT INTO PhotoAlbum (PictureID) VALUES (?)", {id});
    album.execute("UPDATE PhotoAlbum SET Year = 2000, EventID = 1, PlaceID = 1, NamesInPhoto = '001,'");
    // HD00256 is the only photo missing a field, so the search walks almost the whole album.
    album.execute("UPDATE PhotoAlbum SET PlaceID = NULL WHERE PictureID = 'HD00256'");
    DBeditor& e = openEditor();  // reads the photos as changed above
    test::MessageRecorder messages;
    ASSERT_EQ(e.NumRec->text(), "1 of 257");
    click(e.Command18);
    ASSERT_EQ(shownId(), "HD00256");
    click(e.Command6);
    ASSERT_EQ(shownId(), "HD00001");
    ASSERT_EQ(e.List2->count(), 1);

    selectInPhoto(0);  // Anna
    QTest::mouseClick(e.markName, Qt::LeftButton);
    ASSERT_TRUE(e.markName->isChecked());
    QTest::mouseClick(e.Image1, Qt::LeftButton, {}, QPoint(100, 2));
    // Anna's first mark, with no other entry: 100 by 2 pixels gives 1500 and 0030.
    EXPECT_EQ(stored("NamesCords", "HD00001").toString(), "001-1500X0030,");
    ASSERT_EQ(e.List2->count(), 1);
    EXPECT_EQ(e.List2->item(0)->text(), "*Anna");
    EXPECT_EQ(shownId(), "HD00001");
    // The write and re-read of the first photo raise no message.
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(DataEditorTest, MarkingNeedsANameTheUserSelectedNotOnlyTheListsCurrentRow) {
    tresko.context->data.AlbumDB.execute("UPDATE PhotoAlbum SET NamesInPhoto = '001,002,003,' WHERE PictureID = 'HD00001'");
    DBeditor& e = openEditor();  // reads the photos as changed above
    click(e.Command6);
    ASSERT_EQ(e.List2->count(), 3);
    // Ways to leave Bob the current row without his being selected.
    const std::vector<std::pair<const char*, std::function<void()>>> unselected = {
        {"Ctrl+click", [&] {
             QTest::mouseClick(e.List2->viewport(), Qt::LeftButton, Qt::ControlModifier,
                               e.List2->visualItemRect(e.List2->item(1)).center());
         }},
        {"tabbed into", [&] {
             e.List2->clearSelection();
             e.List2->selectionModel()->setCurrentIndex(e.List2->model()->index(1, 0), QItemSelectionModel::NoUpdate);
         }},
    };
    // Each way is tried twice: before Mark Names is ticked, which must refuse, and between ticking
    // it and clicking the photo, which must refuse the mark and write nothing.
    for (const auto& [how, leaveUnselected] : unselected) {
        test::MessageRecorder messages;
        selectInPhoto(1);
        leaveUnselected();
        ASSERT_EQ(e.List2->currentRow(), 1) << how;
        // Bob is the current row but nothing is selected, and the editor must treat this as no
        // choice.
        ASSERT_TRUE(e.List2->selectedItems().isEmpty()) << how;
        QTest::mouseClick(e.markName, Qt::LeftButton);
        EXPECT_FALSE(e.markName->isChecked()) << how;
        ASSERT_EQ(messages.messages.size(), 1u) << how;
        EXPECT_EQ(messages.messages[0].text, "Please Select Name!") << how;

        // Ticked while Bob was selected; the click on the photo comes after he no longer is.
        selectInPhoto(1);
        QTest::mouseClick(e.markName, Qt::LeftButton);
        ASSERT_TRUE(e.markName->isChecked()) << how;
        leaveUnselected();
        QTest::mouseClick(e.Image1, Qt::LeftButton, {}, QPoint(100, 2));
        EXPECT_FALSE(stored("NamesCords", "HD00001").isValid()) << how;
        EXPECT_EQ(messages.messages.back().text, "Please Select Name!") << how;
        QTest::mouseClick(e.markName, Qt::LeftButton);  // unticks it
    }
}

TEST_F(DataEditorTest, EnterAtAPhotoDeletionsQuestionAnswersNo) {
    DBeditor& e = openEditor();
    ASSERT_EQ(shownId(), "HD00003");
    ProgramState& state = tresko.context->state;
    state.rsSearch.open("SELECT * FROM PhotoAlbum ORDER BY PictureID");
    state.resetSelection();
    // HD00003 is the third row of the sorted search and becomes the single photo selected for the
    // batch editor.
    state.gSelected << state.rsSearch.valueAt(2, "PictureID").toString();
    state.gSelCount = 1;
    BatchEdit batch(*tresko.context, QString());
    batch.show();
    for (QPushButton* deleteButton : {e.Command5, batch.Command5}) {
        const std::string window = deleteButton == e.Command5 ? "editor" : "batch editor";
        bool asked = false;
        // A zero-delay timer fires inside the message box's own event loop once the box opens, so
        // the box can be inspected and answered from there.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box) << window;
            asked = true;
            // Return must trigger the default button, which has to be No.
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No)) << window;
            // Whatever follows is answered without a window.
            setMessageAnswerer([](const Message&) { return MessageAnswer::Ok; });
            QTest::keyClick(box, Qt::Key_Return);
            // If Return did not close the box, it is closed with No so the test cannot hang.
            if (box->isVisible()) box->done(QMessageBox::No);
        });
        click(deleteButton);
        // click returns only once the box has closed; the global answerer is reset before the next
        // window is tried.
        setMessageAnswerer({});
        EXPECT_TRUE(asked) << window;
        // Neither window deleted a row.
        EXPECT_EQ(tresko.context->data.AlbumDB.scalar("SELECT count(*) FROM PhotoAlbum").toInt(), 5) << window;
    }
}

TEST_F(DataEditorTest, TheRelationFilterNarrowsThePeopleAndStaysFromPhotoToPhoto) {
    DBeditor& e = openEditor();
    QStringList items;
    for (int i = 0; i < e.Combo1->count(); ++i) items << e.Combo1->itemText(i);
    // The fixed entries come first, then Anna and Bob, the two people whose relationID is 0.
    EXPECT_EQ(items, (QStringList{"Show All", "Family Members", "-------------------", "Anna", "Bob"}));
    EXPECT_EQ(e.Combo1->currentText(), "Family Members");
    EXPECT_EQ(e.DataList1->count(), 2);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the test
    // emits it. Choosing Anna lists Cyril, whose relationID 1 is Anna's id.
    e.Combo1->setCurrentIndex(3);  // Anna's relatives
    emit e.Combo1->activated(3);
    ASSERT_EQ(e.DataList1->count(), 1);
    EXPECT_EQ(e.DataList1->item(0)->text(), "Cyril");
    // The chosen filter carries over to the next photo.
    click(e.NextPhoto);
    EXPECT_EQ(e.Combo1->currentText(), "Anna");
    EXPECT_EQ(e.DataList1->count(), 1);
    e.Combo1->setCurrentIndex(2);  // the separator means the family
    emit e.Combo1->activated(2);
    EXPECT_EQ(e.Combo1->currentText(), "Family Members");
    e.Combo1->setCurrentIndex(0);
    emit e.Combo1->activated(0);
    EXPECT_EQ(e.DataList1->count(), 3);
}

TEST_F(DataEditorTest, DoneWritesTheRowAndGivesThePeopleBackWhole) {
    DBeditor& e = openEditor();
    e.Description->setFocus();
    QTest::keyClicks(e.Description, "on the way out");
    click(e.Command4);
    EXPECT_EQ(stored("Description", "HD00003").toString(), "on the way out");
    EXPECT_EQ(loadedDataEditor(tresko.context->windows), nullptr);
    // All three people are back in the shared Appearances recordset, none filtered out.
    EXPECT_EQ(tresko.context->data.rsAppearances.recordCount(), 3);
}

TEST_F(DataEditorTest, QuittingWithTheEditorOpenSavesItsRowBeforeTheAlbumCloses) {
    DBeditor& e = openEditor();
    e.Description->setFocus();
    QTest::keyClicks(e.Description, "last words");
    tresko.window->mnuQuit->trigger();
    ASSERT_TRUE(tresko.window->shutDownDone());
    // A fresh connection to the album file shows what reached disk after shutdown.
    db::Connection album;
    album.open(tresko.folder.path("Data/Photo_Album.db"));
    EXPECT_EQ(album.scalar("SELECT Description FROM PhotoAlbum WHERE PictureID = 'HD00003'").toString(), "last words");
}

TEST_F(DataEditorTest, TheStartPagesBuildReusesAnOpenEditorAfterSavingItsRow) {
    DBeditor& e = openEditor();
    e.Description->setFocus();
    QTest::keyClicks(e.Description, "kept");
    // Image3 on the start page starts a build again: the open editor is reused, the typed
    // description is saved, and the editor moves to the first photo.
    QTest::mouseClick(tresko.window->startPage()->Image3, Qt::LeftButton);
    EXPECT_EQ(loadedDataEditor(tresko.context->windows), &e);
    EXPECT_EQ(stored("Description", "HD00003").toString(), "kept");
    EXPECT_EQ(e.NumRec->text(), "1 of 5");
    EXPECT_EQ(e.windowTitle(), "Building Master Album");
}

TEST(DataEditorOnAnEmptyAlbum, ShowsNoRecordAndOnlyWhatMakesSense) {
    test::MainWindowFixture tresko;
    tresko.window->mnuBuildAlbum->trigger();
    DBeditor* e = loadedDataEditor(tresko.context->windows);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->NumRec->text(), "0 of 0");
    // Every button that moves, searches, deletes or marks needs a record, so each is disabled;
    // only Command4, which closes the editor, stays enabled.
    for (QPushButton* b : {e->Command6, e->Command8, e->PrevPhoto, e->NextPhoto, e->Command7, e->Command18, e->Command5,
                           e->markName})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(e->Command4->isEnabled());
    QTest::mouseClick(e->Command4, Qt::LeftButton);
    EXPECT_EQ(loadedDataEditor(tresko.context->windows), nullptr);
}

TEST_F(DataEditorTest, ThePeopleListKeepsToItsFilterWhenABatchEditGivesEveryoneBack) {
    struct Case {
        const char* what;
        std::function<void(BatchEdit&)> end;
    };
    // Messages are answered No unless a case installs its own answerer.
    test::MessageRecorder answers(MessageAnswer::No);
    const Case cases[] = {
        {"cancelled", [&](BatchEdit& batch) { click(batch.Command1); }},
        {"an update",
         [&](BatchEdit& batch) {
             batch.Year->setText("1985");
             answers.messages.clear();
             // Yes to the update, No to editing the photos one by one.
             setMessageAnswerer([&answers](const Message& message) {
                 answers.messages.push_back(message);
                 return answers.messages.size() == 1 ? MessageAnswer::Yes : MessageAnswer::No;
             });
             click(batch.Command4);
         }},
    };
    DBeditor& e = openEditor();
    ASSERT_EQ(e.Combo1->currentText(), "Family Members");
    ASSERT_EQ(e.DataList1->count(), 2);
    AppContext& context = *tresko.context;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // HD00001 and HD00002, the first two rows of the sorted search, are selected for the batch
        // editor.
        context.state.rsSearch.open("SELECT * FROM PhotoAlbum ORDER BY PictureID");
        context.state.resetSelection();
        context.state.gSelected = {context.state.rsSearch.valueAt(0, "PictureID").toString(),
                                   context.state.rsSearch.valueAt(1, "PictureID").toString()};
        context.state.gSelCount = 2;
        {
            BatchEdit batch(context, "Wedding, ");
            batch.show();
            c.end(batch);
        }
        QCoreApplication::processEvents();
        // The editor's filter and its list still show the family, Anna and Bob, not all three
        // people.
        EXPECT_EQ(e.Combo1->currentText(), "Family Members");
        QStringList shown;
        for (int row = 0; row < e.DataList1->count(); ++row) shown << e.DataList1->item(row)->text();
        EXPECT_EQ(shown, (QStringList{"Anna", "Bob"}));
    }
}

}  // namespace
