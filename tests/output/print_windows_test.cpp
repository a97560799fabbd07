// File > Print... from each window that prints: the dialog opens with the window's Tag, and
// its Print sends the window's page through the test print server's queue; the start page
// prints nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "browsing/zoom_openers.h"
#include "browsing/viewer_openers.h"
#include "browsing/search_openers.h"
#include "browsing/search_window.h"
#include "browsing/viewer_window.h"
#include "browsing/zoom_window.h"
#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "platform/bound/bound_text.h"
#include "output/print_dialog.h"
#include "output/printing/page_printing.h"
#include "platform/twips.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/pdf_pages.h"
#include "support/pictures.h"
#include "support/print_queue.h"

using namespace tresko;

namespace {

constexpr int kPhotos = 9;
constexpr int kRenderDpi = 144;
constexpr double kNear = 30;

// One colour a photo, each far enough from the others to be told apart on a rendered page;
// the photos with people are not red, the colour of the names grids' markers.
const QColor kColours[kPhotos] = {QColor(40, 70, 210),  QColor(30, 170, 60),  QColor(235, 200, 20),
                                  QColor(200, 40, 200), QColor(30, 190, 200), QColor(240, 130, 20),
                                  QColor(110, 40, 160), QColor(120, 70, 30),  QColor(220, 30, 30)};

// Nine landscape photos of 456 x 342 pixels (shown at their own size in the zoom window)
// with thumbnails of their colour, without years; HD00001 and HD00002 show Anna, and Bob marked where he stands, at a wedding at home.
class PrintWindowsTest : public ::testing::Test {
public:
    PrintWindowsTest() : tresko({}, test::photoIds(kPhotos)) {
        db::Connection& album = tresko.context->data.AlbumDB;
        album.execute("INSERT INTO Appearances (AppearancesNames) VALUES ('Anna'), ('Bob')");
        album.execute("INSERT INTO Events (EventName) VALUES ('Wedding')");
        album.execute("INSERT INTO Places (PlaceName) VALUES ('Home')");
        album.execute("UPDATE PhotoAlbum SET NamesInPhoto = '001,002,', NamesCords = '002-2880X1440,', EventID = 1, "
                      "PlaceID = 1 WHERE PictureID IN ('HD00001', 'HD00002')");
        for (int n = 1; n <= kPhotos; ++n) {
            const QString name = QStringLiteral("%1.jpg").arg(n, 5, 10, QLatin1Char('0'));
            test::writeJpeg(tresko.folder.path(QStringLiteral("Photos/") + name), 456, 342, kColours[n - 1]);
            test::writeJpeg(tresko.folder.path(QStringLiteral("Thumbnails/") + name), 73, 55, kColours[n - 1]);
        }
        tresko.requeryShared();
    }

    Viewer* openViewer() {
        tresko.window->findChild<QAction*>("mnuSubAlbums(0)")->trigger();
        return loadedViewer(tresko.context->windows);
    }

    // The zoom window on the photo of a viewer tile.
    Zoom* zoomOn(int slot) {
        Viewer* viewer = openViewer();
        QTest::mouseClick(viewer->Image1[slot], Qt::LeftButton);
        QTest::mouseClick(viewer->Command6, Qt::LeftButton);
        return loadedZoom(tresko.context->windows);
    }

    // File > Print...: the dialog that opens gets the choices, prints and is closed.
    // Returns the Tag it opened with, empty when none opened.
    QString printFromMenu(const std::function<void(frmPrint&)>& choose) {
        QString tag;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<frmPrint*>(QApplication::activeModalWidget());
            if (!dialog) return;
            tag = dialog->tag();
            choose(*dialog);
            QTest::mouseClick(dialog->Command4, Qt::LeftButton);
            QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        });
        tresko.window->mnuPrint->trigger();
        return tag;
    }

    test::MainWindowFixture tresko;
};

// Each photo's colour found on the rendered page where it should have printed.
void expectPhotosAt(const QImage& page, const std::vector<std::pair<int, QRectF>>& photos) {
    for (const auto& [photo, place] : photos) {
        SCOPED_TRACE(photo);
        const QRectF box = test::colourBox(page, kColours[photo - 1], kRenderDpi);
        ASSERT_FALSE(box.isEmpty());
        EXPECT_NEAR(box.left(), place.left(), kNear);
        EXPECT_NEAR(box.top(), place.top(), kNear);
        EXPECT_NEAR(box.right(), place.right(), kNear);
        EXPECT_NEAR(box.bottom(), place.bottom(), kNear);
    }
}

TEST_F(PrintWindowsTest, FromTheStartPageNothingOpens) {
    test::MessageRecorder messages;
    ASSERT_TRUE(tresko.window->mnuPrint->isEnabled());
    ASSERT_EQ(tresko.window->activeChildName(), "Startup");
    EXPECT_EQ(printFromMenu([](frmPrint&) {}), "");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "You can print only from the: Build, Search, View or Zoom Album");
    EXPECT_EQ(messages.messages[0].title, "Print");
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(messages.messages[0].buttons, MessageButtons::Ok);
}

// A window's page as File > Print... sends it through the print queue.
struct WindowCase {
    const char* name;
    std::function<void(PrintWindowsTest&)> open;  // makes the window active
    const char* tag;
    std::function<void(frmPrint&)> choose;
    QSizeF page;  // twips, as viewed
    std::vector<std::pair<int, QRectF>> photos;  // a photo's number and where it prints
};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.name;
}

class PrintWindowCase : public PrintWindowsTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(PrintWindowCase, PrintsTheWindowsPageOnTheQueue) {
    const auto queue = test::printQueue();
    if (!queue) GTEST_SKIP() << test::kNoPrintQueue;
    if (!test::havePoppler()) GTEST_SKIP() << "poppler-utils are missing: scripts/deps installs them";
    const WindowCase& c = GetParam();
    c.open(*this);
    test::QueueJob job(*queue);
    test::MessageRecorder messages;
    EXPECT_EQ(printFromMenu(c.choose), QString::fromLatin1(c.tag));
    EXPECT_TRUE(messages.messages.empty());

    const QString pdf = job.waitForPdf();
    ASSERT_FALSE(pdf.isEmpty());
    const auto info = test::readPdfInfo(pdf);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pages, 1);
    // The paper is upright; a landscape page lies on it turned.
    const bool landscape = c.page.width() > c.page.height();
    EXPECT_NEAR(info->pageSize.width(), std::min(c.page.width(), c.page.height()), kNear);
    EXPECT_NEAR(info->pageSize.height(), std::max(c.page.width(), c.page.height()), kNear);
    const QImage page = test::renderQueuedPage(pdf, landscape, kRenderDpi);
    expectPhotosAt(page, c.photos);
}

// The search page: eight thumbnails a row, each box 1090 twips at 240 + 1320 x column,
// 120 + 1320 x row; a landscape photo fills its box's width, centred in its height.
QRectF printedThumbnail(int slot) {
    const double height = 1090 * 342.0 / 456;
    const QRectF shown(240 + 1320 * (slot % 8), 120 + 1320 * (slot / 8) + (1090 - height) / 2, 1090, height);
    return QRectF(shown.topLeft() * 1.4, shown.size() * 1.4);
}

// The viewer's tiles: a landscape photo fills the width of its 3375-twip box, centred in height.
QRectF printedTile(int slot) {
    const double height = 3375 * 342.0 / 456;
    const double top = (slot < 2 ? 0 : 3480) + (3375 - height) / 2;
    return QRectF(slot % 2 == 0 ? 2400 : 9936, slot < 2 ? top * 1.2 : top * 1.6 + 300, 5062.5, height * 1.5);
}

const QSizeF kLetterLandscape(15840, 12240);

INSTANTIATE_TEST_SUITE_P(
    Layouts, PrintWindowCase,
    ::testing::Values(
        WindowCase{"Search",
                   [](PrintWindowsTest& t) {
                       t.tresko.window->mnuSearch->trigger();
                       QTest::mouseClick(loadedSearch(t.tresko.context->windows)->Command1, Qt::LeftButton);
                   },
                   "Search", [](frmPrint& d) { EXPECT_FALSE(d.Option9->isEnabled()); }, kLetterLandscape,
                   {{1, printedThumbnail(0)}, {8, printedThumbnail(7)}, {9, printedThumbnail(8)}}},
        WindowCase{"Viewer", [](PrintWindowsTest& t) { t.openViewer(); }, "Viewer",
                   [](frmPrint& d) { EXPECT_FALSE(d.Combo2->isEnabled()); }, kLetterLandscape,
                   {{1, printedTile(0)}, {2, printedTile(1)}, {3, printedTile(2)}, {4, printedTile(3)}}},
        // The zoomed photo at its size, 6840 x 5130, fitted to a landscape 4 x 6 page: the
        // height left under the caption and above the names line limits it.
        WindowCase{"ZoomFitLandscape",
                   [](PrintWindowsTest& t) { t.zoomOn(1); },
                   "Zoom", [](frmPrint& d) { QTest::mouseClick(d.Option9, Qt::LeftButton); }, QSizeF(8640, 5760),
                   {{2, QRectF(0, 300, 6840 * 5160 / 5130.0, 5160)}}},
        WindowCase{"ZoomOriginalPortrait",
                   [](PrintWindowsTest& t) { t.zoomOn(2); },
                   "Zoom", [](frmPrint& d) { QTest::mouseClick(d.Option7, Qt::LeftButton); }, QSizeF(12240, 15840),
                   {{3, QRectF(0, 300, 6840, 5130)}}},
        // The editor's photo in its 5760-twip square; its 4 x 6 page stays upright.
        WindowCase{"EditorFitOnPhotoPaper", [](PrintWindowsTest& t) { t.tresko.window->mnuBuildAlbum->trigger(); }, "Editor",
                   [](frmPrint& d) {
                       QTest::mouseClick(d.Option9, Qt::LeftButton);
                       d.Combo2->setCurrentIndex(1);
                   },
                   QSizeF(5760, 8640), {{1, QRectF(0, 300, 5760, 4320)}}},
        // Photo paper writes no paper size: the queue's own (A4) stays, here turned landscape.
        WindowCase{"EditorOriginalOnThePrintersOwnPaper",
                   [](PrintWindowsTest& t) { t.tresko.window->mnuBuildAlbum->trigger(); }, "Editor",
                   [](frmPrint& d) { d.Combo2->setCurrentIndex(1); }, QSizeF(16838, 11906),
                   {{1, QRectF(0, 300, 5760, 4320)}}}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// The search prints the thumbnails it shows: a photo whose file is gone, or is damaged,
// still has its thumbnail on the page, and the page prints.
TEST_F(PrintWindowsTest, TheSearchPrintsTheThumbnailsItShowsWhateverBecameOfThePhotos) {
    const auto queue = test::printQueue();
    if (!queue) GTEST_SKIP() << test::kNoPrintQueue;
    if (!test::havePoppler()) GTEST_SKIP() << "poppler-utils are missing: scripts/deps installs them";
    ASSERT_TRUE(QFile::remove(tresko.folder.path(QStringLiteral("Photos/00001.jpg"))));
    QFile damaged(tresko.folder.path(QStringLiteral("Photos/00008.jpg")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("\xff\xd8 no longer a picture");
    damaged.close();
    tresko.window->mnuSearch->trigger();
    QTest::mouseClick(loadedSearch(tresko.context->windows)->Command1, Qt::LeftButton);
    test::QueueJob job(*queue);
    test::MessageRecorder messages;
    EXPECT_EQ(printFromMenu([](frmPrint&) {}), "Search");
    EXPECT_TRUE(messages.messages.empty());
    const QString pdf = job.waitForPdf();
    ASSERT_FALSE(pdf.isEmpty());
    const QImage page = test::renderQueuedPage(pdf, true, kRenderDpi);
    expectPhotosAt(page, {{1, printedThumbnail(0)}, {8, printedThumbnail(7)}});
}

// What the zoom and the editor hand over, printed straight to a PDF file: the captions and
// the names as each window shows them.
TEST_F(PrintWindowsTest, TheZoomAndTheEditorPrintTheirCaptionsAndNames) {
    if (!test::havePoppler()) GTEST_SKIP() << "poppler-utils are missing: scripts/deps installs them";
    Zoom* zoom = zoomOn(0);
    ASSERT_TRUE(zoom);
    const PrintContent zoomed = zoom->printContent();
    tresko.window->mnuBuildAlbum->trigger();
    DBeditor* editor = loadedDataEditor(tresko.context->windows);
    ASSERT_TRUE(editor);
    editor->Year->setText(QStringLiteral("1984"));
    const struct Case {
        const char* name;
        PrintContent content;
        QStringList words;  // in the order printed
    } cases[] = {
        // The zoom's caption is its two labels (no year here); its names leave out the marker's blanks.
        {"Zoom", zoomed, {",", "Wedding", "in", "Home", "Anna,", "Bob,"}},
        // The editor's caption is year, event and place; its names keep the list's "*".
        {"Editor", editor->printContent(), {"1984,", "Wedding", "in", "Home", "Anna,", "*Bob,"}},
    };
    QTemporaryDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = folder.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        {
            QPdfWriter writer(pdf);
            const QString failure = printPage(writer, layOutPage(c.content, PageChoices{}), PageChoices{});
            ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        }
        QStringList printed;
        for (const test::PdfWord& word : test::readPdfWords(pdf)) printed << word.text;
        EXPECT_EQ(printed, c.words);
    }
}

}  // namespace
