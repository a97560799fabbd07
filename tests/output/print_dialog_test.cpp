// The print dialog as a user drives it: its state when it opens, the copies bar, the
// printers it offers, its failures, and a print on the test print server's queue.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>

#include "output/print_dialog.h"
#include "output/printing/printable_page.h"
#include "support/message_recorder.h"
#include "support/pdf_pages.h"
#include "support/pictures.h"
#include "support/print_queue.h"

using namespace tresko;

namespace {

// The warning expected when Print finds copies it cannot use; messages are compared whole, so its
// wording and its \r\n break must match exactly.
const QString kPrintFailure = QStringLiteral(
    "Can not print page, printer not responding or not compatible with this action.\r\nPlease make sure your printer "
    "is connected and configured, and that you selected a valid device!");

// A window that prints what it is given.
class GivenPage : public PrintablePage {
public:
    // Holds one fixed content, by default an empty EditorPrint, and hands it back each time the
    // dialog asks.
    explicit GivenPage(PrintContent content = EditorPrint{}) : content_(std::move(content)) {}
    // Counts the call, then returns content_ by value, so the same content can be printed any
    // number of times.
    PrintContent printContent() override {
        ++asked;
        return content_;
    }
    // The tests expect 0 while a dialog only opens, closes or declines to print, and exactly 1
    // after one print.
    int asked = 0;

private:
    PrintContent content_;
};

enum class Arrow { Upper, Lower };

// Fills a style option with the bar's current state so the style gives the arrow's rectangle as
// drawn, then clicks its centre, so the bar steps by its own singleStep and stops at its own
// limits as it would for a user.
void click(QScrollBar* bar, Arrow arrow) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    // SubLine is the arrow at the bar's start, the top of a vertical bar; AddLine is the one at
    // its end.
    const auto part = arrow == Arrow::Upper ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine;
    const QRect rect = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
    QTest::mouseClick(bar, Qt::LeftButton, {}, rect.center());
}

// The dialog shown as its opener shows it, for the printers given.
std::unique_ptr<frmPrint> shownDialog(const QString& tag, const QStringList& printers, PrintablePage& page) {
    // EXPECT rather than ASSERT, because gtest's fatal assertions compile only in functions
    // returning void; a dialog that failed to load is still returned.
    auto dialog = std::make_unique<frmPrint>(tag, printers, page);
    EXPECT_TRUE(dialog->loaded());
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    return dialog;
}

TEST(PrintDialog, OpensInItsInitialStateWithTheSingleChoicesOfAPhotoForEditorAndZoomOnly) {
    const struct Case {
        const char* tag;
        bool photoChoices;
    } cases[] = {{"Editor", true}, {"Zoom", true}, {"Search", false}, {"Viewer", false}, {"Other", false}};
    // One page serves all five dialogs; asked must still be 0 after the last, so opening alone
    // never fetches content.
    GivenPage page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        auto dialog = shownDialog(QString::fromLatin1(c.tag), {}, page);
        EXPECT_EQ(dialog->windowTitle(), "Print");
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(dialog->Text1->text(), "1");
        // Other tests click Option2 (Monochrome), Option5 (Draft), Option7 (Portrait) and Option9
        // (Fit to page); the buttons checked here are what a fresh dialog has instead.
        EXPECT_TRUE(dialog->Option1->isChecked());
        EXPECT_TRUE(dialog->Option4->isChecked());
        EXPECT_TRUE(dialog->Option8->isChecked());
        EXPECT_TRUE(dialog->Option6->isChecked());
        ASSERT_EQ(dialog->Combo2->count(), 2);
        EXPECT_EQ(dialog->Combo2->itemText(0), "Letter (8.5 x 11 in.)");
        EXPECT_EQ(dialog->Combo2->itemText(1), "Photo Paper (4 x 6 in.)");
        EXPECT_EQ(dialog->Combo2->currentIndex(), 0);
        for (QWidget* choice : std::initializer_list<QWidget*>{dialog->Option6, dialog->Option7, dialog->Option8,
                                                               dialog->Option9, dialog->Combo2})
            EXPECT_EQ(choice->isEnabled(), c.photoChoices) << choice->objectName().toStdString();
        // These stay enabled whatever the tag, among them the copies field Text1 and its bar
        // VScroll2.
        for (QWidget* always : std::initializer_list<QWidget*>{dialog->Option1, dialog->Option2, dialog->Option3,
                                                               dialog->Option5, dialog->Text1, dialog->VScroll2})
            EXPECT_TRUE(always->isEnabled()) << always->objectName().toStdString();
        EXPECT_TRUE(dialog->Frame7->isHidden());
        EXPECT_EQ(page.asked, 0);
    }
}

TEST(PrintDialog, TheCopiesBarsUpperArrowRaisesTheNumberWithinOneToAHundred) {
    // The arrows step by one and stop at the ends: Lower at 1 leaves 1, Upper at 100 leaves 100.
    const struct Case {
        int copies;  // on the bar before the click
        QString typed;
        Arrow arrow;
        QString shown;
    } cases[] = {
        {1, "", Arrow::Upper, "2"},
        {2, "", Arrow::Lower, "1"},
        {1, "", Arrow::Lower, "1"},
        {100, "", Arrow::Upper, "100"},
        {99, "", Arrow::Upper, "100"},
        // What was typed does not move the bar; the bar's next step writes over it.
        {1, "50", Arrow::Upper, "2"},
    };
    GivenPage page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString() + " from " + std::to_string(c.copies));
        auto dialog = shownDialog(QStringLiteral("Editor"), {}, page);
        // Reaches the starting count by Upper clicks alone, 99 of them for the case at 100; the
        // ASSERT confirms each click added exactly one.
        for (int n = 1; n < c.copies; ++n) click(dialog->VScroll2, Arrow::Upper);
        ASSERT_EQ(dialog->Text1->text(), QString::number(c.copies));
        if (!c.typed.isEmpty()) {
            // Selecting first makes the typed text replace the "1" instead of being added to it.
            dialog->Text1->selectAll();
            QTest::keyClicks(dialog->Text1, c.typed);
            ASSERT_EQ(dialog->Text1->text(), c.typed);
        }
        click(dialog->VScroll2, c.arrow);
        EXPECT_EQ(dialog->Text1->text(), c.shown);
    }
}

TEST(PrintDialog, OffersThePrintersInTheirOrderWithTheLastChosen) {
    const auto queue = test::printQueue();
    if (!queue) GTEST_SKIP() << test::kNoPrintQueue;
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    // The system's printer list must be exactly the space-separated names in TRESKO_PRINT_QUEUES,
    // in that order, so the order checked below is known.
    EXPECT_EQ(printers, qEnvironmentVariable("TRESKO_PRINT_QUEUES").split(u' '));
    GivenPage page;
    auto dialog = shownDialog(QStringLiteral("Search"), printers, page);
    ASSERT_EQ(dialog->Combo1->count(), printers.size());
    for (int i = 0; i < printers.size(); ++i) EXPECT_EQ(dialog->Combo1->itemText(i), printers[i]);
    // The selection is the test queue by name, which need not be the first item.
    EXPECT_EQ(dialog->Combo1->currentText(), queue->name);
    EXPECT_TRUE(dialog->Command4->isEnabled());
    EXPECT_FALSE(dialog->lblNoPrinter->isVisible());
}

TEST(PrintDialog, WithoutAPrinterItSaysSoAndCannotPrint) {
    GivenPage page;
    // With an empty printer list the dialog still loads, since shownDialog expects that, but
    // offers no printer.
    auto dialog = shownDialog(QStringLiteral("Editor"), {}, page);
    EXPECT_TRUE(dialog->lblNoPrinter->isVisible());
    EXPECT_EQ(dialog->lblNoPrinter->text(), "No printer is set up on this computer.");
    EXPECT_FALSE(dialog->Combo1->isVisible());
    EXPECT_FALSE(dialog->Command4->isEnabled());
}

TEST(PrintDialog, APrinterThatCannotBeOpenedFailsTheLoadingAndTheDialogIsNeverShown) {
    // The recorder must exist before the dialog, since the warning is raised while the constructor
    // loads.
    test::MessageRecorder messages;
    GivenPage page;
    // Built directly, not through shownDialog, because that helper expects a successful load and
    // shows the window.
    frmPrint dialog(QStringLiteral("Editor"), {QStringLiteral("Tresko_No_Such_Printer")}, page);
    EXPECT_FALSE(dialog.loaded());
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(messages.messages.size(), 1u);
    // This loading failure has its own wording, shorter than kPrintFailure and on one line.
    EXPECT_EQ(messages.messages[0].text,
              "Can not print page. Please make sure your printer is connected and configured, and that you selected a "
              "valid device!");
    EXPECT_EQ(messages.messages[0].title, "Print");
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
}

TEST(PrintDialog, CopiesThatAreNoNumberOrNoneOrPastSixteenBitsFailAndCloseTheDialog) {
    const auto queue = test::printQueue();
    if (!queue) GTEST_SKIP() << test::kNoPrintQueue;
    // One job watches the queue across all seven attempts, so nothingPrinted at the end covers
    // each of them.
    test::QueueJob job(*queue);
    GivenPage page;
    // No number, nothing, zero, 0.4 rounding to zero, a negative, 32768 one past the 16-bit limit
    // 32767, and a comma for a decimal point.
    for (const char* typed : {"two", "", "0", "0.4", "-3", "32768", "2,5"}) {
        SCOPED_TRACE(typed);
        // A fresh recorder per attempt, so a count of 1 means one warning for this attempt.
        test::MessageRecorder messages;
        auto dialog = shownDialog(QStringLiteral("Editor"), {queue->name}, page);
        dialog->Text1->selectAll();
        // Deleting the selection empties the field first; for the empty case keyClicks types
        // nothing, and without this the "1" would stay.
        QTest::keyClick(dialog->Text1, Qt::Key_Delete);
        QTest::keyClicks(dialog->Text1, QString::fromLatin1(typed));
        QTest::mouseClick(dialog->Command4, Qt::LeftButton);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, kPrintFailure);
        EXPECT_EQ(messages.messages[0].title, "Print");
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
        // A failure hides and rejects the dialog, unlike a successful print, which leaves it open.
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
    EXPECT_TRUE(job.nothingPrinted());
}

// The copies typed are read as a number is: blanks around it, a fraction rounded.
TEST(PrintDialog, CopiesTypedAsANumberWithAFractionOrBlanksPrintThatManyRounded) {
    const auto queue = test::printQueue();
    if (!queue) GTEST_SKIP() << test::kNoPrintQueue;
    if (!test::havePoppler()) GTEST_SKIP() << "poppler-utils are missing: scripts/deps installs them";
    const struct Case {
        const char* typed;
        int copies;
    } cases[] = {{"2.0", 2}, {" 3 ", 3}, {"2.5", 2}, {"101", 101}};
    GivenPage page(EditorPrint{{}, "1990", "", "", {}});
    test::QueueJob job(*queue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        test::MessageRecorder messages;
        auto dialog = shownDialog(QStringLiteral("Editor"), {queue->name}, page);
        dialog->Text1->selectAll();
        QTest::keyClicks(dialog->Text1, QString::fromLatin1(c.typed));
        QTest::mouseClick(dialog->Command4, Qt::LeftButton);
        EXPECT_TRUE(messages.messages.empty());
        EXPECT_TRUE(dialog->isVisible());
        const QString pdf = job.waitForPdf();
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_EQ(job.copies(pdf), c.copies);
    }
}

// Photo paper keeps the paper the queue is set up with, here Letter where the queue's usual
// paper is A4; Letter chosen in the dialog is Letter whatever the queue's own.
TEST(PrintDialog, PhotoPaperPrintsOnTheQueuesOwnPaper) {
    const auto queue = test::printQueue();
    if (!queue) GTEST_SKIP() << test::kNoPrintQueue;
    if (!test::havePoppler()) GTEST_SKIP() << "poppler-utils are missing: scripts/deps installs them";
    const struct Case {
        const char* queuePaper;
        int paperChoice;  // in Combo2
        QSizeF page;      // twips, upright
    } cases[] = {{"Letter", 1, QSizeF(12240, 15840)}, {"A4", 1, QSizeF(11906, 16838)}, {"A4", 0, QSizeF(12240, 15840)}};
    GivenPage page(EditorPrint{{}, "1990", "", "", {}});
    test::QueueJob job(*queue);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.queuePaper) + " " + std::to_string(c.paperChoice));
        test::QueuePaper paper(*queue, QString::fromLatin1(c.queuePaper));
        ASSERT_TRUE(paper.set()) << paper.problem().toStdString();
        // Confirms Qt sees the new default before the dialog is built, so a stale default fails
        // here and not at the page size.
        ASSERT_EQ(QPrinterInfo::printerInfo(queue->name).defaultPageSize().key(), c.queuePaper);
        test::MessageRecorder messages;
        auto dialog = shownDialog(QStringLiteral("Editor"), {queue->name}, page);
        QTest::mouseClick(dialog->Option7, Qt::LeftButton);  // Portrait
        dialog->Combo2->setCurrentIndex(c.paperChoice);
        QTest::mouseClick(dialog->Command4, Qt::LeftButton);
        EXPECT_TRUE(messages.messages.empty());
        const QString pdf = job.waitForPdf();
        ASSERT_FALSE(pdf.isEmpty());
        const auto info = test::readPdfInfo(pdf);
        ASSERT_TRUE(info);
        EXPECT_NEAR(info->pageSize.width(), c.page.width(), 30);
        EXPECT_NEAR(info->pageSize.height(), c.page.height(), 30);
    }
}

TEST(PrintDialog, APrintLeavesTheDialogOpenWithItsChoices) {
    const auto queue = test::printQueue();
    if (!queue) GTEST_SKIP() << test::kNoPrintQueue;
    if (!test::havePoppler()) GTEST_SKIP() << "poppler-utils are missing: scripts/deps installs them";
    QTemporaryDir folder;
    const QString photo = folder.filePath(QStringLiteral("p.jpg"));
    ASSERT_TRUE(test::writeJpeg(photo, 400, 300, QColor(220, 30, 30)));
    // The photo's box, 5760 x 4320 twips, is 4 x 3 inches, the same 4:3 shape as the 400 x 300
    // file.
    GivenPage page(EditorPrint{{photo, QRectF(0, 720, 5760, 4320)}, "1990", "Wedding", "Home", {"Anna"}});
    test::QueueJob job(*queue);
    test::MessageRecorder messages;
    auto dialog = shownDialog(QStringLiteral("Editor"), {queue->name}, page);
    // Every choice is moved off its default, so the checks after the print show none was reset.
    QTest::mouseClick(dialog->Option2, Qt::LeftButton);  // Monochrome
    QTest::mouseClick(dialog->Option5, Qt::LeftButton);  // Draft
    QTest::mouseClick(dialog->Option7, Qt::LeftButton);  // Portrait
    QTest::mouseClick(dialog->Option9, Qt::LeftButton);  // Fit to page
    dialog->Combo2->setCurrentIndex(1);                  // Photo Paper
    // Two Upper clicks take the copies from 1 to 3.
    click(dialog->VScroll2, Arrow::Upper);
    click(dialog->VScroll2, Arrow::Upper);
    QTest::mouseClick(dialog->Command4, Qt::LeftButton);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(page.asked, 1);

    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->Frame7->isHidden());
    EXPECT_EQ(dialog->ProgressBar1->value(), 100);
    EXPECT_EQ(dialog->Text1->text(), "3");
    for (QRadioButton* chosen : {dialog->Option2, dialog->Option5, dialog->Option7, dialog->Option9})
        EXPECT_TRUE(chosen->isChecked()) << chosen->objectName().toStdString();
    EXPECT_EQ(dialog->Combo2->currentIndex(), 1);

    const QString pdf = job.waitForPdf();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(job.copies(pdf), 3);
    const auto info = test::readPdfInfo(pdf);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pages, 3);
    // The 4 x 6 inch page of a fitted photo, upright.
    EXPECT_NEAR(info->pageSize.width(), 5760, 30);
    EXPECT_NEAR(info->pageSize.height(), 8640, 30);
    // Monochrome: the red photo prints grey, where the fit puts it.
    const QImage rendered = test::renderPdfPage(pdf, 72);
    const QRgb middle = rendered.pixel(5760 / 2 / 20, (300 + 4320 / 2) / 20);
    // Red, green and blue within 8 of each other means grey; under 200 means darker than blank
    // paper.
    EXPECT_LE(std::abs(qRed(middle) - qGreen(middle)), 8);
    EXPECT_LE(std::abs(qRed(middle) - qBlue(middle)), 8);
    EXPECT_LT(qGray(middle), 200);
}

// "editor" differs from "Editor" only in case, and gives no print, no message and no content
// request.
TEST(PrintDialog, ATagThatNamesNoLayoutPrintsNothingAndStaysOpen) {
    const auto queue = test::printQueue();
    if (!queue) GTEST_SKIP() << test::kNoPrintQueue;
    test::QueueJob job(*queue);
    test::MessageRecorder messages;
    GivenPage page;
    auto dialog = shownDialog(QStringLiteral("editor"), {queue->name}, page);
    QTest::mouseClick(dialog->Command4, Qt::LeftButton);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->Frame7->isHidden());
    EXPECT_EQ(page.asked, 0);
    EXPECT_TRUE(job.nothingPrinted());
}

TEST(PrintDialog, CloseClosesIt) {
    GivenPage page;
    auto dialog = shownDialog(QStringLiteral("Viewer"), {}, page);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(page.asked, 0);
}

}  // namespace
