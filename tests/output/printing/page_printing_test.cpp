// The four layouts printed to PDF files and read back: the page, where each picture and each
// line of text landed (within 30 twips), and the progress the bar is given.
#include <gtest/gtest.h>

#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <utility>
#include <vector>

#include "output/printing/page_printing.h"
#include "support/pdf_pages.h"
#include "support/pictures.h"

using namespace tresko;

namespace {

// At 144 dpi a pixel is 10 twips, so kNear allows three pixels of drift.
constexpr int kRenderDpi = 144;
constexpr double kNear = 30;  // twips

// Colours far enough apart for colourBox to find each picture on its own.
const QColor kRed(220, 30, 30);
const QColor kGreen(30, 170, 60);
const QColor kBlue(40, 70, 210);
const QColor kYellow(235, 200, 20);

// Everything one layout must produce, in twips from the top-left of the page as viewed.
struct Expected {
    QSizeF page;                                    // twips, as viewed
    std::vector<std::pair<QColor, QRectF>> boxes;   // a solid picture's colour and where it prints
    std::vector<std::pair<QString, QPointF>> words;  // a word and its top-left corner
};

struct PrintCase {
    const char* name;
    // A function of the test's folder, so picture files are written when the test runs, into a
    // directory that lives only as long as the test.
    std::function<PrintContent(const QTemporaryDir&)> content;
    PageChoices choices;
    Expected expected;
};

// Lets gtest name a failing case instead of dumping its bytes.
void PrintTo(const PrintCase& c, std::ostream* out) {
    *out << c.name;
}

// A solid picture of the colour, as a JPEG file in the folder.
QString picture(const QTemporaryDir& folder, const QString& name, QSize size, QColor colour) {
    const QString path = folder.filePath(name);
    // EXPECT, not ASSERT, because this helper returns a value.
    EXPECT_TRUE(test::writeJpeg(path, size.width(), size.height(), colour));
    return path;
}

// An in-memory image, for the thumbnails and names grids, which take a QImage rather than a file.
QImage solid(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// At 1440 twips per inch Letter, 11 x 8.5 in, is 15840 x 12240 on its side and 12240 x 15840
// upright.
const QSizeF kLetterLandscape(15840, 12240);
const QSizeF kLetterPortrait(12240, 15840);

class PagePrinting : public ::testing::TestWithParam<PrintCase> {};

// Lays the content out, prints it to a PDF at 300 dpi, then checks the page count and size, each
// coloured picture's box and each word's top-left corner.
TEST_P(PagePrinting, PutsEveryPictureAndLineWhereTheLayoutSays) {
    if (!test::havePoppler()) GTEST_SKIP() << "poppler-utils are missing: scripts/deps installs them";
    const PrintCase& c = GetParam();
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    {
        // The writer is closed at the end of this block, so the PDF is complete before it is read
        // back.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        // The same choices go to the layout and to the printing; an empty string means success.
        const QString failure = printPage(writer, layOutPage(c.content(folder), c.choices), c.choices);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
    const auto info = test::readPdfInfo(pdf);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pages, 1);
    EXPECT_NEAR(info->pageSize.width(), c.expected.page.width(), kNear);
    EXPECT_NEAR(info->pageSize.height(), c.expected.page.height(), kNear);

    const QImage page = test::renderPdfPage(pdf, kRenderDpi);
    ASSERT_FALSE(page.isNull());
    for (const auto& [colour, place] : c.expected.boxes) {
        SCOPED_TRACE(colour.name().toStdString());
        // The bounding box of the colour's pixels, compared in twips.
        const QRectF box = test::colourBox(page, colour, kRenderDpi);
        ASSERT_FALSE(box.isEmpty());
        EXPECT_NEAR(box.left(), place.left(), kNear);
        EXPECT_NEAR(box.top(), place.top(), kNear);
        EXPECT_NEAR(box.right(), place.right(), kNear);
        EXPECT_NEAR(box.bottom(), place.bottom(), kNear);
    }
    const QList<test::PdfWord> words = test::readPdfWords(pdf);
    for (const auto& [text, corner] : c.expected.words) {
        SCOPED_TRACE(text.toStdString());
        // The first word with this text, so each expected word should appear only once on the
        // page.
        const auto found = std::find_if(words.begin(), words.end(), [&](const test::PdfWord& w) { return w.text == text; });
        ASSERT_NE(found, words.end());
        EXPECT_NEAR(found->box.left(), corner.x(), kNear);
        EXPECT_NEAR(found->box.top(), corner.y(), kNear);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PagePrinting,
    ::testing::Values(
        // Eight thumbnails to a row: slot 7 ends the first row, slot 8 begins the second.
        PrintCase{"Search",
                  [](const QTemporaryDir&) {
                      SearchPrint search;
                      // Search boxes are scaled by 1.4: slot 0's (240, 256, 1090, 818) prints at
                      // 336, 358.4, 1526 wide, 1145.2 high, and slot 7's x of 9856 becomes
                      // 13798.4.
                      search.thumbnails[0] = {solid({73, 55}, kRed), QRectF(240, 256, 1090, 818)};
                      search.thumbnails[7] = {solid({55, 73}, kGreen), QRectF(9720 + 136, 120, 818, 1090)};
                      search.thumbnails[8] = {solid({73, 73}, kBlue), QRectF(240, 1440, 1090, 1090)};
                      return PrintContent(search);
                  },
                  PageChoices{},
                  {kLetterLandscape,
                   {{kRed, QRectF(336, 358.4, 1526, 1145.2)},
                    {kGreen, QRectF(13798.4, 168, 1145.2, 1526)},
                    {kBlue, QRectF(336, 2016, 1526, 1526)}},
                   {}}},
        // Slot 1 at x 8280 prints from x 9936, 5062.5 wide, its names grid from x 7761; the
        // bottom row's boxes at y 3480 print from y 5868.
        PrintCase{"Viewer",
                  [](const QTemporaryDir& f) {
                      ViewerPrint viewer;
                      // The numbers below: y 422 x 1.2 = 506.4, width 3375 x 1.5 = 5062.5, height
                      // 2531 x 1.5 = 3796.5; the year word starts at the photo's bottom-left.
                      viewer.tiles[1] = {{picture(f, "1.jpg", {800, 600}, kRed), QRectF(8280, 422, 3375, 2531)},
                                         2175, solid({145, 149}, kYellow), QSizeF(2175, 2235), "1999", "Wedding in Home"};
                      // In the bottom row x 2822 is kept; the 2531 x 3375 box prints 3796.5 x
                      // 5062.5, and the 2175-wide grid sits at 2822 - 2175 = 647.
                      viewer.tiles[2] = {{picture(f, "2.jpg", {600, 800}, kBlue), QRectF(2822, 3480, 2531, 3375)},
                                         2175, solid({145, 149}, kGreen), QSizeF(2175, 2235), "2001", "Home"};
                      return PrintContent(viewer);
                  },
                  PageChoices{},
                  {kLetterLandscape,
                   {{kRed, QRectF(9936, 506.4, 5062.5, 3796.5)},
                    {kYellow, QRectF(7761, 506.4, 2175, 2235)},
                    {kBlue, QRectF(2822, 5868, 3796.5, 5062.5)},
                    {kGreen, QRectF(647, 5868, 2175, 2235)}},
                   {{"1999,", QPointF(9936, 506.4 + 3796.5)}, {"2001,", QPointF(2822, 5868 + 5062.5)}}}},
        PrintCase{"ZoomOriginalPortraitLetter",
                  [](const QTemporaryDir& f) {
                      // The photo loses its x offset and drops to y 300 under the caption line at
                      // 0; the names line starts at 300 + 5130 = 5430, with the blanks before Bob
                      // dropped.
                      return PrintContent(ZoomPrint{{picture(f, "z.jpg", {800, 600}, kBlue), QRectF(120, 0, 6840, 5130)},
                                                    "1984", "Wedding in Home", {"Anna", "   Bob", ""}});
                  },
                  PageChoices{false, true, false},
                  {kLetterPortrait,
                   {{kBlue, QRectF(0, 300, 6840, 5130)}},
                   {{"1984,", QPointF(0, 0)}, {"Anna,", QPointF(0, 5430)}, {"Bob,", QPointF(578, 5430)}}}},
        PrintCase{"ZoomFitLandscapeOnFourBySix",
                  [](const QTemporaryDir& f) {
                      // 3000 x 2000 prints at 3475.86 x 2317.24, keeping 3:2, and the names follow
                      // the picture at 300 + 2317.24 = 2617.24.
                      return PrintContent(ZoomPrint{{picture(f, "z.jpg", {300, 200}, kRed), QRectF(0, 0, 3000, 2000)},
                                                    "1984", "Home", {"Anna"}});
                  },
                  PageChoices{true, true, true},
                  {QSizeF(8640, 5760),
                   {{kRed, QRectF(0, 300, 3475.86, 2317.24)}},
                   {{"1984,", QPointF(0, 0)}, {"Anna,", QPointF(0, 2617.24)}}}},
        PrintCase{"ZoomFitPortraitOnFourBySix",
                  [](const QTemporaryDir& f) {
                      // 8280 x 6210 fitted to the 5760-twip width: 6210 x 5760 / 8280 = 4320 high.
                      return PrintContent(ZoomPrint{{picture(f, "z.jpg", {400, 300}, kGreen), QRectF(0, 0, 8280, 6210)},
                                                    "1984", "Home", {}});
                  },
                  PageChoices{false, true, true},
                  {QSizeF(5760, 8640), {{kGreen, QRectF(0, 300, 5760, 4320)}}, {{"1984,", QPointF(0, 0)}}}},
        // The editor's 4 x 6 page stays upright though Landscape is chosen.
        PrintCase{"EditorFitStaysUpright",
                  [](const QTemporaryDir& f) {
                      // The 3:4 box fitted to the 5760 width is 7680 high, so the names line
                      // starts at 300 + 7680 = 7980.
                      return PrintContent(EditorPrint{{picture(f, "e.jpg", {300, 400}, kBlue), QRectF(720, 0, 4320, 5760)},
                                                      "1990", "Wedding", "Home", {"*Anna"}});
                  },
                  PageChoices{true, true, true},
                  {QSizeF(5760, 8640),
                   {{kBlue, QRectF(0, 300, 5760, 7680)}},
                   {{"1990,", QPointF(0, 0)}, {"*Anna,", QPointF(0, 7980)}}}},
        // Photo paper writes no paper size: the device keeps its own (a PDF writer's is A4).
        PrintCase{"EditorOriginalOnTheDevicesOwnPaper",
                  [](const QTemporaryDir& f) {
                      // The page is A4 turned landscape, 16838 x 11906, and the photo keeps its
                      // own 5760 x 4320 size at y 300.
                      return PrintContent(EditorPrint{{picture(f, "e.jpg", {400, 300}, kRed), QRectF(0, 720, 5760, 4320)},
                                                      "1990", "", "", {}});
                  },
                  PageChoices{true, false, false},
                  {QSizeF(16838, 11906), {{kRed, QRectF(0, 300, 5760, 4320)}}, {{"1990,", QPointF(0, 0)}}}}),
    [](const ::testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

// Tile 0 reads fine and tile 1 does not; the failure names the file and the reason, and no PDF
// exists afterwards, so nothing was painted before the bad picture was found.
TEST(PagePrinting, APictureThatCannotBeReadFailsBeforeTheDocumentBegins) {
    QTemporaryDir folder;
    const QString broken = folder.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    ViewerPrint viewer;
    viewer.tiles[0].photo = {picture(folder, "fine.jpg", {40, 30}, kRed), QRectF(2400, 0, 3375, 2531)};
    viewer.tiles[1].photo = {broken, QRectF(8280, 0, 3375, 2531)};
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    QString failure;
    {
        QPdfWriter writer(pdf);
        failure = printPage(writer, layOutPage(viewer, PageChoices{}), PageChoices{});
    }
    EXPECT_EQ(failure, QStringLiteral("The picture %1 cannot be printed: not a picture.").arg(broken));
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST(PagePrinting, TheProgressBarCountsTheLayoutsSteps) {
    QTemporaryDir folder;
    const QString photo = picture(folder, "p.jpg", {40, 30}, kRed);
    SearchPrint search;
    search.thumbnails[0] = {solid({73, 55}, kRed), QRectF(240, 120, 1090, 818)};
    search.thumbnails[6] = {solid({73, 55}, kRed), QRectF(8160, 120, 1090, 818)};
    ViewerPrint viewer;
    viewer.tiles[0].photo = {photo, QRectF(2400, 0, 3375, 2531)};
    // The exact sequence of (value, maximum) reports, repeats included, is compared, so every
    // report a layout makes counts.
    const struct Case {
        const char* name;
        PrintContent content;
        std::vector<std::pair<int, int>> values;
    } cases[] = {
        {"Search", search, {{0, 23}, {0, 23}, {6, 23}, {23, 23}, {23, 23}}},
        {"Viewer", viewer, {{0, 100}, {25, 100}, {75, 100}, {100, 100}}},
        {"Zoom", ZoomPrint{{photo, QRectF(0, 0, 600, 450)}, "", "", {}}, {{25, 100}, {50, 100}, {75, 100}, {100, 100}}},
        {"Editor", EditorPrint{{}, "", "", "", {}}, {{25, 100}, {75, 100}, {100, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, int>> seen;
        QPdfWriter writer(folder.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf")));
        // Each case writes its own file; the callback records every progress report in the order
        // made.
        const QString failure = printPage(writer, layOutPage(c.content, PageChoices{}), PageChoices{},
                                          [&](int value, int maximum) { seen.emplace_back(value, maximum); });
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        EXPECT_EQ(seen, c.values);
    }
}

}  // namespace
