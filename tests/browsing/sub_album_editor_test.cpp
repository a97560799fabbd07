/*
 * Exercises AddSubAlbum, the dialog that creates, renames and deletes sub-albums and arranges
 * their photos in a SubAlbumGrid. The album's Holiday sub-album holds its first photos, photo k at
 * Index k - 1. openAlbum builds a fresh fixture for each case, and open builds the dialog straight
 * from the main window's context and its Edit menu and Remove action. Each dialog takes a tag such
 * as DBeditor, Search or Viewer, which decides what it offers. choose clicks a list entry, drag
 * moves a photo from one cell to another, and stored reads an album's rows back in Index order. An
 * order changed in the grid stays in the dialog until it closes or a photo is added, so the tests
 * compare the grid's tags with the stored rows on both sides of a close.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "browsing/viewer_openers.h"
#include "browsing/sub_album_editor_openers.h"
#include "album/photo_from_picture.h"
#include "browsing/search_openers.h"
#include "browsing/search_window.h"
#include "browsing/sub_album_editor.h"
#include "browsing/sub_album_grid.h"
#include "browsing/viewer_window.h"
#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "platform/bound/bound_text.h"
#include "platform/bound/data_list.h"
#include "platform/db/statement.h"
#include "shell/album_list.h"
#include "shell/modal_help_frame.h"
#include "shell/start_page.h"
#include "support/main_window_fixture.h"
#include "support/hover.h"
#include "support/message_recorder.h"
#include "support/pictures.h"

using namespace tresko;

namespace {

// An album of photos HD00001 on, photo k of the year 1900 + k; the sub-albums "Holiday"
// (AlbumID 1) and "Wedding" (AlbumID 2). Holiday holds the first photos, in order.
class SubAlbumEditorTest : public ::testing::Test {
protected:
    void openAlbum(int photos, int inHoliday) {
        tresko = std::make_unique<test::MainWindowFixture>(
            std::vector<test::SubAlbum>{{"Holiday", QVariant()}, {"Wedding", QVariant()}}, test::photoIds(photos));
        db::Connection& album = tresko->context->data.AlbumDB;
        album.execute("UPDATE PhotoAlbum SET Year = 1900 + CAST(substr(PictureID, 3) AS INTEGER)");
        album.execute("INSERT INTO Events (EventName) VALUES ('Birthday')");
        album.execute("INSERT INTO Places (PlaceName) VALUES ('Home')");
        album.execute("UPDATE PhotoAlbum SET EventID = 1, PlaceID = 1 WHERE PictureID = 'HD00001'");
        // Every photo numbered up to inHoliday goes into AlbumID 1 at Index k - 1, so HD00001 sits
        // at 0. Index is quoted because INDEX is an SQL keyword.
        album.execute("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") "
                      "SELECT 1, PictureID, CAST(substr(PictureID, 3) AS INTEGER) - 1 FROM PhotoAlbum "
                      "WHERE CAST(substr(PictureID, 3) AS INTEGER) <= ?",
                      {inHoliday});
        tresko->requeryShared();
    }

    std::unique_ptr<AddSubAlbum> open(const QString& tag) {
        // The caller owns the dialog and it ends with that scope. It is handed the main window's
        // Edit menu and Remove action, which it uses for its right-click menu.
        auto editor = std::make_unique<AddSubAlbum>(*tresko->context, tresko->window->mnuEdit, tresko->window->mnuRemove);
        editor->setTag(tag);
        editor->show();
        // Waits until the window is on screen, so clicks at item rectangles land where they are
        // aimed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        return editor;
    }

    static void choose(AddSubAlbum& editor, const QString& name) {
        const QList<QListWidgetItem*> found = editor.SubAlbumList->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        QListWidget* list = editor.SubAlbumList;
        // Clicks the item's centre in the viewport as a user would, so the dialog's own click
        // handling runs.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
    }

    static void drag(AddSubAlbum& editor, int from, int to) {
        SubAlbumGrid* grid = editor.Picture1;
        // A press, a short move off the start cell's centre, then the move and release on the
        // target cell.
        QTest::mousePress(grid->Picture2, Qt::LeftButton, {}, grid->cellCentre(from));
        QTest::mouseMove(grid->Picture2, grid->cellCentre(from) + QPoint(10, 0));
        QTest::mouseMove(grid->Picture2, grid->cellCentre(to));
        QTest::mouseRelease(grid->Picture2, Qt::LeftButton, {}, grid->cellCentre(to));
    }

    // The album's photos in stored order, and their Index values.
    QStringList stored(int albumId, QList<int>* indexes = nullptr) {
        db::Statement rows(tresko->context->data.AlbumDB,
                           "SELECT PhotoID, \"Index\" FROM SubAlbumPhotos WHERE AlbumID = ? ORDER BY \"Index\", rowid");
        rows.bind(1, albumId);
        QStringList photos;
        while (rows.step()) {
            photos << rows.column(0).toString();
            // Indexes are gathered only when the caller passes a list.
            if (indexes) *indexes << rows.column(1).toInt();
        }
        return photos;
    }

    QVariant scalar(const QString& sql, const QVariantList& params = {}) {
        return tresko->context->data.AlbumDB.scalar(sql, params);
    }

    static QStringList ids(std::initializer_list<int> numbers) {
        QStringList list;
        // HD followed by the number padded to five digits: 8 gives HD00008.
        for (int n : numbers) list << QString("HD%1").arg(n, 5, 10, QChar('0'));
        return list;
    }

    void answerInputs(QStringList answers) {
        // The lambda is mutable, so takeFirst uses up its own copy of the answers. Each prompt
        // counts in asked, and an empty queue or a null string answers as a cancel.
        setInputAnswerer([this, answers](const QString&, const QString&) mutable -> std::optional<QString> {
            asked += 1;
            if (answers.isEmpty()) return std::nullopt;
            const QString answer = answers.takeFirst();
            if (answer.isNull()) return std::nullopt;
            return answer;
        });
    }

    // Clears the answerer so no queued answers reach the next test.
    void TearDown() override { setInputAnswerer({}); }

    std::unique_ptr<test::MainWindowFixture> tresko;
    int asked = 0;
};

TEST_F(SubAlbumEditorTest, CreatingAnAlbumAddsItsRowMenuItemAndListEntry) {
    openAlbum(3, 0);
    // Fills the start page's grid, so its row count can be checked after the album is added.
    tresko->window->startPage()->buildAlbumList();
    auto editor = open("DBeditor");
    // With no album chosen, the properties frame stays hidden.
    EXPECT_FALSE(editor->frmProperties->isVisible());
    EXPECT_TRUE(editor->Label2->isVisible());
    EXPECT_EQ(editor->Help->title(), "Help");
    EXPECT_EQ(editor->lblWait->text(), "Add photo from       Build Album");

    test::MessageRecorder messages;
    answerInputs({"  Holiday  "});  // a second album may bear the same name
    QTest::mouseClick(editor->Command1, Qt::LeftButton);
    const int albumId = scalar("SELECT MAX(AlbumID) FROM SubAlbums").toInt();
    // Holiday and Wedding hold AlbumIDs 1 and 2, so the new album gets 3, and its name is stored
    // trimmed.
    EXPECT_EQ(albumId, 3);
    EXPECT_EQ(scalar("SELECT AlbumName FROM SubAlbums WHERE AlbumID = 3").toString(), "Holiday");
    // The description is left NULL, not empty.
    EXPECT_TRUE(scalar("SELECT Description FROM SubAlbums WHERE AlbumID = 3").isNull());
    EXPECT_EQ(editor->SubAlbumList->boundValue().toInt(), 3);
    EXPECT_EQ(editor->SubAlbumList->count(), 3);
    EXPECT_TRUE(editor->frmProperties->isVisible());
    EXPECT_EQ(editor->txtAlbumName->text(), "Holiday");
    EXPECT_EQ(editor->lblCount->text(), "0 photos in sub-album");
    EXPECT_EQ(editor->Picture1->count(), 0);
    EXPECT_FALSE(editor->Picture1->VScroll1->isEnabled());
    EXPECT_EQ(editor->Combo1->currentText(), "Select Auto Arrange:");
    // Menu entries are kept by AlbumID, so count(3) asks whether the new album got one.
    ASSERT_TRUE(tresko->window->mnuSubAlbums.count(3));
    EXPECT_EQ(tresko->window->mnuSubAlbums.at(3)->text(), "Holiday");
    EXPECT_EQ(tresko->window->startPage()->MSFlexGrid1->rowCount(), 5);  // header, master album and three
    EXPECT_TRUE(messages.messages.empty());
}

// Tools › View Albums keeps the order it has at the start, "Master Album" and then the
// sub-albums by name, for an album created or renamed while the program runs.
TEST_F(SubAlbumEditorTest, ViewAlbumsPutsAnAlbumCreatedOrRenamedInItsPlace) {
    openAlbum(1, 0);  // Holiday and Wedding
    auto editor = open("DBeditor");
    const auto viewAlbums = [&] {
        QStringList captions;
        for (const QAction* item : tresko->window->mnuView->actions()) captions << item->text();
        return captions;
    };
    ASSERT_EQ(viewAlbums(), (QStringList{"Master Album", "Holiday", "Wedding"}));
    answerInputs({"Beach"});
    QTest::mouseClick(editor->Command1, Qt::LeftButton);
    // Beach goes in by name, between Master Album and Holiday.
    EXPECT_EQ(viewAlbums(), (QStringList{"Master Album", "Beach", "Holiday", "Wedding"}));

    choose(*editor, "Wedding");
    editor->txtAlbumName->setFocus();
    editor->txtAlbumName->selectAll();
    QTest::keyClicks(editor->txtAlbumName, "Anniversary");
    // Return ends the edit and saves the name; Anniversary then sorts to the front of the
    // sub-albums.
    QTest::keyClick(editor->txtAlbumName, Qt::Key_Return);
    EXPECT_EQ(viewAlbums(), (QStringList{"Master Album", "Anniversary", "Beach", "Holiday"}));
    // The entry kept under AlbumID 2 is renamed in place.
    EXPECT_EQ(tresko->window->mnuSubAlbums.at(2)->text(), "Anniversary");
}

TEST_F(SubAlbumEditorTest, NamesAreAskedForAgainUntilTheyFitTwentyCharacters) {
    struct Case {
        QStringList answers;
        int asked;
        QVariant created;  // null: nothing created
        bool tooLong;
    };
    // Twenty characters are accepted and twenty-one refused.
    const QString twenty(20, 'x');
    const QString longer(21, 'y');
    // Worked case: 21 characters and then " Trip " mean two prompts and one warning, and the album
    // is stored as " Trip " with its spaces. A null answer is a cancel, and blanks create nothing
    // without a warning.
    const Case cases[] = {
        {{twenty}, 1, twenty, false},
        {{longer, " Trip "}, 2, " Trip ", true},  // the second answer stands as typed
        {{longer, longer, "Zoo"}, 3, "Zoo", true},
        {{QString()}, 1, QVariant(), false},       // cancelled
        {{"   "}, 1, QVariant(), false},
        {{longer, QString()}, 2, QVariant(), true},
    };
    for (const Case& c : cases) {
        openAlbum(1, 0);
        auto editor = open("DBeditor");
        test::MessageRecorder messages;
        // Reset for each case, since each case counts its own prompts.
        asked = 0;
        answerInputs(c.answers);
        QTest::mouseClick(editor->Command1, Qt::LeftButton);
        EXPECT_EQ(asked, c.asked) << c.answers.join('|').toStdString();
        // AlbumID 3 is the row a new album would take, and it reads as null when nothing was
        // created.
        EXPECT_EQ(scalar("SELECT AlbumName FROM SubAlbums WHERE AlbumID = 3"), c.created) << c.answers.join('|').toStdString();
        ASSERT_EQ(messages.messages.empty(), !c.tooLong);
        if (c.tooLong) {
            EXPECT_EQ(messages.messages.front().text, "Please Enter No More Then 20 Character");
            EXPECT_EQ(messages.messages.front().title, "Add Sub-Album");
        }
        EXPECT_EQ(tresko->window->mnuSubAlbums.count(3), c.created.isNull() ? 0u : 1u);
    }
}

TEST_F(SubAlbumEditorTest, RenamingWhenTheNameIsLeftAndTheDescriptionSavedAsWell) {
    openAlbum(2, 2);
    tresko->window->startPage()->buildAlbumList();
    auto editor = open("DBeditor");
    choose(*editor, "Wedding");
    EXPECT_EQ(editor->txtAlbumName->text(), "Wedding");
    // Enter ends the edit: it renames and creates nothing.
    answerInputs({"Never"});
    editor->txtAlbumName->setFocus();
    editor->txtAlbumName->selectAll();
    QTest::keyClicks(editor->txtAlbumName, "Anniversary");
    QTest::keyClick(editor->txtAlbumName, Qt::Key_Return);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(scalar("SELECT AlbumName FROM SubAlbums WHERE AlbumID = 2").toString(), "Anniversary");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SubAlbums").toInt(), 2);
    EXPECT_EQ(tresko->window->mnuSubAlbums.at(2)->text(), "Anniversary");
    EXPECT_EQ(editor->SubAlbumList->item(0)->text(), "Anniversary");  // in name order
    EXPECT_EQ(editor->SubAlbumList->boundValue().toInt(), 2);
    EXPECT_EQ(tresko->window->startPage()->MSFlexGrid1->item(2, 0)->text(), "Anniversary");

    // An empty name is not taken: the stored one comes back and Add waits for a name.
    editor->txtAlbumName->setFocus();
    editor->txtAlbumName->clear();
    // Tab moves focus away from the emptied name box, which ends the edit.
    QTest::keyClick(editor->txtAlbumName, Qt::Key_Tab);
    EXPECT_EQ(editor->txtAlbumName->text(), "Anniversary");
    EXPECT_FALSE(editor->OKButton->isEnabled());
    EXPECT_EQ(scalar("SELECT AlbumName FROM SubAlbums WHERE AlbumID = 2").toString(), "Anniversary");

    // The description is kept when its box is left, and when the window closes.
    editor->txtDescription->setFocus();
    // The apostrophe and double quotes are stored as typed.
    QTest::keyClicks(editor->txtDescription, "Grandma's \"big\" day");
    QTest::keyClick(editor->txtDescription, Qt::Key_Tab);
    EXPECT_EQ(scalar("SELECT Description FROM SubAlbums WHERE AlbumID = 2").toString(), "Grandma's \"big\" day");
    editor->txtDescription->setFocus();
    // Ctrl+End puts the cursor at the end of the text, so "!" is added after it.
    QTest::keyClick(editor->txtDescription, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor->txtDescription, "!");
    // Closing with Cancel still keeps the changed description.
    QTest::mouseClick(editor->CancelButton, Qt::LeftButton);
    EXPECT_EQ(scalar("SELECT Description FROM SubAlbums WHERE AlbumID = 2").toString(), "Grandma's \"big\" day!");
    EXPECT_FALSE(editor->isVisible());

    // A name typed and closed with Escape is kept, and the menu and the start page follow.
    auto again = open("DBeditor");
    choose(*again, "Holiday");
    again->txtAlbumName->setFocus();
    again->txtAlbumName->selectAll();
    QTest::keyClicks(again->txtAlbumName, "Beach");
    QTest::keyClick(again->txtAlbumName, Qt::Key_Escape);
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(scalar("SELECT AlbumName FROM SubAlbums WHERE AlbumID = 1").toString(), "Beach");
    EXPECT_EQ(tresko->window->mnuSubAlbums.at(1)->text(), "Beach");
    // Start page rows are in name order after the header and the master album: Anniversary in row
    // 2, Beach in row 3.
    EXPECT_EQ(tresko->window->startPage()->MSFlexGrid1->item(2, 0)->text(), "Anniversary");
    EXPECT_EQ(tresko->window->startPage()->MSFlexGrid1->item(3, 0)->text(), "Beach");
}

TEST_F(SubAlbumEditorTest, DeletingAnAlbumTakesItsRowsSoundAndMenuItemButKeepsThePhotos) {
    openAlbum(3, 3);
    // HD00001 is in Wedding too, so deleting Holiday must leave its row there.
    tresko->context->data.AlbumDB.execute("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (2, 'HD00001', 0)");
    // A1.wav and a1.MID carry AlbumID 1 in differing case and must go; A2 and A12, which begins
    // with A1, must stay.
    for (const char* sound : {"Audio/A1.wav", "Audio/a1.MID", "Audio/A2.wav", "Audio/A12.wav"}) {
        QFile file(tresko->folder.path(sound));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Opened with the Search tag, where Command3 reads Update Background Audio.
    auto editor = open("Search");
    choose(*editor, "Holiday");
    EXPECT_EQ(editor->Command3->text(), "Update Background Audio");
    EXPECT_EQ(editor->Picture1->count(), 3);

    {
        // Cancel to the question leaves both albums in place.
        test::MessageRecorder cancelled(MessageAnswer::Cancel);
        QTest::mouseClick(editor->Command2, Qt::LeftButton);
        ASSERT_EQ(cancelled.messages.size(), 1u);
        EXPECT_EQ(cancelled.messages[0].text, "Are you sure you want to delete \"Holiday\"?");
        EXPECT_EQ(cancelled.messages[0].title, "Delete Selected Sub-Album");
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SubAlbums").toInt(), 2);

    test::MessageRecorder messages;
    QTest::mouseClick(editor->Command2, Qt::LeftButton);
    // Two messages: the question, then the report.
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text, "Sub-Album Was Successfully Deleted");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SubAlbums WHERE AlbumID = 1").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SubAlbumPhotos WHERE AlbumID = 1").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SubAlbumPhotos WHERE AlbumID = 2").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PhotoAlbum").toInt(), 3);
    EXPECT_FALSE(QFile::exists(tresko->folder.path("Audio/A1.wav")));
    EXPECT_FALSE(QFile::exists(tresko->folder.path("Audio/a1.MID")));
    EXPECT_TRUE(QFile::exists(tresko->folder.path("Audio/A2.wav")));
    EXPECT_TRUE(QFile::exists(tresko->folder.path("Audio/A12.wav")));
    EXPECT_FALSE(tresko->window->mnuSubAlbums.count(1));
    for (const QAction* item : tresko->window->mnuView->actions()) EXPECT_NE(item->text(), "Holiday");
    EXPECT_FALSE(editor->frmProperties->isVisible());
    EXPECT_EQ(editor->Picture1->count(), 0);
    // Only Wedding remains in the list.
    EXPECT_EQ(editor->SubAlbumList->count(), 1);

    // With no album chosen the question is asked with empty quotes, and nothing happens.
    messages.messages.clear();
    QTest::mouseClick(editor->Command2, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Are you sure you want to delete \"\"?");
    // Still one album: nothing was deleted.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SubAlbums").toInt(), 1);
}

// A photo turned in another window while the grid shows it: its cell is drawn turned at once;
// a photo out of view gets no picture.
TEST_F(SubAlbumEditorTest, APhotoTurnedElsewhereIsDrawnTurnedInItsCellOnlyWhileInView) {
    openAlbum(25, 25);
    // Thumbnails of 73 x 55 pixels are wider than tall, so every cell starts out landscape.
    for (int k = 1; k <= 25; ++k)
        test::writeJpeg(tresko->folder.path(QString("Thumbnails/%1.jpg").arg(k, 5, 10, QChar('0'))), 73, 55);
    auto editor = open("DBeditor");
    choose(*editor, "Holiday");
    SubAlbumGrid* grid = editor->Picture1;
    ASSERT_EQ(grid->count(), 25);
    const QRectF first = grid->elementGeometry(0);
    ASSERT_GT(grid->elementGeometry(1).width(), grid->elementGeometry(1).height());
    // A 342 x 456 picture is taller than wide, so a photo given it must turn to portrait.
    QImage turned(342, 456, QImage::Format_RGB32);
    turned.fill(Qt::darkGreen);
    const AppContext& context = *tresko->context;
    for (const char* photo : {"HD00002", "HD00025"})
        ASSERT_EQ(updatePhotoFromPicture(tresko->context->data, context.paths, photo, turned), "") << photo;

    // The change alone redraws cell 1 (HD00002) turned, with no call on the grid; cell 0 keeps its
    // geometry.
    EXPECT_GT(grid->elementGeometry(1).height(), grid->elementGeometry(1).width());
    EXPECT_EQ(grid->elementGeometry(0), first);
    // HD00025 is in the fifth row, out of view, so it gets no picture; only the three rows in view
    // hold their 18.
    EXPECT_FALSE(grid->hasPicture(24));
    EXPECT_EQ(grid->picturesHeld(), 18);
    grid->scrollToEnd();
    // Scrolled into view, cell 24 is loaded and drawn turned.
    EXPECT_GT(grid->elementGeometry(24).height(), grid->elementGeometry(24).width());
}

TEST_F(SubAlbumEditorTest, TheGridShowsSixToARowWithShadesTooltipsAndOnlyTheRowsInView) {
    // Nineteen photos make four rows: three full rows and one photo in the last.
    openAlbum(19, 19);
    for (int k = 1; k <= 19; ++k)
        test::writeJpeg(tresko->folder.path(QString("Thumbnails/%1.jpg").arg(k, 5, 10, QChar('0'))), 73, 55);
    // Removing thumbnail 2 leaves cell 1 without a picture.
    QFile::remove(tresko->folder.path("Thumbnails/00002.jpg"));
    // A photo of the photo CD, with no CD in a drive.
    tresko->context->data.AlbumDB.execute("INSERT INTO PhotoAlbum (PictureID, Year) VALUES ('CD00003', 1903)");
    // Cell 2 now holds CD00003 in place of HD00003.
    tresko->context->data.AlbumDB.execute("UPDATE SubAlbumPhotos SET PhotoID = 'CD00003' WHERE PhotoID = 'HD00003'");
    auto editor = open("DBeditor");
    choose(*editor, "Holiday");
    SubAlbumGrid* grid = editor->Picture1;
    EXPECT_EQ(editor->lblCount->text(), "19 photos in sub-album");
    EXPECT_FALSE(editor->varChange);
    EXPECT_EQ(grid->count(), 19);
    // HD00001 has EventID and PlaceID 1, so its tooltip adds Birthday and Home; HD00002 shows its
    // year alone.
    EXPECT_EQ(grid->photo(0).toolTip, "1901, Birthday in Home");
    EXPECT_EQ(grid->photo(1).toolTip, "1902");
    // (19 + 5) / 6 = 4 rows of 1275 twips, plus 120.
    EXPECT_EQ(grid->canvasHeight(), 4 * 1275 + 120);
    test::hover(grid->Picture2, grid->cellCentre(3));
    EXPECT_EQ(editor->Help->title(), "DragDrop");
    editor->Combo1->showPopup();
    EXPECT_EQ(editor->Help->title(), "Sort options");
    editor->Combo1->hidePopup();
    EXPECT_TRUE(grid->VScroll1->isEnabled());
    // Four rows with three in view leave one row to scroll.
    EXPECT_EQ(grid->VScroll1->maximum(), 1);
    EXPECT_EQ(grid->picturesHeld(), 18);
    EXPECT_FALSE(grid->hasPicture(18));
    // A thumbnail of 73 x 55 pixels centred in its 1155-twip cell.
    EXPECT_EQ(grid->elementGeometry(7), QRectF(1275 + 120 + 30, 1275 + 120 + 165, 1095, 825));
    // A missing thumbnail, and a CD photo without its CD, show the picture for missing photos.
    const QSizeF notFound(editor->imgNotFound->pixmap().width() * 15.0, editor->imgNotFound->pixmap().height() * 15.0);
    EXPECT_NE(notFound, QSizeF(1095, 825));
    EXPECT_EQ(grid->elementGeometry(1).size(), notFound);
    EXPECT_EQ(grid->elementGeometry(2).size(), notFound);
    EXPECT_EQ(grid->photo(2).tag, "CD00003");

    // The shade changes every four cells: light, light, light, light, dark, dark.
    const QImage shown = grid->Picture2->grab().toImage();
    for (int cell : {0, 3, 4, 5, 8}) {
        // 37 pixels left and up of the centre falls outside a 73 x 55 thumbnail, on the cell's
        // background.
        const QPoint corner = grid->cellCentre(cell) - QPoint(37, 37);
        // Cells 0 to 3 are light, 4 to 7 dark and 8 light again: (cell / 4) % 2.
        EXPECT_EQ(shown.pixelColor(corner), (cell / 4) % 2 ? QColor(128, 128, 128) : QColor(224, 224, 224)) << cell;
    }

    // One notch of the wheel over the photos is one row.
    const QPointF at(10, 10);
    // An angle delta of -120 is one notch of the wheel, downwards.
    QWheelEvent notch(at, grid->Picture2->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->Picture2, &notch);
    EXPECT_EQ(grid->VScroll1->value(), 1);
    EXPECT_EQ(grid->canvasTop(), -1275);
    EXPECT_TRUE(grid->hasPicture(18));
    EXPECT_FALSE(grid->hasPicture(5));
    EXPECT_TRUE(grid->hasPicture(6));
    // Rows 1 to 3 are now in view, cells 6 to 18: row 0's six pictures are dropped, and 13 remain
    // for row 3 holds one photo.
    EXPECT_EQ(grid->picturesHeld(), 13);
    grid->VScroll1->setValue(0);
    EXPECT_EQ(grid->picturesHeld(), 18);
    EXPECT_FALSE(grid->hasPicture(18));
}

TEST_F(SubAlbumEditorTest, SmallAndLargeAlbumsBuildTheirGrids) {
    struct Case {
        int photos;
        bool scrolls;
        int held;
    };
    // Cases: no photos means no scrolling and nothing held; 18 photos fill exactly the three rows
    // in view; 10000 photos need the scroll bar, yet only 18 pictures are held.
    for (const Case& c : {Case{0, false, 0}, Case{18, false, 18}, Case{10000, true, 18}}) {
        openAlbum(c.photos, c.photos);
        auto editor = open("DBeditor");
        choose(*editor, "Holiday");
        EXPECT_EQ(editor->lblCount->text(), QString("%1 photos in sub-album").arg(c.photos));
        EXPECT_EQ(editor->Picture1->VScroll1->isEnabled(), c.scrolls) << c.photos;
        EXPECT_EQ(editor->Picture1->picturesHeld(), c.held) << c.photos;
        // Rows are counted rounding up, (n + 5) / 6, with 120 twips added.
        EXPECT_EQ(editor->Picture1->canvasHeight(), (c.photos + 5) / 6 * 1275 + 120);
        if (c.scrolls) {
            // At the bottom, the last three rows are in view: 6 + 6 + 4 pictures.
            editor->Picture1->VScroll1->setValue(editor->Picture1->VScroll1->maximum());
            EXPECT_TRUE(editor->Picture1->hasPicture(c.photos - 1));
            EXPECT_EQ(editor->Picture1->picturesHeld(), 16);  // 9999 = 1666 x 6 + 4: the last row holds four
        }
    }
}

TEST_F(SubAlbumEditorTest, ADraggedPhotoLandsBeforeOrAfterItsTargetAndTheOrderIsWrittenOnClose) {
    struct Case {
        int from;
        int to;
        QStringList order;
        double markerLeft;
    };
    // Dragged back onto cell 2, HD00008 lands before it, and the marker sits 60 twips left of
    // column 2 at 2 × 1275 + 120. Dragged forward onto cell 7, HD00003 lands after it, and the
    // marker sits 60 twips past the 1155-twip cell in column 1.
    const Case cases[] = {
        {7, 2, ids({1, 2, 8, 3, 4, 5, 6, 7, 9, 10}), 2 * 1275 + 120 - 60},
        {2, 7, ids({1, 2, 4, 5, 6, 7, 8, 3, 9, 10}), 1 * 1275 + 120 + 1155 + 60},
    };
    for (const Case& c : cases) {
        openAlbum(10, 10);
        // HD00008 and HD00003 are also the first photos of Wedding.
        tresko->context->data.AlbumDB.execute(
            "INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (2, 'HD00008', 0), (2, 'HD00003', 1)");
        auto editor = open("DBeditor");
        choose(*editor, "Holiday");
        SubAlbumGrid* grid = editor->Picture1;
        QTest::mousePress(grid->Picture2, Qt::LeftButton, {}, grid->cellCentre(c.from));
        QTest::mouseMove(grid->Picture2, grid->cellCentre(c.to));
        ASSERT_TRUE(grid->markerShown());
        // The marker is 45 twips wide and as tall as a cell.
        EXPECT_EQ(grid->markerGeometry(), QRectF(c.markerLeft, grid->cellGeometry(c.to).top(), 45, 1155));
        EXPECT_EQ(grid->Picture2->cursor().shape(), Qt::DragMoveCursor);
        QTest::mouseRelease(grid->Picture2, Qt::LeftButton, {}, grid->cellCentre(c.to));
        EXPECT_FALSE(grid->markerShown());
        EXPECT_EQ(grid->tags(), c.order);
        EXPECT_EQ(editor->Combo1->currentText(), "Manually");
        EXPECT_TRUE(editor->varChange);
        EXPECT_EQ(stored(1), ids({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));  // nothing written yet
        // Closing writes the new order and renumbers Index from 0.
        QTest::mouseClick(editor->CancelButton, Qt::LeftButton);
        QList<int> indexes;
        EXPECT_EQ(stored(1, &indexes), c.order);
        EXPECT_EQ(indexes, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // Wedding's own order is untouched.
        EXPECT_EQ(stored(2), ids({8, 3}));
    }
}

TEST_F(SubAlbumEditorTest, DropsOutsideTheThumbnailsOrOnItselfChangeNothing) {
    openAlbum(8, 8);
    auto editor = open("DBeditor");
    choose(*editor, "Holiday");
    SubAlbumGrid* grid = editor->Picture1;
    const QPoint gapAfterCell0 = grid->cellCentre(0) + QPoint(43, 0);
    // The point lies between cells, where cellAt gives -1.
    ASSERT_EQ(grid->cellAt(gapAfterCell0), -1);
    QTest::mousePress(grid->Picture2, Qt::LeftButton, {}, grid->cellCentre(3));
    QTest::mouseMove(grid->Picture2, gapAfterCell0);
    EXPECT_FALSE(grid->markerShown());
    EXPECT_EQ(grid->Picture2->cursor().shape(), Qt::ForbiddenCursor);
    QTest::mouseRelease(grid->Picture2, Qt::LeftButton, {}, gapAfterCell0);
    // Dropped on its own cell, the photo stays where it was.
    drag(*editor, 4, 4);
    EXPECT_EQ(grid->tags(), ids({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(editor->varChange);
    // The combo keeps its prompt and varChange stays false, so the dialog records no change.
    EXPECT_EQ(editor->Combo1->currentText(), "Select Auto Arrange:");
    QTest::mouseClick(editor->CancelButton, Qt::LeftButton);
    EXPECT_EQ(stored(1), ids({1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(SubAlbumEditorTest, HoldingADragAtAnEdgeScrollsTheGridRowByRow) {
    openAlbum(40, 40);  // seven rows: the scroll bar goes to 4
    auto editor = open("DBeditor");
    choose(*editor, "Holiday");
    SubAlbumGrid* grid = editor->Picture1;
    // Seven rows with three in view leave four to scroll.
    ASSERT_EQ(grid->VScroll1->maximum(), 4);
    // The drag started on cell 7 is held across every move below.
    QTest::mousePress(grid->Picture2, Qt::LeftButton, {}, grid->cellCentre(7));

    // The canvas holds the mouse while the button is down: it gets the moves over the
    // edge strips and the scroll bar as well.
    const auto over = [grid](QWidget* part, QPoint at) { return grid->Picture2->mapFrom(grid, part->geometry().topLeft() + at); };
    // At the top, the upper part of the scroll bar does not scroll.
    QTest::mouseMove(grid->Picture2, over(grid->VScroll1, QPoint(5, 10)));
    // Neither scroll timer runs.
    EXPECT_FALSE(grid->Timer1->isActive() || grid->Timer2->isActive());
    EXPECT_EQ(grid->VScroll1->value(), 0);

    // Held over Picture4, the grid steps down row by row on its timer until it reaches the end.
    QTest::mouseMove(grid->Picture2, over(grid->Picture4, grid->Picture4->rect().center()));
    // qWaitFor keeps processing events, so the timers can fire, for up to three seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->VScroll1->value() >= 1; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->VScroll1->value() == 4; }, 3000));
    // At value 4, rows 4 to 6 are in view: cell 39 is held, and cell 7 in row 1 is not.
    EXPECT_TRUE(grid->hasPicture(39));
    EXPECT_FALSE(grid->hasPicture(7));

    // Held over Picture3, the grid steps back up to the top.
    QTest::mouseMove(grid->Picture2, over(grid->Picture3, grid->Picture3->rect().center()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->VScroll1->value() == 0; }, 3000));
    // The lower part of the scroll bar scrolls down as well.
    QTest::mouseMove(grid->Picture2, over(grid->VScroll1, QPoint(5, grid->VScroll1->height() - 20)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->VScroll1->value() == 4; }, 3000));
    QTest::mouseMove(grid->Picture2, over(grid->VScroll1, QPoint(5, 10)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->VScroll1->value() == 0; }, 3000));

    // Dropped on cell 20 after scrolling: the photos in between pass on their pictures.
    grid->VScroll1->setValue(2);
    QTest::mouseMove(grid->Picture2, grid->cellCentre(20));
    QTest::mouseRelease(grid->Picture2, Qt::LeftButton, {}, grid->cellCentre(20));
    EXPECT_EQ(grid->photo(20).tag, "HD00008");
    EXPECT_EQ(grid->photo(7).tag, "HD00009");
    // The cells in view keep their pictures through the shift.
    for (int cell = 12; cell < 30; ++cell) EXPECT_TRUE(grid->hasPicture(cell)) << cell;
    EXPECT_EQ(grid->picturesHeld(), 18);
}

TEST_F(SubAlbumEditorTest, AutoArrangeOrdersByYearEventPlaceOrScanOrder) {
    openAlbum(4, 4);
    db::Connection& album = tresko->context->data.AlbumDB;
    // Stored order 1 2 3 4; years 1990, 1980, 1990, Null; events and places in other orders.
    album.execute("DELETE FROM Events");
    album.execute("DELETE FROM Places");
    album.execute("INSERT INTO Events (EventID, EventName) VALUES (1, 'Zoo'), (2, 'Beach')");
    album.execute("INSERT INTO Places (PlaceID, PlaceName) VALUES (1, 'Rome'), (2, 'Oslo')");
    album.execute("UPDATE PhotoAlbum SET Year = 1990, EventID = 1, PlaceID = 2 WHERE PictureID = 'HD00001'");
    album.execute("UPDATE PhotoAlbum SET Year = 1980, EventID = 2, PlaceID = 2 WHERE PictureID = 'HD00002'");
    album.execute("UPDATE PhotoAlbum SET Year = 1990, EventID = 2, PlaceID = 1 WHERE PictureID = 'HD00003'");
    album.execute("UPDATE PhotoAlbum SET Year = NULL, EventID = 1, PlaceID = 1 WHERE PictureID = 'HD00004'");
    // 4 - Index turns 0, 1, 2, 3 into 4, 3, 2, 1, so HD00004 comes first.
    album.execute("UPDATE SubAlbumPhotos SET \"Index\" = 4 - \"Index\"");  // stored: 4 3 2 1
    struct Case {
        QString entry;
        QStringList order;
    };
    // By Year puts the NULL year first, then 1980, then the two 1990 photos. By Event sorts by
    // name, Beach before Zoo, so HD00002 and HD00003 lead. By Place puts Oslo before Rome, and By
    // scan order follows PictureID.
    const Case cases[] = {
        {"By Year", ids({4, 2, 1, 3})},
        {"By Event", ids({2, 3, 1, 4})},
        {"By Place", ids({1, 2, 3, 4})},
        {"By scan order", ids({1, 2, 3, 4})},
    };
    for (const Case& c : cases) {
        auto editor = open("DBeditor");
        choose(*editor, "Holiday");
        ASSERT_EQ(editor->Picture1->tags(), ids({4, 3, 2, 1}));
        test::MessageRecorder messages;
        const int entry = editor->Combo1->findText(c.entry);
        editor->Combo1->setCurrentIndex(entry);
        // setCurrentIndex does not emit activated, so the signal is sent here as a user's choice
        // would send it.
        emit editor->Combo1->activated(entry);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].title, "Auto-Arrange Sub-Album");
        EXPECT_EQ(editor->Picture1->tags(), c.order) << c.entry.toStdString();
        // The arranged order is in the grid only; the table still holds the old one.
        EXPECT_EQ(stored(1), ids({4, 3, 2, 1}));
        editor->close();
        EXPECT_EQ(stored(1), c.order) << c.entry.toStdString();
        // Restores the reversed order for the next case: HD00001 back to Index 3, and so on.
        album.execute("UPDATE SubAlbumPhotos SET \"Index\" = 4 - CAST(substr(PhotoID, 3) AS INTEGER)");
    }

    // Cancelled, the grid and the album stay as they were; without an album it asks for one.
    auto editor = open("DBeditor");
    {
        test::MessageRecorder messages;
        editor->Combo1->setCurrentIndex(1);
        emit editor->Combo1->activated(1);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, "Please select sub-album first");
        // Refused, the combo goes back to its prompt.
        EXPECT_EQ(editor->Combo1->currentIndex(), 0);
    }
    choose(*editor, "Holiday");
    // Cancel is the answer to the arranging question.
    test::MessageRecorder cancel(MessageAnswer::Cancel);
    editor->Combo1->setCurrentIndex(1);
    emit editor->Combo1->activated(1);
    EXPECT_EQ(editor->Picture1->tags(), ids({4, 3, 2, 1}));
    editor->close();
    EXPECT_EQ(stored(1), ids({4, 3, 2, 1}));
}

TEST_F(SubAlbumEditorTest, TheEditorsPhotoIsAddedOnceAfterTheLastPosition) {
    // Of 25 photos, Holiday holds the first 20 at Index 0 to 19.
    openAlbum(25, 20);
    // A removal left a gap: the new photo goes after the highest position, not at the count.
    tresko->context->data.AlbumDB.execute("DELETE FROM SubAlbumPhotos WHERE PhotoID = 'HD00005'");
    db::Recordset& photos = tresko->context->data.rsPhotoAlbum;
    tresko->context->data.openWholeAlbum();  // as the data editor holds it
    // The editor's current photo is now HD00023.
    photos.setAbsolutePosition(23);
    auto editor = open("DBeditor");
    test::MessageRecorder messages;
    // OK before any album is chosen.
    QTest::mouseClick(editor->OKButton, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Please Select A Sub-Album From The List.");
    EXPECT_EQ(messages.messages[0].title, "Add To Sub-Album");

    choose(*editor, "Holiday");
    QTest::mouseClick(editor->OKButton, Qt::LeftButton);
    EXPECT_EQ(messages.messages.back().text, "Photo Was Successfully Added to Holiday Sub-Album");
    // The highest Index left is 19 while the count is 19, so the photo gets 19 + 1 = 20.
    EXPECT_EQ(scalar("SELECT \"Index\" FROM SubAlbumPhotos WHERE AlbumID = 1 AND PhotoID = 'HD00023'").toInt(), 20);
    EXPECT_EQ(editor->Picture1->count(), 20);
    EXPECT_EQ(editor->Picture1->tags().last(), "HD00023");
    // The grid scrolls to its end so the added photo is in view.
    EXPECT_EQ(editor->Picture1->VScroll1->value(), editor->Picture1->VScroll1->maximum());
    EXPECT_TRUE(editor->Picture1->hasPicture(19));
    EXPECT_EQ(editor->lblWait->text(), "Add photo from       Build Album");

    QTest::mouseClick(editor->OKButton, Qt::LeftButton);
    // A second add to the same album is refused.
    EXPECT_EQ(messages.messages.back().text, "This Photo Is Already In This Sub-Album.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SubAlbumPhotos WHERE PhotoID = 'HD00023'").toInt(), 1);

    choose(*editor, "Wedding");
    QTest::mouseClick(editor->OKButton, Qt::LeftButton);
    EXPECT_EQ(messages.messages.back().text, "Photo Was Successfully Added to Wedding Sub-Album");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SubAlbumPhotos WHERE PhotoID = 'HD00023'").toInt(), 2);
    // HD00023 may be in several albums, once in each.
    EXPECT_EQ(photos.value("PictureID").toString(), "HD00023");  // the editor's photo stays where it was
    editor->close();
    QList<int> indexes;
    stored(1, &indexes);
    EXPECT_EQ(indexes.size(), 20);
    // Closing renumbers: twenty rows with the gap closed, ending at 19.
    EXPECT_EQ(indexes.last(), 19);
}

TEST_F(SubAlbumEditorTest, AnOrderChangedByHandIsWrittenBeforeAPhotoIsAdded) {
    // Holiday holds HD00001 to HD00003, and the editor's photo is HD00005.
    openAlbum(5, 3);
    tresko->context->data.openWholeAlbum();  // as the data editor holds it
    tresko->context->data.rsPhotoAlbum.setAbsolutePosition(5);
    auto editor = open("DBeditor");
    choose(*editor, "Holiday");
    // A Ctrl+click does not leave the window without its album.
    QListWidget* list = editor->SubAlbumList;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualItemRect(list->currentItem()).center());
    EXPECT_EQ(list->selectedItems().size(), 1);
    // HD00003 is moved before HD00001.
    drag(*editor, 2, 0);
    test::MessageRecorder messages;
    QTest::mouseClick(editor->OKButton, Qt::LeftButton);
    EXPECT_EQ(messages.messages.back().text, "Photo Was Successfully Added to Holiday Sub-Album");
    QList<int> indexes;
    // The dragged order is written first, then HD00005 is added at the end, Index 0 to 3.
    EXPECT_EQ(stored(1, &indexes), ids({3, 1, 2, 5}));
    EXPECT_EQ(indexes, QList<int>({0, 1, 2, 3}));
    EXPECT_EQ(editor->Picture1->tags(), ids({3, 1, 2, 5}));
}

TEST_F(SubAlbumEditorTest, SearchResultsAreAddedInTheirOrderSkippingPhotosAlreadyThere) {
    openAlbum(12, 5);
    ProgramState& state = tresko->context->state;
    state.rsSearch.close();
    // Results by year, newest first, so HD00012 leads and HD00011 follows.
    state.rsSearch.open("SELECT * FROM PhotoAlbum ORDER BY Year DESC");  // HD00012 first
    // HD00002, HD00011, HD00004, HD00003 and HD00012, selected in that order; HD00002 to HD00004
    // are in Holiday already. They are added in the order of the results.
    state.gSelected = {"HD00002", "HD00011", "HD00004", "HD00003", "HD00012"};
    state.gSelCount = 5;
    auto editor = open("Search");
    EXPECT_EQ(editor->lblWait->text(), "5 Photos are selected from search results.");
    choose(*editor, "Holiday");
    test::MessageRecorder messages;
    QTest::mouseClick(editor->OKButton, Qt::LeftButton);
    EXPECT_EQ(messages.messages.back().text, "Selected Photos Were Successfully Added to Holiday Sub-Album");
    QList<int> indexes;
    // Only HD00012 and HD00011 are new to Holiday, and they are added in result order, 12 before
    // 11, not in the order they were selected.
    EXPECT_EQ(stored(1, &indexes), ids({1, 2, 3, 4, 5, 12, 11}));
    EXPECT_EQ(indexes, QList<int>({0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(editor->Picture1->count(), 7);
    EXPECT_EQ(editor->lblWait->text(), "5 Photos are selected from search results.");

    // None selected: all results; twice over, nothing more and the same message.
    state.resetSelection();
    editor->close();
    auto again = open("Search");
    EXPECT_EQ(again->lblWait->text(), "12 Photos are in search results.");
    choose(*again, "Wedding");
    // The second round adds nothing, since every photo is already there, yet the message is the
    // same.
    for (int round = 0; round < 2; ++round) {
        messages.messages.clear();
        QTest::mouseClick(again->OKButton, Qt::LeftButton);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, "Selected Photos Were Successfully Added to Wedding Sub-Album");
        EXPECT_EQ(stored(2), ids({12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    }
    EXPECT_EQ(again->Picture1->VScroll1->value(), 0);  // two rows: all in view
}

TEST_F(SubAlbumEditorTest, TheContextMenuRemovesAPhotoFromTheAlbumOnly) {
    openAlbum(4, 4);
    tresko->context->data.AlbumDB.execute("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (2, 'HD00002', 0)");
    auto editor = open("Viewer");
    // Opened with the Viewer tag, the list is disabled, so the test enables it in order to choose.
    editor->SubAlbumList->setEnabled(true);
    choose(*editor, "Holiday");
    SubAlbumGrid* grid = editor->Picture1;
    // A right press on cell 1 records HD00002 as the photo to remove and pops up the Edit menu.
    QTest::mousePress(grid->Picture2, Qt::RightButton, {}, grid->cellCentre(1));
    EXPECT_EQ(tresko->context->state.gRemovePhotoID, "HD00002");
    QMenu* menu = tresko->window->mnuEdit;
    ASSERT_TRUE(menu->isVisible());
    ASSERT_TRUE(tresko->window->mnuRemove->isEnabled());
    // The main window's menu answers although the dialog is modal.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(tresko->window->mnuRemove).center());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(grid->tags(), ids({1, 3, 4}));
    EXPECT_EQ(editor->lblCount->text(), "3 photos in sub-album");
    // Wedding keeps its own HD00002.
    EXPECT_EQ(stored(2), ids({2}));
    // The photo itself stays in the album.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PhotoAlbum WHERE PictureID = 'HD00002'").toInt(), 1);
    editor->close();
    QList<int> indexes;
    EXPECT_EQ(stored(1, &indexes), ids({1, 3, 4}));
    // Closing renumbers what is left from 0.
    EXPECT_EQ(indexes, QList<int>({0, 1, 2}));

    auto last = open("DBeditor");
    choose(*last, "Wedding");
    QTest::mousePress(last->Picture1->Picture2, Qt::RightButton, {}, last->Picture1->cellCentre(0));
    // Triggered directly, so the menu opened by the press is hidden by hand.
    tresko->window->mnuRemove->trigger();
    tresko->window->mnuEdit->hide();
    EXPECT_EQ(last->lblCount->text(), "0 photos in sub-album");
    EXPECT_EQ(last->Picture1->count(), 0);
    EXPECT_EQ(stored(2), QStringList());
}

TEST_F(SubAlbumEditorTest, TheOpenersShowTheEditorInTheirModes) {
    openAlbum(3, 0);
    // The data editor opens first, and its Command15 then opens the dialog modally.
    tresko->window->mnuBuildAlbum->trigger();
    DBeditor* dataEditor = loadedDataEditor(tresko->context->windows);
    ASSERT_TRUE(dataEditor);
    ASSERT_TRUE(dataEditor->Command15->isEnabled());
    QString status;
    bool buttonsShown = false;
    // The dialog blocks the click below, so this timer runs inside its event loop, reads what it
    // shows and closes it.
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<AddSubAlbum*>(QApplication::activeModalWidget());
        ASSERT_TRUE(editor);
        status = editor->lblWait->text();
        buttonsShown = editor->Command1->isVisible() && editor->OKButton->isVisible();
        editor->close();
    });
    QTest::mouseClick(dataEditor->Command15, Qt::LeftButton);
    EXPECT_EQ(status, "Add photo from       Build Album");
    EXPECT_TRUE(buttonsShown);

    tresko->window->mnuSearch->trigger();
    Search* search = loadedSearch(tresko->context->windows);
    ASSERT_TRUE(search);
    QTest::mouseClick(search->Command1, Qt::LeftButton);
    // Command10 is enabled once there are results.
    ASSERT_TRUE(search->Command10->isEnabled());
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<AddSubAlbum*>(QApplication::activeModalWidget());
        ASSERT_TRUE(editor);
        status = editor->lblWait->text();
        editor->close();
    });
    QTest::mouseClick(search->Command10, Qt::LeftButton);
    // With nothing selected, the dialog speaks of all three results.
    EXPECT_EQ(status, "3 Photos are in search results.");
}

TEST_F(SubAlbumEditorTest, TheViewerIsRedrawnInTheNewOrderOnlyWhenTheAlbumChanged) {
    openAlbum(6, 6);
    tresko->window->mnuSubAlbums.at(0)->trigger();
    Viewer* viewer = loadedViewer(tresko->context->windows);
    ASSERT_TRUE(viewer);
    // The first menu entry opens the master album, which cannot be edited as a sub-album.
    EXPECT_FALSE(viewer->Command5->isEnabled());  // the master album

    tresko->window->mnuSubAlbums.at(1)->trigger();
    viewer = loadedViewer(tresko->context->windows);
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(viewer->Command5->isEnabled());
    QTest::mouseClick(viewer->Command1, Qt::LeftButton);
    // Six photos make two viewer pages here.
    ASSERT_EQ(viewer->PosLabel->text(), "Page 2 of 2");

    // Closed without a change, the viewer stays on its page.
    QString label;
    bool listEnabled = true;
    bool buttonsHidden = false;
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<AddSubAlbum*>(QApplication::activeModalWidget());
        ASSERT_TRUE(editor);
        label = editor->Label1->text();
        listEnabled = editor->SubAlbumList->isEnabled();
        buttonsHidden = !editor->Command1->isVisible() && !editor->Command2->isVisible() && !editor->OKButton->isVisible();
        EXPECT_FALSE(editor->lblWait->isVisible());
        EXPECT_EQ(editor->Picture1->count(), 6);
        QTest::mouseClick(editor->CancelButton, Qt::LeftButton);
    });
    QTest::mouseClick(viewer->Command5, Qt::LeftButton);
    EXPECT_EQ(label, "Editing Holiday");
    EXPECT_FALSE(listEnabled);
    EXPECT_TRUE(buttonsHidden);
    EXPECT_EQ(viewer->PosLabel->text(), "Page 2 of 2");

    // A photo moved to the front: the viewer shows the album again from its first page.
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<AddSubAlbum*>(QApplication::activeModalWidget());
        ASSERT_TRUE(editor);
        // HD00006 goes to the front, so the viewer's first page starts with 1906 and then 1901.
        drag(*editor, 5, 0);
        QTest::mouseClick(editor->CancelButton, Qt::LeftButton);
    });
    QTest::mouseClick(viewer->Command5, Qt::LeftButton);
    EXPECT_EQ(viewer->PosLabel->text(), "Page 1 of 2");
    EXPECT_EQ(viewer->txtYear[0]->text(), "1906");
    EXPECT_EQ(viewer->txtYear[1]->text(), "1901");

    // A photo removed: the viewer shows the album without it.
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<AddSubAlbum*>(QApplication::activeModalWidget());
        ASSERT_TRUE(editor);
        // A right press on cell 0 and Remove take out HD00006, so 1901 leads again.
        QTest::mousePress(editor->Picture1->Picture2, Qt::RightButton, {}, editor->Picture1->cellCentre(0));
        QMenu* menu = tresko->window->mnuEdit;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(tresko->window->mnuRemove).center());
        QTest::mouseClick(editor->CancelButton, Qt::LeftButton);
    });
    QTest::mouseClick(viewer->Command5, Qt::LeftButton);
    EXPECT_EQ(viewer->PosLabel->text(), "Page 1 of 2");
    EXPECT_EQ(viewer->txtYear[0]->text(), "1901");
}

}  // namespace
