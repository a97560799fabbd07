/*
 * Drives the search window, opened through the main window's Search menu over an album of n photos
 * with one place, one event and one person. It covers the window's opening state, pages of
 * twenty-four, criteria, selection by click, Ctrl-click and Shift-click, and the hand-over of the
 * selection to the data editor and the batch editor. openAlbum builds a new fixture on each call,
 * so a loop of cases starts each one from a fresh album and a fresh window. click and
 * clickThumbnail send real mouse clicks, and filledSlots counts the thumbnails that hold a
 * picture. ProgressCaptions filters every event of the application and records the title of each
 * window named "Progress" as it is shown.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>

#include "browsing/search_openers.h"
#include "browsing/search_window.h"
#include "editing/batch_editor.h"
#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/pictures.h"

using namespace tresko;

namespace {

// The captions of the progress windows shown while it is alive, in order.
class ProgressCaptions : public QObject {
public:
    // Installed on the application, so it sees the Show event of every widget, top-level progress
    // windows included.
    ProgressCaptions() { qApp->installEventFilter(this); }
    // Hands back what was gathered and empties the list, so each case in a loop sees only its own
    // captions.
    QStringList take() { return std::exchange(captions_, {}); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == "Progress")
            captions_ << static_cast<QWidget*>(watched)->windowTitle();
        // Returning false lets every event go on to its target: the filter only watches.
        return false;
    }

private:
    QStringList captions_;
};

// An album of n photos; photo k has the year 1900 + k.
class SearchWindowTest : public ::testing::Test {
protected:
    void openAlbum(int photos) {
        // Replacing the fixture ends the previous album and its windows, so each call starts
        // clean.
        tresko = std::make_unique<test::MainWindowFixture>(std::vector<test::SubAlbum>{}, test::photoIds(photos));
        db::Connection& album = tresko->context->data.AlbumDB;
        // HD00003 gives substr "00003", so 3 and the year 1903.
        album.execute("UPDATE PhotoAlbum SET Year = 1900 + CAST(substr(PictureID, 3) AS INTEGER)");
        album.execute("INSERT INTO Places (PlaceName) VALUES ('Home')");
        album.execute("INSERT INTO Events (EventName) VALUES ('Birthday')");
        album.execute("INSERT INTO Appearances (AppearancesNames) VALUES ('Anna')");
        tresko->requeryShared();
        tresko->window->mnuSearch->trigger();
        search = loadedSearch(tresko->context->windows);
        ASSERT_TRUE(search);
    }

    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void clickThumbnail(int slot, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(search->Image1[slot], Qt::LeftButton, modifiers);
    }
    // A slot counts as filled when its label holds a pixmap; the slots past the end of a short
    // last page hold none.
    int filledSlots() {
        int filled = 0;
        for (QLabel* image : search->Image1) filled += image->pixmap().isNull() ? 0 : 1;
        return filled;
    }

    std::unique_ptr<test::MainWindowFixture> tresko;
    Search* search = nullptr;
};

TEST_F(SearchWindowTest, OpensWithItsListsAndNothingToHandOn) {
    openAlbum(3);
    EXPECT_EQ(search->windowTitle(), " Search Photos");
    EXPECT_EQ(search->List1->item(0)->text(), "Home");
    EXPECT_EQ(search->List2->item(0)->text(), "Birthday");
    EXPECT_EQ(search->List3->item(0)->text(), "Anna");
    EXPECT_EQ(search->SortBy->currentText(), "Year");
    // With no results yet, every button that pages, edits or hands on a selection is disabled, and
    // Command9 alone stays enabled.
    for (QPushButton* b : {search->Command11, search->Command10, search->Command5, search->Command4, search->Command14,
                           search->Command12, search->Command13, search->Command2, search->Command3})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(search->Command9->isEnabled());
    // Opening the search records it as the window the photos are viewed from.
    EXPECT_EQ(tresko->context->state.gViewFrom, "Search");
}

TEST_F(SearchWindowTest, PagesOfTwentyFourWithTheirLabels) {
    struct Case {
        int photos;
        QString first;
        QString last;
        int lastFilled;
    };
    // Worked case: 25 photos give a first page of 1 to 24 and a last page holding position 25
    // alone, so one slot filled; 48 give two full pages.
    for (const Case& c : {Case{3, "1 to 3 of 3", "1 to 3 of 3", 3}, Case{24, "1 to 24 of 24", "1 to 24 of 24", 24},
                          Case{25, "1 to 24 of 25", "25 to 25 of 25", 1}, Case{48, "1 to 24 of 48", "25 to 48 of 48", 24}}) {
        openAlbum(c.photos);
        test::MessageRecorder messages;
        click(search->Command1);
        EXPECT_EQ(search->PosLabel->text(), c.first) << c.photos;
        EXPECT_EQ(search->windowTitle(), "Search Results For: ");
        EXPECT_EQ(filledSlots(), std::min(c.photos, 24)) << c.photos;
        // The first result is HD00001, whose year 1901 is its tooltip.
        EXPECT_EQ(search->Image1[0]->toolTip(), "1901");
        click(search->Command3);  // the first page refuses to go back
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, "No More Records!");
        // Command13 jumps straight to the last page.
        click(search->Command13);
        EXPECT_EQ(search->PosLabel->text(), c.last) << c.photos;
        EXPECT_EQ(filledSlots(), c.lastFilled) << c.photos;
        click(search->Command2);  // past the last page
        EXPECT_EQ(messages.messages.back().text, "No More Records!");
        // Only with two pages can Command3 and Command2 move from one to the other and back.
        if (c.photos > 24) {
            click(search->Command3);
            EXPECT_EQ(search->PosLabel->text(), c.first) << c.photos;
            click(search->Command2);
            EXPECT_EQ(search->PosLabel->text(), c.last) << c.photos;
        }
    }
}

TEST_F(SearchWindowTest, CriteriaFindTheirPhotosAndNothingFoundIsSaid) {
    openAlbum(5);
    db::Connection& album = tresko->context->data.AlbumDB;
    // The doubled quote stores one apostrophe. The text carries an apostrophe, a percent sign, an
    // underscore-free word and capital non-ASCII letters, so each case below tests one kind of
    // character.
    album.execute("UPDATE PhotoAlbum SET Description = 'Anna''s 50% birthday at ŽILINA' WHERE PictureID = 'HD00002'");
    album.execute("UPDATE PhotoAlbum SET Description = 'Annas birthday', PlaceID = 1, NamesInPhoto = '001,' WHERE PictureID = 'HD00004'");
    test::MessageRecorder messages;
    struct Case {
        QString description;
        QString label;
    };
    // "anna's" matches HD00002 only, not "Annas birthday"; "50%" matches the literal percent sign;
    // "žilina" finds "ŽILINA" whatever the case; "_" is taken literally and finds nothing;
    // "birthday" matches both descriptions.
    for (const Case& c : {Case{"anna's", "1 to 1 of 1"}, Case{"50%", "1 to 1 of 1"}, Case{"žilina", "1 to 1 of 1"},
                          Case{"_", "No Records"}, Case{"birthday", "1 to 2 of 2"}}) {
        search->Description->setText(c.description);
        click(search->Command1);
        EXPECT_EQ(search->PosLabel->text(), c.label) << c.description.toStdString();
    }
    // Of the five searches, only the one that found nothing said so.
    EXPECT_EQ(messages.messages.size(), 1u);  // "_" found nothing
    EXPECT_EQ(messages.messages[0].text, "No Records Found!");

    search->Description->clear();
    // Home (PlaceID 1) and Anna (NamesInPhoto '001,') both hold only for HD00004, so one result.
    // The title lists the chosen entries, each followed by ", ".
    search->List1->item(0)->setSelected(true);
    search->List3->item(0)->setSelected(true);
    click(search->Command1);
    EXPECT_EQ(search->PosLabel->text(), "1 to 1 of 1");
    EXPECT_EQ(search->windowTitle(), "Search Results For: Home, Anna, ");

    search->List1->clearSelection();
    search->List3->clearSelection();
    // "19o2" has a letter o in it: the search is refused with a message and the earlier results
    // stay.
    search->FromYear->setText("19o2");
    click(search->Command1);
    EXPECT_TRUE(messages.messages.back().text.contains("1 to 4 digits"));
    EXPECT_EQ(search->PosLabel->text(), "1 to 1 of 1");  // no new search
    // Both ends count, so 1903 to 1904 finds HD00003 and HD00004.
    search->FromYear->setText("1903");
    search->ToYear->setText("1904");
    click(search->Command1);
    EXPECT_EQ(search->PosLabel->text(), "1 to 2 of 2");
    EXPECT_EQ(search->windowTitle(), "Search Results For: From 1903 To 1904");
}

TEST_F(SearchWindowTest, TheSelectionSurvivesPagingAndShiftSelectsARun) {
    // Thirty photos make two pages: 1 to 24 and 25 to 30.
    openAlbum(30);
    click(search->Command1);
    // Slot 1 is position 2 and slot 3 is position 4.
    clickThumbnail(1);
    clickThumbnail(3, Qt::ControlModifier);
    EXPECT_EQ(search->Command14->text(), "Clear Selection (2)");
    EXPECT_TRUE(search->Command11->isEnabled());
    click(search->Command2);
    clickThumbnail(2, Qt::ShiftModifier);  // position 27: 4 to 27 join
    // Position 2 plus positions 4 to 27 make 1 + 24 = 25.
    EXPECT_EQ(tresko->context->state.gSelCount, 25);
    // Slot 2 on the second page is position 27, marked selected.
    EXPECT_TRUE(search->Shape1[2]->isVisible());
    // Command12 goes back to the first page, where positions 2 and 4 are marked and position 3 is
    // not.
    click(search->Command12);
    EXPECT_TRUE(search->Shape1[1]->isVisible());
    EXPECT_FALSE(search->Shape1[2]->isVisible());
    EXPECT_TRUE(search->Shape1[3]->isVisible());
    clickThumbnail(1);  // deselects position 2
    // 25 less the photo at position 2 leaves 24.
    EXPECT_EQ(search->Command14->text(), "Clear Selection (24)");
    click(search->Command14);
    EXPECT_EQ(search->Command14->text(), "No Selection");
    EXPECT_FALSE(search->Command11->isEnabled());
    EXPECT_FALSE(search->Shape1[3]->isVisible());
}

// Thumbnail 10 clicked, then something between it and a Shift-click on thumbnail 1: only what
// clears the selection forgets the photo a Shift-click extends from.
TEST_F(SearchWindowTest, AShiftClickExtendsOnlyFromAPhotoClickedSinceTheSelectionWasCleared) {
    struct Case {
        const char* between;
        std::function<void()> act;
        QStringList selected;
    };
    // After thumbnail 9 (HD00010) is clicked, a Shift-click on thumbnail 0 selects HD00001 to
    // HD00010 only if the start photo is remembered; otherwise it selects HD00001 alone.
    const std::vector<Case> cases = {
        {"nothing", [] {}, test::photoIds(10)},
        {"a new search of three photos",
         [&] {
             // Years 1901 to 1903 keep HD00001 in slot 0, so the Shift-click targets the same
             // photo in every case.
             search->FromYear->setText("1901");
             search->ToYear->setText("1903");
             click(search->Command1);
             ASSERT_EQ(search->PosLabel->text(), "1 to 3 of 3");
         },
         {"HD00001"}},
        {"Clear Selection", [&] { click(search->Command14); }, {"HD00001"}},
        {"the results read again after another window's change",
         [&] { emit tresko->context->data.notifier.photosChanged({}); }, {"HD00001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.between);
        // Twelve photos fit on one page, so thumbnails 0 to 9 are all in view.
        openAlbum(12);
        click(search->Command1);
        clickThumbnail(9);
        c.act();
        clickThumbnail(0, Qt::ShiftModifier);
        QStringList selected = tresko->context->state.gSelected;
        // Sorted, since only which photos are selected matters, not the order they were picked in.
        selected.sort();
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(search->Command14->text(), QString("Clear Selection (%1)").arg(c.selected.size()));
        // The photo clicked is the next run's start.
        clickThumbnail(2, Qt::ShiftModifier);
        EXPECT_TRUE(search->Shape1[2]->isVisible());
        // HD00002 lies between slot 0 and slot 2, so it is selected when the run starts at the
        // photo just clicked.
        EXPECT_TRUE(tresko->context->state.gSelected.contains("HD00002"));
    }
}

TEST_F(SearchWindowTest, EditHandsTheSelectionToTheDataEditor) {
    openAlbum(30);
    click(search->Command1);
    // Slot 5 on the first page is HD00006; slot 0 on the second page is position 25, HD00025.
    clickThumbnail(5);
    click(search->Command2);
    clickThumbnail(0);  // position 25
    click(search->Command5);
    DBeditor* editor = loadedDataEditor(tresko->context->windows);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), "Editing Search Results For: ");
    // With two photos selected, the editor walks only those two.
    EXPECT_EQ(editor->NumRec->text(), "1 of 2");
    EXPECT_EQ(tresko->context->data.rsPhotoAlbum.value("PictureID").toString(), "HD00006");
    EXPECT_FALSE(editor->Command1->isEnabled());
    QTest::mouseClick(editor->NextPhoto, Qt::LeftButton);
    EXPECT_EQ(tresko->context->data.rsPhotoAlbum.value("PictureID").toString(), "HD00025");

    // Closing the editor brings the search back to the page it showed, selection cleared.
    QTest::mouseClick(editor->Command4, Qt::LeftButton);
    // The second page, 25 to 30, is the page the search showed when Edit was pressed.
    EXPECT_EQ(search->PosLabel->text(), "25 to 30 of 30");
    EXPECT_EQ(search->Command14->text(), "No Selection");
    EXPECT_EQ(tresko->context->state.gSelCount, 0);
}

TEST_F(SearchWindowTest, OnePhotoSelectedLetsTheEditorWalkAllResultsFromIt) {
    openAlbum(10);
    click(search->Command1);
    // Slot 6 is HD00007. With one photo selected the editor walks every result, starting at
    // position 7 of 10.
    clickThumbnail(6);
    click(search->Command5);
    DBeditor* editor = loadedDataEditor(tresko->context->windows);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->NumRec->text(), "7 of 10");
}

TEST_F(SearchWindowTest, ASelectionOfTwoThousandPhotosReachesTheEditor) {
    openAlbum(2100);
    click(search->Command1);
    ProgramState& state = tresko->context->state;
    state.gSelected.clear();
    // The selection is written straight into the state: positions 51 to 2050 of the year-ordered
    // results, whose rows are counted from 0, so the first is HD00051.
    for (int position = 51; position <= 2050; ++position) state.gSelected << state.rsSearch.valueAt(position - 1, "PictureID").toString();
    state.gSelCount = 2000;
    click(search->Command5);
    DBeditor* editor = loadedDataEditor(tresko->context->windows);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->NumRec->text(), "1 of 2000");
    EXPECT_EQ(tresko->context->data.rsPhotoAlbum.value("PictureID").toString(), "HD00051");
}

TEST_F(SearchWindowTest, BatchEditOpensOnTheSelectionAndRefreshesThePage) {
    openAlbum(30);
    click(search->Command1);
    click(search->Command2);
    // On the second page, slots 0 and 2 are HD00025 and HD00027.
    clickThumbnail(0);
    clickThumbnail(2);
    bool opened = false;
    // The batch editor is modal, so the click below does not return until it closes. A zero-time
    // timer runs inside that dialog's event loop and drives it from there.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<BatchEdit*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        opened = true;
        dialog->Year->setText("1999");
        test::MessageRecorder messages;
        // Yes only to the confirmation, No to anything else the dialog asks.
        setMessageAnswerer([&](const Message& m) {
            messages.messages.push_back(m);
            return m.text.startsWith("Are you sure") ? MessageAnswer::Yes : MessageAnswer::No;
        });
        QTest::mouseClick(dialog->Command4, Qt::LeftButton);
        EXPECT_EQ(messages.messages[0].text, "Are you sure you want to Update 2 selected records?");
    });
    click(search->Command11);
    EXPECT_TRUE(opened);
    db::Connection& album = tresko->context->data.AlbumDB;
    EXPECT_EQ(album.scalar("SELECT group_concat(PictureID) FROM PhotoAlbum WHERE Year = 1999 ORDER BY PictureID").toString(),
              "HD00025,HD00027");
    // Back on the page it showed, with the selection cleared.
    EXPECT_EQ(search->PosLabel->text(), "25 to 30 of 30");
    EXPECT_EQ(search->Command14->text(), "No Selection");
}

TEST_F(SearchWindowTest, AnEventAddedInTheBatchEditorIsListedWhenItHandsThePhotosBack) {
    openAlbum(3);
    click(search->Command1);
    clickThumbnail(0);
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<BatchEdit*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // Command10 asks for a new event's name, and the answerer gives it "Picnic".
        setInputAnswerer([](const QString&, const QString&) -> std::optional<QString> { return QString("Picnic"); });
        QTest::mouseClick(dialog->Command10, Qt::LeftButton);
        setInputAnswerer({});
        // Not before the photos come back: the lists are filled once, with every person.
        EXPECT_EQ(search->List2->count(), 1);
        test::MessageRecorder messages(MessageAnswer::No);
        setMessageAnswerer([&](const Message& m) {
            messages.messages.push_back(m);
            return m.text.startsWith("Are you sure") ? MessageAnswer::Yes : MessageAnswer::No;
        });
        QTest::mouseClick(dialog->Command4, Qt::LeftButton);
    });
    click(search->Command11);
    QStringList events;
    for (int row = 0; row < search->List2->count(); ++row) events << search->List2->item(row)->text();
    // Once the photos come back, the events list is read again and holds Picnic after Birthday.
    EXPECT_EQ(events, QStringList({"Birthday", "Picnic"}));
    // The people list still holds its one person.
    EXPECT_EQ(search->List3->count(), 1);
}

TEST_F(SearchWindowTest, SearchPagingAndTheRefreshAfterEditsShowTheirProgressWindows) {
    // Sixty photos make three pages: 1 to 24, 25 to 48 and 49 to 60.
    openAlbum(60);
    ProgressCaptions shown;
    struct Case {
        std::function<void()> act;
        QString caption;
        QString label;
    };
    const std::vector<Case> cases = {
        {[&] { click(search->Command1); }, "Search In Progress", "1 to 24 of 60"},
        {[&] { click(search->Command2); }, "Processing Next Page, Please Wait", "25 to 48 of 60"},
        {[&] { click(search->Command3); }, "Processing Previouse Page, Please Wait", "1 to 24 of 60"},
        {[&] { click(search->Command13); }, "Search In Progress", "49 to 60 of 60"},
        {[&] { click(search->Command12); }, "Search In Progress", "1 to 24 of 60"},
        {[&] { emit tresko->context->data.notifier.photosChanged({}); }, "Updating Search Results, Please Wait",
         "1 to 24 of 60"},
    };
    for (const Case& c : cases) {
        c.act();
        // Exactly one progress window per action, with this caption.
        EXPECT_EQ(shown.take(), QStringList{c.caption}) << c.caption.toStdString();
        EXPECT_EQ(search->PosLabel->text(), c.label) << c.caption.toStdString();
        // No progress window stays visible once the action has returned.
        for (QWidget* window : QApplication::topLevelWidgets())
            EXPECT_FALSE(window->objectName() == "Progress" && window->isVisible()) << "closed again";
    }
}

}  // namespace
