/*
 * Checks the Year Wizard, which tabulates the years from a chosen person's birth year up to a
 * current year, with the person's age and an X wherever another photo of that person in the year
 * shares the chosen place or event. Clicking a year writes it to the data editor's Year box. The
 * fixture seeds two events, two places, four people and seven photos, builds the album and opens
 * the data editor on the yearless photo. Tests either build a wizard directly with a fixed current
 * year, or go through findYear, which checks the editor's choices, may prompt for a missing birth
 * year and shows the wizard modally. runFindYear polls for that modal window, and the table
 * helpers read and click grid cells.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "editing/year_wizard.h"
#include "platform/bound/bound_combo.h"
#include "platform/bound/bound_text.h"
#include "platform/bound/data_list.h"
#include "platform/twips.h"
#include "support/hover.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"

using namespace tresko;

namespace {

// Events: 1 Wedding, 2 Birthday. Places: 1 Home, 2 Park. People: 1 Anna (no birth
// year), 2 Bob (1995), 3 Cyril (1990, a relative of Anna), 4 Dora (1950, a relative).
// The data editor opens on HD00001, the photo without a year, which shows all four at
// the Wedding at Home, Bob's position marked. Bob's other photos:
//   1995 no place or event; 1996 Home, Birthday; 1997 Park, Wedding;
//   1998 Home, Wedding; 2000 Home, Wedding (with Anna).
// 1999 Home, Wedding shows only Cyril.
class YearWizardTest : public ::testing::Test {
protected:
    YearWizardTest()
        : tresko({}, {"HD00001", "HD00002", "HD00003", "HD00004", "HD00005", "HD00006", "HD00007"}) {
        db::Connection& album = tresko.context->data.AlbumDB;
        album.execute("INSERT INTO Events (EventName) VALUES ('Wedding'), ('Birthday')");
        album.execute("INSERT INTO Places (PlaceName) VALUES ('Home'), ('Park')");
        // Anna's missing birth year lets the prompt test run; Cyril and Dora have relationID 1,
        // Anna's AppearancesID.
        album.execute("INSERT INTO Appearances (AppearancesNames, BirthYear, relationID) VALUES ('Anna', NULL, 0), "
                      "('Bob', 1995, 0), ('Cyril', 1990, 1), ('Dora', 1950, 1)");
        // Arguments are year, PlaceID, EventID and the names list. HD00001 stays yearless, so it
        // adds no row to any table.
        photo("HD00001", {}, 1, 1, "001,002,003,004,");
        // This coordinate entry is what makes the editor list Bob as "*Bob" in the photo, as the
        // fixture comment says.
        album.execute("UPDATE PhotoAlbum SET NamesCords = '002-0100X0100,' WHERE PictureID = 'HD00001'");
        photo("HD00002", 1996, 1, 2, "002,");
        photo("HD00003", 1997, 2, 1, "003,002,");
        photo("HD00004", 1998, 1, 1, "002,");
        photo("HD00005", 1999, 1, 1, "003,");
        photo("HD00006", 2000, 1, 1, "001,002,");
        // A year with no place or event gives Bob a 1995 row with no marks; the scrolling test
        // later rewrites this photo for Dora.
        photo("HD00007", 1995, {}, {}, "002,");
        tresko.requeryShared();
        tresko.window->mnuBuildAlbum->trigger();
        editor = loadedDataEditor(tresko.context->windows);
        // Throws from the constructor so a missing editor fails there instead of as a null
        // dereference in a test.
        if (!editor) throw std::runtime_error("no data editor");
    }

    // Resets the answerer replaced by the birth-year test, whose lambda captures that test's
    // locals.
    ~YearWizardTest() override { setInputAnswerer({}); }

    void photo(const QString& id, const QVariant& year, const QVariant& place, const QVariant& event,
               const QString& names) {
        tresko.context->data.AlbumDB.execute(
            "UPDATE PhotoAlbum SET Year = ?, PlaceID = ?, EventID = ?, NamesInPhoto = ? WHERE PictureID = ?",
            {year, place, event, names, id});
    }

    void setBirthYear(const QString& name, const QVariant& year) {
        tresko.context->data.AlbumDB.execute("UPDATE Appearances SET BirthYear = ? WHERE AppearancesNames = ?",
                                             {year, name});
    }

    QVariant birthYear(const QString& name) {
        return tresko.context->data.AlbumDB.scalar("SELECT BirthYear FROM Appearances WHERE AppearancesNames = ?",
                                                   {name});
    }

    // Passes the editor's names list, both combos and the Year box as the source of the wizard's
    // choices and the target of the chosen year.
    YearWizardCaller caller() { return {editor->List2, editor->PlacesDrp, editor->EventsDrp, editor->Year, editor, {}}; }

    // Chooses the place, the event and a name of the photo as the user does.
    void choose(const QString& place, const QString& event, const QString& name) {
        // findText gives -1 for an unknown entry, which leaves the combo with nothing chosen.
        editor->PlacesDrp->setCurrentIndex(editor->PlacesDrp->findText(place));
        editor->EventsDrp->setCurrentIndex(editor->EventsDrp->findText(event));
        for (int row = 0; row < editor->List2->count(); ++row) {
            if (editor->List2->item(row)->text() != name) continue;
            editor->List2->setCurrentRow(row);
            // The row is also clicked through the viewport so the list gets the same mouse
            // handling a user's click would give.
            QTest::mouseClick(editor->List2->viewport(), Qt::LeftButton, {},
                              editor->List2->visualItemRect(editor->List2->item(row)).center());
            return;
        }
        // ADD_FAILURE records the missing name without stopping the test.
        ADD_FAILURE() << "no " << name.toStdString() << " in the photo";
    }

    // The wizard loaded for this year, shown as the user sees it.
    std::unique_ptr<YearWizard> shownWizard(int currentYear) {
        auto wizard = std::make_unique<YearWizard>(*tresko.context, caller(), currentYear, editor);
        wizard->show();
        // Hovering, clicking and rowAt need a laid-out, exposed table, so the wizard is waited for
        // before it is handed back.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
        return wizard;
    }

    // Runs Find Year; when the wizard opens it is handed to act, which has to close it.
    // Returns whether the wizard opened.
    bool runFindYear(const std::function<void(YearWizard&)>& act = {}) {
        // findYear blocks while the wizard is modal, so the check has to run from a timer inside
        // that loop.
        bool opened = false;
        QTimer poll;
        poll.setSingleShot(true);
        poll.setInterval(0);
        // Until the wizard is the active modal widget the timer restarts itself, which also waits
        // out the birth-year prompt. When findYear returns without a wizard, the local timer is
        // destroyed and the polling stops.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* wizard = qobject_cast<YearWizard*>(QApplication::activeModalWidget());
            if (!wizard) {
                poll.start();
                return;
            }
            opened = true;
            if (act) act(*wizard);
            else wizard->close();
            // A wizard left open would keep findYear from returning, so the failure is recorded
            // and the dialog rejected.
            if (wizard->isVisible()) {
                ADD_FAILURE() << "the wizard stayed open";
                wizard->reject();
            }
        });
        poll.start();
        findYear(*tresko.context, caller());
        return opened;
    }

    // Returns null when the grid is absent; tests assert on it before use.
    static QTableWidget* table(YearWizard& wizard) { return wizard.findChild<QTableWidget*>("MSFlexGrid1"); }

    static QString text(QTableWidget* grid, int row, int column) {
        const QTableWidgetItem* cell = grid->item(row, column);
        // A cell with no item reads as an empty string, which is how the empty last row is
        // compared.
        return cell ? cell->text() : QString();
    }

    static QStringList rowTexts(QTableWidget* grid, int row) {
        QStringList texts;
        for (int column = 0; column < grid->columnCount(); ++column) texts << text(grid, row, column);
        return texts;
    }

    static int rowOfYear(QTableWidget* grid, const QString& year) {
        // Starts at row 1 to skip the header row; -1 when no row shows that year.
        for (int row = 1; row < grid->rowCount(); ++row)
            if (text(grid, row, 0) == year) return row;
        return -1;
    }

    static void clickCell(QTableWidget* grid, int row, int column) {
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        // A row scrolled out of view would put the click on another row, so this fails clearly
        // instead.
        ASSERT_TRUE(grid->viewport()->rect().contains(cell.center())) << "row " << row << " is out of view";
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    test::MainWindowFixture tresko;
    DBeditor* editor = nullptr;
};

TEST_F(YearWizardTest, ListsTheYearsFromBirthWithAgesAndMarksAndSelectsTheFirstYearWithBoth) {
    choose("Home", "Wedding", "*Bob");
    auto wizard = shownWizard(2000);
    QTableWidget* grid = table(*wizard);
    ASSERT_TRUE(grid);

    // The header row names the columns; a marked name keeps its "*".
    const QStringList header = {"Year    ", "*Bob      ", "Home  ", "Wedding  "};
    // Row 0 repeats the column captions, padded with spaces, that the horizontal header also shows
    // in bold.
    EXPECT_EQ(rowTexts(grid, 0), header);
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(grid->horizontalHeaderItem(column)->text(), header[column]);
        EXPECT_TRUE(grid->horizontalHeaderItem(column)->font().bold());
    }
    EXPECT_TRUE(grid->horizontalHeader()->isVisible());

    const std::vector<QStringList> years = {
        {"1995", "Age 0", "", ""},    // no place or event
        {"1996", "Age 1", "X", ""},   // Home at a birthday
        {"1997", "Age 2", "", "X"},   // a wedding in the park
        {"1998", "Age 3", "X", "X"},
        {"1999", "Age 4", "", ""},    // only Cyril
        {"2000", "Age 5", "X", "X"},
    };
    // Bob is born 1995 and the current year is 2000, so there are six year rows (1995 to 2000),
    // plus the header row and one empty row: 8.
    ASSERT_EQ(grid->rowCount(), 1 + 6 + 1);
    for (int row = 1; row <= 6; ++row) EXPECT_EQ(rowTexts(grid, row), years[row - 1]) << "row " << row;
    EXPECT_EQ(rowTexts(grid, 7), (QStringList{"", "", "", ""}));  // the empty last row

    // 1998 is the first year whose photo of Bob is both at Home and at a Wedding; counting from
    // the 1995 row at 1, that is row 4. The selection covers all four cells of that row.
    EXPECT_EQ(wizard->firstRowWithBothMarks(), 4);
    EXPECT_EQ(grid->currentRow(), 4);
    const QList<QTableWidgetItem*> selected = grid->selectedItems();
    ASSERT_EQ(selected.size(), 4);
    for (const QTableWidgetItem* cell : selected) EXPECT_EQ(cell->row(), 4);
    EXPECT_EQ(grid->rowAt(0), 1);  // no scrolling for an early row
}

TEST_F(YearWizardTest, TheWindowAndItsCellsLookAsDesigned) {
    choose("Home", "Wedding", "*Bob");
    auto wizard = shownWizard(2000);
    EXPECT_EQ(wizard->objectName(), "YearWizard");
    EXPECT_EQ(wizard->windowTitle(), "Year Wizard");
    // Both sizes are given in twips and converted with the same helper the wizard uses; the height
    // is the designed height less 300 twips.
    EXPECT_EQ(wizard->size(), QSize(twipsToPixels(4425), twipsToPixels(6585 - 300)));
    const Qt::WindowFlags flags = wizard->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    QTableWidget* grid = table(*wizard);
    EXPECT_EQ(grid->columnCount(), 4);
    EXPECT_EQ(grid->font().family(), "Liberation Sans");
    EXPECT_DOUBLE_EQ(grid->font().pointSizeF(), 10.5);
    EXPECT_EQ(grid->horizontalHeader()->height(), twipsToPixels(300));
    EXPECT_EQ(grid->rowHeight(1), twipsToPixels(350));
    EXPECT_EQ(grid->rowHeight(6), twipsToPixels(350));

    // Year cells are bold on a coloured background, the age column is plain, and the X marks are
    // 16-point bold and centred while the age column stays left-aligned.
    const QTableWidgetItem* year = grid->item(2, 0);
    EXPECT_TRUE(year->font().bold());
    EXPECT_EQ(year->background().color(), QColor(180, 200, 220));
    EXPECT_FALSE(grid->item(2, 1)->font().bold());
    for (int column : {2, 3}) {
        const QTableWidgetItem* mark = grid->item(4, column);
        EXPECT_TRUE(mark->font().bold());
        EXPECT_DOUBLE_EQ(mark->font().pointSizeF(), 16);
        EXPECT_EQ(Qt::Alignment(mark->textAlignment()) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }
    EXPECT_EQ(Qt::Alignment(grid->item(4, 1)->textAlignment()) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    auto* help = wizard->findChild<QGroupBox*>("Help");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->title(), "Help");
    auto* text = help->findChild<QPlainTextEdit*>("Text1");
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->palette().color(QPalette::Base), QColor(192, 192, 192));
    EXPECT_EQ(text->toPlainText(),
              "Use this table to determine the Year the current photo was taken. This table shows you what is the year "
              "with the selected name's age. It also shows in which years you have photos with the same Place Event "
              "and selected Name.\nClick the Year that matches the year the current photo was taken.\n");
}

TEST_F(YearWizardTest, TheRangeOfYearsRunsFromTheBirthYearToThisYear) {
    struct Case {
        QVariant born;
        int rows;          // year rows
        QString lastRow;   // texts of the last year row
    };
    // Rows = current year - birth year + 1, never below zero: born 1999 gives 2000 - 1999 + 1 = 2
    // rows, the last reading "2000 Age 1". A text "1998" counts as the number, and no birth year
    // gives no year rows.
    const std::vector<Case> cases = {
        {2000, 1, "2000 Age 0"},   // born this year
        {2001, 0, ""},             // born after this year
        {1999, 2, "2000 Age 1"},
        {"1998", 3, "2000 Age 2"}, // a year stored as text
        {QVariant(), 0, ""},       // no birth year at all
    };
    // Cyril's photos never pair Park with Birthday, so no row has both marks and nothing is
    // selected in any case.
    choose("Park", "Birthday", "Cyril");
    for (const Case& c : cases) {
        setBirthYear("Cyril", c.born);
        auto wizard = shownWizard(2000);
        QTableWidget* grid = table(*wizard);
        const std::string what = c.born.toString().toStdString();
        // The header row and the empty last row are present even with no year rows.
        ASSERT_EQ(grid->rowCount(), c.rows + 2) << what;
        EXPECT_EQ(rowTexts(grid, 0)[1], "Cyril      ") << what;
        if (c.rows > 0) {
            EXPECT_EQ(text(grid, c.rows, 0) + " " + text(grid, c.rows, 1), c.lastRow) << what;
        }
        EXPECT_EQ(rowTexts(grid, c.rows + 1), (QStringList{"", "", "", ""})) << what;
        EXPECT_TRUE(grid->selectedItems().isEmpty()) << what;
    }
}

TEST_F(YearWizardTest, WithoutAYearOfBothMarksNothingIsSelected) {
    // Park and Birthday: 1996 has the birthday at home, 1997 the park at a wedding.
    choose("Park", "Birthday", "*Bob");
    auto wizard = shownWizard(2000);
    QTableWidget* grid = table(*wizard);
    EXPECT_EQ(rowTexts(grid, 2), (QStringList{"1996", "Age 1", "", "X"}));
    EXPECT_EQ(rowTexts(grid, 3), (QStringList{"1997", "Age 2", "X", ""}));
    // 0, the header row, is the result when no year row has both marks.
    EXPECT_EQ(wizard->firstRowWithBothMarks(), 0);
    EXPECT_TRUE(grid->selectedItems().isEmpty());
    EXPECT_EQ(grid->rowAt(0), 1);
}

TEST_F(YearWizardTest, ALateFirstYearWithBothMarksIsScrolledSevenRowsBelowTheTop) {
    struct Case {
        int year;  // Dora's photo at the Wedding at Home; she was born in 1950
        int row;
        int top;
    };
    choose("Home", "Wedding", "Dora");
    // Dora's row is year - 1950 + 1. Up to row 13 the table does not scroll (top row 1); from row
    // 14 on, the top row is the selected row minus 7, e.g. 1963 is row 14 with row 7 at the top.
    for (const Case& c : {Case{1962, 13, 1}, Case{1963, 14, 7}, Case{1969, 20, 13}, Case{1990, 41, 34}}) {
        // Only this photo shows Dora at a Wedding at Home with a year, so it alone decides the
        // selected row.
        photo("HD00007", c.year, 1, 1, "004,");
        auto wizard = shownWizard(2000);
        QTableWidget* grid = table(*wizard);
        EXPECT_EQ(text(grid, c.row, 0), QString::number(c.year));
        EXPECT_EQ(grid->currentRow(), c.row) << c.year;
        EXPECT_EQ(grid->rowAt(0), c.top) << c.year;
        EXPECT_TRUE(grid->horizontalHeader()->isVisible()) << c.year;  // the header row stays in view
    }
}

TEST_F(YearWizardTest, OverTheSelectedRowThePointerIsACrossAndTheSelectionTurnsGold) {
    choose("Home", "Wedding", "*Bob");
    auto wizard = shownWizard(2000);
    QTableWidget* grid = table(*wizard);
    auto over = [&](int row, int column) {
        test::hover(grid->viewport(), grid->visualRect(grid->model()->index(row, column)).center());
    };
    // Over any cell of the selected row the pointer is a cross and the highlight is gold;
    // elsewhere it is an arrow and the dark red highlight returns.
    over(4, 2);
    EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(grid->palette().color(QPalette::Highlight), QColor(255, 200, 22));
    over(5, 0);
    EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(grid->palette().color(QPalette::Highlight), QColor(128, 0, 0));
    over(4, 0);
    EXPECT_EQ(grid->palette().color(QPalette::Highlight), QColor(255, 200, 22));
    // A click on another column moves the choice there.
    clickCell(grid, 2, 1);
    EXPECT_TRUE(wizard->isVisible());
    over(4, 0);
    EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::ArrowCursor);
    over(2, 3);
    EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::CrossCursor);
}

TEST_F(YearWizardTest, TheChecksRunEventPlaceNameWithTheirMessagesAndFocus) {
    struct Case {
        bool event, place, name;
        QString message;
    };
    const std::vector<Case> cases = {
        {false, false, false, "Please Choose Event"},
        {false, true, true, "Please Choose Event"},
        {true, false, false, "Please Choose Place"},
        {true, false, true, "Please Choose Place"},
        {true, true, false, "Please Select Name"},
    };
    for (const Case& c : cases) {
        choose("Home", "Wedding", "*Bob");
        if (!c.event) editor->EventsDrp->setCurrentIndex(-1);
        if (!c.place) editor->PlacesDrp->setCurrentIndex(-1);
        if (!c.name) editor->List2->clearSelection();
        test::MessageRecorder messages;
        EXPECT_FALSE(runFindYear()) << c.message.toStdString();
        ASSERT_EQ(messages.messages.size(), 1u) << c.message.toStdString();
        EXPECT_EQ(messages.messages[0].text, c.message);
        EXPECT_EQ(messages.messages[0].title, "Tresko");
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::None);
        EXPECT_EQ(messages.messages[0].buttons, MessageButtons::Ok);
        // Focus moves to the widget for the first missing choice.
        QWidget* focus = c.message == "Please Choose Event"   ? static_cast<QWidget*>(editor->EventsDrp)
                         : c.message == "Please Choose Place" ? static_cast<QWidget*>(editor->PlacesDrp)
                                                              : static_cast<QWidget*>(editor->List2);
        EXPECT_EQ(editor->window()->focusWidget(), focus) << c.message.toStdString();
    }
    // Focus alone does not choose a name.
    test::MessageRecorder messages;
    // The last case cleared the selection while List2 kept focus, so focus without a selected row
    // is still refused.
    EXPECT_FALSE(runFindYear());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Please Select Name");
}

TEST_F(YearWizardTest, AnEventOrPlaceTextThatNamesNoEntryCountsAsNotChosen) {
    choose("Home", "Wedding", "*Bob");
    for (db::BoundCombo* list : {editor->EventsDrp, editor->PlacesDrp}) {
        // An editable combo with text that matches no entry and index -1 counts as not chosen, so
        // the event message comes first and the place message only once the event is set.
        list->setEditable(true);
        list->setCurrentIndex(-1);
        list->setEditText("Nowhere");
    }
    test::MessageRecorder messages;
    EXPECT_FALSE(runFindYear());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Please Choose Event");
    editor->EventsDrp->setCurrentIndex(editor->EventsDrp->findText("Wedding"));
    EXPECT_FALSE(runFindYear());
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text, "Please Choose Place");
}

TEST_F(YearWizardTest, AMissingBirthYearIsAskedForAndOnlyFourDigitsAreStored) {
    struct Case {
        std::optional<QString> answer;
        QVariant stored;   // invalid: nothing stored
        bool refused;      // the invalid-entry message
    };
    const std::vector<Case> cases = {
        {QString("1977"), 1977, false},
        {QString("  1980 "), 1980, false},
        {QString("77"), QVariant(), true},
        {QString("19a7"), QVariant(), true},
        {QString("19777"), QVariant(), true},
        {QString("-977"), QVariant(), true},
        {QString(""), QVariant(), false},
        {QString("   "), QVariant(), false},
        {std::nullopt, QVariant(), false},
    };
    choose("Home", "Wedding", "Anna");
    for (const Case& c : cases) {
        const std::string what = c.answer.value_or("<cancelled>").toStdString();
        setBirthYear("Anna", QVariant());
        QStringList asked;
        // The lambda captures this loop's case and asked by reference; both outlive runFindYear,
        // which is the only caller of it.
        setInputAnswerer([&](const QString& prompt, const QString& title) {
            asked << prompt << title;
            return c.answer;
        });
        test::MessageRecorder messages;
        QString firstYear;
        const bool opened = runFindYear([&](YearWizard& wizard) {
            firstYear = text(table(wizard), 1, 0);
            wizard.close();
        });
        EXPECT_EQ(asked, (QStringList{"Please enter Year Of Birth for Anna (4 digits, i.e 1977)", "Find Year"})) << what;
        EXPECT_EQ(birthYear("Anna"), c.stored) << what;
        // The wizard opens only when a year was stored, and its first year row is that birth year.
        EXPECT_EQ(opened, c.stored.isValid()) << what;
        if (opened) {
            EXPECT_EQ(firstYear, c.stored.toString()) << what;
        }
        if (c.refused) {
            ASSERT_EQ(messages.messages.size(), 1u) << what;
            EXPECT_EQ(messages.messages[0].text, "Invalid entry, please try again");
            EXPECT_EQ(messages.messages[0].title, "Find Year");
            EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
        } else {
            EXPECT_TRUE(messages.messages.empty()) << what;
        }
    }

    // With a birth year stored nobody asks again.
    setInputAnswerer([](const QString&, const QString&) -> std::optional<QString> {
        ADD_FAILURE() << "asked again";
        return std::nullopt;
    });
    setBirthYear("Anna", 1977);
    EXPECT_TRUE(runFindYear());
}

TEST_F(YearWizardTest, AClickOnAYearWritesTheYearBoxAndLeavingThePhotoStoresIt) {
    choose("Home", "Wedding", "*Bob");
    ASSERT_EQ(editor->Year->text(), "");
    int selected = 0;
    const bool opened = runFindYear([&](YearWizard& wizard) {
        QTableWidget* grid = table(wizard);
        selected = grid->currentRow();
        // A click in another column only moves the choice; the wizard stays open.
        clickCell(grid, rowOfYear(grid, "1996"), 2);  // another column: only the choice moves
        EXPECT_TRUE(wizard.isVisible());
        EXPECT_EQ(grid->currentRow(), rowOfYear(grid, "1996"));
        // A click in the year column writes that year to the editor's Year box and closes the
        // wizard.
        clickCell(grid, rowOfYear(grid, "1997"), 0);
        EXPECT_FALSE(wizard.isVisible());
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(selected, 4);  // 1998 at the Wedding at Home
    EXPECT_EQ(editor->Year->text(), "1997");
    // The Year box is only text until the editor leaves the photo; moving to the next photo stores
    // it on HD00001.
    QTest::mouseClick(editor->NextPhoto, Qt::LeftButton);
    EXPECT_EQ(tresko.context->data.AlbumDB.scalar("SELECT Year FROM PhotoAlbum WHERE PictureID = 'HD00001'").toInt(),
              1997);
}

TEST_F(YearWizardTest, TheEmptyLastRowAndTheCloseBoxWriteNothing) {
    choose("Home", "Wedding", "*Bob");
    editor->Year->setText("1950");
    ASSERT_TRUE(runFindYear([&](YearWizard& wizard) { wizard.close(); }));
    EXPECT_EQ(editor->Year->text(), "1950");

    ASSERT_TRUE(runFindYear([&](YearWizard& wizard) {
        QTableWidget* grid = table(wizard);
        const int last = grid->rowCount() - 1;
        // Scrolling first puts the empty last row in view, which clickCell requires.
        grid->scrollToBottom();
        // The empty row's year cell writes nothing and leaves the wizard open.
        clickCell(grid, last, 0);
        EXPECT_TRUE(wizard.isVisible());
        wizard.close();
    }));
    EXPECT_EQ(editor->Year->text(), "1950");
}

TEST_F(YearWizardTest, ThePeopleListKeepsItsRelationFilter) {
    // Anna's relatives: Cyril and Dora.
    editor->Combo1->setCurrentIndex(editor->Combo1->findText("Anna"));
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
    // editor's relation filter.
    emit editor->Combo1->activated(editor->Combo1->currentIndex());
    db::Recordset& people = tresko.context->data.rsAppearances;
    const QString narrowed = people.source();
    ASSERT_EQ(editor->DataList1->count(), 2);

    choose("Home", "Wedding", "*Bob");
    // Neither a successful run nor one refused for a missing event may change the people
    // recordset's source or the number of names listed.
    EXPECT_TRUE(runFindYear());
    EXPECT_EQ(people.source(), narrowed);
    EXPECT_EQ(editor->DataList1->count(), 2);

    test::MessageRecorder messages;
    editor->EventsDrp->setCurrentIndex(-1);
    EXPECT_FALSE(runFindYear());
    EXPECT_EQ(people.source(), narrowed);
    EXPECT_EQ(editor->DataList1->count(), 2);
}

}  // namespace
