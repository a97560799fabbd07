/*
 * Checks how layOutPage turns each window's print content into a PageDrawing. Search thumbnails
 * are scaled 1.4 times about the panel's corner. Viewer tiles put a names grid left of each photo
 * and a caption under it. Zoom and editor pages stack a caption, the photo 300 twips down and a
 * names line. The pictures and texts helpers pull the items of one kind out of the page's item
 * list in drawn order, so tests index them by slot. Parameterised cases cover the photo pages, and
 * zoomNamesLine, editorNamesLine and fitScale are also tested on their own.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "output/printing/print_layouts.h"

using namespace tresko;

namespace {

// Keeps only the PlacedPicture alternatives of the page's items, in the order the layout added
// them; the tests rely on that order to tell slots apart.
std::vector<PlacedPicture> pictures(const PageDrawing& page) {
    std::vector<PlacedPicture> found;
    for (const PageItem& item : page.items)
        if (const auto* picture = std::get_if<PlacedPicture>(&item)) found.push_back(*picture);
    return found;
}

// Same as pictures, for the text lines; the viewer tests read lines[slot] as the caption of that
// slot.
std::vector<PlacedText> texts(const PageDrawing& page) {
    std::vector<PlacedText> found;
    for (const PageItem& item : page.items)
        if (const auto* text = std::get_if<PlacedText>(&item)) found.push_back(*text);
    return found;
}

// Compares edge by edge within 1e-6, since products such as 256 × 1.4 = 358.4 are not exact in
// binary doubles and an exact QRectF comparison could fail.
void expectRect(const QRectF& shown, const QRectF& expected) {
    EXPECT_NEAR(shown.left(), expected.left(), 1e-6);
    EXPECT_NEAR(shown.top(), expected.top(), 1e-6);
    EXPECT_NEAR(shown.width(), expected.width(), 1e-6);
    EXPECT_NEAR(shown.height(), expected.height(), 1e-6);
}

// Every rectangle is multiplied by 1.4 about the origin: slot 0's box 240, 256, 1090 × 818 prints
// at 336, 358.4, 1526 × 1145.2. Slot 7 is never filled, so seven pictures come out and drawn[6] is
// slot 6.
TEST(SearchLayout, EnlargesTheShownThumbnailsAboutThePanelsCornerAndSkipsEmptySlots) {
    // Each slot's thumbnail as the window shows it, told apart by its width.
    const auto thumbnail = [](int width) { return QImage(width, 55, QImage::Format_RGB32); };
    SearchPrint search;
    // Seven results: a landscape thumbnail centred in slot 0's box, then full boxes.
    search.thumbnails[0] = {thumbnail(70), QRectF(240, 256, 1090, 818)};
    for (int slot = 1; slot < 7; ++slot)
        search.thumbnails[slot] = {thumbnail(70 + slot), QRectF(240 + 1320 * slot, 120, 1090, 1090)};
    // With default choices a search page asks for no page size of its own and carries no text
    // lines.
    const PageDrawing page = layOutPage(search, PageChoices{});
    EXPECT_FALSE(page.pageSize);
    EXPECT_TRUE(texts(page).empty());
    const std::vector<PlacedPicture> drawn = pictures(page);
    ASSERT_EQ(drawn.size(), 7u);
    expectRect(drawn[0].place, QRectF(336, 358.4, 1526, 1145.2));
    expectRect(drawn[6].place, QRectF((240 + 1320 * 6) * 1.4, 168, 1526, 1526));
    // A search picture is drawn from its image, not from a file; the width 76 = 70 + 6 shows that
    // slot 6's own thumbnail came through.
    EXPECT_TRUE(drawn[6].file.isEmpty());
    EXPECT_EQ(drawn[6].image.width(), 76);
    // Eight to a row on the page as on the screen: slot 8 starts the second row.
    search.thumbnails[8] = {thumbnail(78), QRectF(240, 1440, 1090, 1090)};
    // Slot 8 at screen y 1440 prints at 1440 × 1.4 = 2016, with x 336 like slot 0. Only the new
    // layout's last picture is read; the progress checks below still look at the first page.
    expectRect(pictures(layOutPage(search, PageChoices{})).back().place, QRectF(336, 2016, 1526, 1526));
    EXPECT_EQ(page.progress.maximum, 23);
    EXPECT_EQ(page.progress.end, 23);
}

// Each photo grows 1.5 times (3375 to 5062.5 wide). Its names grid keeps its 2175 × 2235 size and
// ends where the photo starts, and the caption's top-left is the photo's bottom-left. The page
// holds a grid and then a photo for each tile, so tile n is drawn[2n] and drawn[2n + 1].
TEST(ViewerLayout, SpreadsTheTilesApartWithEachGridLeftOfItsPhotoAndTheCaptionUnderIt) {
    const QImage grid(145, 149, QImage::Format_RGB32);
    ViewerPrint viewer;
    struct Case {
        int slot;
        QRectF shown;    // the photo on the screen
        QRectF printed;  // where it prints
    };
    // Landscape photos filling the width of their 3375-twip boxes, centred in height.
    const Case cases[] = {
        {0, QRectF(2400, 422, 3375, 2531), QRectF(2400, 506.4, 5062.5, 3796.5)},
        {1, QRectF(8280, 422, 3375, 2531), QRectF(9936, 506.4, 5062.5, 3796.5)},
        {2, QRectF(2400, 3480, 3375, 3375), QRectF(2400, 5868, 5062.5, 5062.5)},
        {3, QRectF(8280, 3480, 3375, 3375), QRectF(9936, 5868, 5062.5, 5062.5)},
    };
    for (const Case& c : cases) {
        ViewerTile& tile = viewer.tiles[c.slot];
        // Each tile gets its own file name, so the check on photo.file ties each printed photo to
        // its slot.
        tile.photo = {QStringLiteral("%1.jpg").arg(c.slot), c.shown};
        tile.infoWidth = 2175;
        tile.namesGrid = grid;
        tile.namesGridSize = QSizeF(2175, 2235);
        tile.year = QStringLiteral("1999");
        tile.place = QStringLiteral("Wedding in Home");
    }
    const PageDrawing page = layOutPage(viewer, PageChoices{});
    const std::vector<PlacedPicture> drawn = pictures(page);
    const std::vector<PlacedText> lines = texts(page);
    ASSERT_EQ(drawn.size(), 8u);
    ASSERT_EQ(lines.size(), 4u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const PlacedPicture& names = drawn[2 * c.slot];
        const PlacedPicture& photo = drawn[2 * c.slot + 1];
        EXPECT_EQ(names.image.size(), grid.size());
        expectRect(names.place, QRectF(c.printed.left() - 2175, c.printed.top(), 2175, 2235));
        expectRect(photo.place, c.printed);
        EXPECT_EQ(photo.file, QStringLiteral("%1.jpg").arg(c.slot));
        EXPECT_EQ(lines[c.slot].topLeft, QPointF(c.printed.left(), c.printed.bottom()));
        // The caption joins year and place with a comma and a space.
        EXPECT_EQ(lines[c.slot].text, "1999, Wedding in Home");
    }
    // The names grid of slot 1 prints from x 7761.
    EXPECT_DOUBLE_EQ(drawn[2].place.left(), 7761);
}

// Only tile 0 is filled, so one grid and one photo print. Year and place are left empty, yet the
// caption is still ", ", the separator alone, and the progress bar reports 100 of 100.
TEST(ViewerLayout, APageWithOnePhotoPrintsOnlyItsTileAndTheBarStillEndsFull) {
    ViewerPrint viewer;
    viewer.tiles[0].photo = {QStringLiteral("only.jpg"), QRectF(2400, 0, 2531, 3375)};
    viewer.tiles[0].infoWidth = 2175;
    viewer.tiles[0].namesGridSize = QSizeF(2175, 2235);
    const PageDrawing page = layOutPage(viewer, PageChoices{});
    EXPECT_EQ(pictures(page).size(), 2u);
    ASSERT_EQ(texts(page).size(), 1u);
    EXPECT_EQ(texts(page)[0].text, ", ");
    EXPECT_EQ(page.progress.maximum, 100);
    EXPECT_EQ(page.progress.end, 100);
}

// A photo page (zoom or editor): the caption line, the photo 300 twips down, the names line
// under the photo.
struct PhotoPageCase {
    const char* name;
    // What the layout receives: a ZoomPrint or an EditorPrint built by the helpers below.
    PrintContent content;
    // Passed as given; only the cases whose third flag is set expect a page size.
    PageChoices choices;
    std::optional<QSizeF> page;  // the page the layout asks for
    // Expected place of the photo; the names line is expected at its bottom edge.
    QRectF photo;
    QString caption;
    QString names;
};

// Lets gtest print a case by its name instead of dumping its bytes in failure messages.
void PrintTo(const PhotoPageCase& c, std::ostream* out) {
    *out << c.name;
}

class PhotoPageLayout : public ::testing::TestWithParam<PhotoPageCase> {};

// The caption sits at the page's top-left and the names line starts at x 0 on the photo's bottom
// edge, so each case's photo rectangle also fixes where the names go.
TEST_P(PhotoPageLayout, PlacesTheCaptionThePhotoAndTheNames) {
    const PhotoPageCase& c = GetParam();
    const PageDrawing page = layOutPage(c.content, c.choices);
    // Asserted first, so the dereference below never reads an empty optional.
    ASSERT_EQ(page.pageSize.has_value(), c.page.has_value());
    if (c.page) {
        EXPECT_EQ(*page.pageSize, *c.page);
    }
    const std::vector<PlacedPicture> drawn = pictures(page);
    ASSERT_EQ(drawn.size(), 1u);
    expectRect(drawn[0].place, c.photo);
    const std::vector<PlacedText> lines = texts(page);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].topLeft, QPointF(0, 0));
    EXPECT_EQ(lines[0].text, c.caption);
    EXPECT_DOUBLE_EQ(lines[1].topLeft.x(), 0);
    EXPECT_NEAR(lines[1].topLeft.y(), c.photo.bottom(), 1e-6);
    EXPECT_EQ(lines[1].text, c.names);
}

// The photo box sits at the origin with the given size; the last two cells are empty, as the zoom
// grid's unused rows are.
ZoomPrint zoom(QSizeF size) {
    // Anna unmarked, Bob marked (the three-blank prefix), then the grid's empty rows.
    return ZoomPrint{{QStringLiteral("z.jpg"), QRectF(QPointF(0, 0), size)},
                     QStringLiteral("1984"),
                     QStringLiteral("Wedding in Home"),
                     {QStringLiteral("Anna"), QStringLiteral("   Bob"), QString(), QString()}};
}

// Event and place default to non-empty texts; one case passes empty ones to see the caption keep
// its separators.
EditorPrint editor(QSizeF size, QString event = QStringLiteral("Wedding"), QString place = QStringLiteral("Home")) {
    return EditorPrint{{QStringLiteral("e.jpg"), QRectF(QPointF(0, 0), size)},
                       QStringLiteral("1984"),
                       event,
                       place,
                       {QStringLiteral("Anna"), QStringLiteral("*Bob")}};
}

// The zoom form drops the blank prefix, while the editor form keeps the star marker as typed.
const QString kZoomNames = QStringLiteral("Anna, Bob, ");
const QString kEditorNames = QStringLiteral("Anna, *Bob, ");

// Test names come from each case's name field. The editor's 2000 × 3000 photo scales by 5.6 × 1440
// / 5760 = 1.4 to 2800 × 4200, while the zoom's reference box is 6960, which gives about 1.1586.
// In ZoomFitLandscapeLimitedByTheHeight the page is 5760 tall and 600 go to the two text lines, so
// the photo is 5160 tall and 8280 × 5160 / 6210 wide.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhotoPageLayout,
    ::testing::Values(
        // "Original": the photo at its size on the screen, the paper as chosen.
        PhotoPageCase{"ZoomOriginal", zoom(QSizeF(12427.5, 9320.6)), {true, true, false}, std::nullopt,
                      QRectF(0, 300, 12427.5, 9320.6), "1984, Wedding in Home", kZoomNames},
        PhotoPageCase{"EditorOriginalPrintsFourInchesLong", editor(QSizeF(5760, 4320)), {false, true, false}, std::nullopt,
                      QRectF(0, 300, 5760, 4320), "1984, Wedding in Home", kEditorNames},
        // "Fit to page": 5.6 inches for the window's box when the photo fits the 4 x 6 page so.
        PhotoPageCase{"EditorFitSmallPhoto", editor(QSizeF(2000, 3000)), {true, true, true}, QSizeF(5760, 8640),
                      QRectF(0, 300, 2800, 4200), "1984, Wedding in Home", kEditorNames},
        PhotoPageCase{"ZoomFitSmallPhotoLandscape", zoom(QSizeF(3000, 2000)), {true, true, true}, QSizeF(8640, 5760),
                      QRectF(0, 300, 3000 * (5.6 * 1440 / 6960), 2000 * (5.6 * 1440 / 6960)), "1984, Wedding in Home",
                      kZoomNames},
        PhotoPageCase{"ZoomFitSmallPhotoPortrait", zoom(QSizeF(3000, 2000)), {false, true, true}, QSizeF(5760, 8640),
                      QRectF(0, 300, 3000 * 1.1586206896551723, 2000 * 1.1586206896551723), "1984, Wedding in Home",
                      kZoomNames},
        // Otherwise the largest scale at which the photo and the names line under it fit.
        PhotoPageCase{"EditorFitLandscapePhotoFillsTheWidth", editor(QSizeF(5760, 4320)), {true, true, true},
                      QSizeF(5760, 8640), QRectF(0, 300, 5760, 4320), "1984, Wedding in Home", kEditorNames},
        PhotoPageCase{"ZoomFitLandscapeLimitedByTheHeight", zoom(QSizeF(8280, 6210)), {true, true, true}, QSizeF(8640, 5760),
                      QRectF(0, 300, 8280 * 5160 / 6210.0, 5160), "1984, Wedding in Home", kZoomNames},
        // No event, no place: the separators stay around the empty texts.
        PhotoPageCase{"EditorWithoutEventOrPlace", editor(QSizeF(5760, 4320), QString(), QString()), {true, true, false},
                      std::nullopt, QRectF(0, 300, 5760, 4320), "1984,  in ", kEditorNames}),
    [](const ::testing::TestParamInfo<PhotoPageCase>& info) { return std::string(info.param.name); });

// Each kept cell is followed by ", ". The zoom form leaves out empty cells and the leading blanks,
// so three empty cells give nothing. The editor form keeps every cell as it is, so the same three
// give ", , , ". An empty list gives an empty line in both.
TEST(PhotoPageLayout, NamesLines) {
    struct Case {
        QStringList cells;
        QString zoom;
        QString editor;
    };
    const Case cases[] = {
        {{}, "", ""},
        {{"", "", ""}, "", ", , , "},
        {{"Anna", "   Bob", ""}, "Anna, Bob, ", "Anna,    Bob, , "},
        {{"*Anna"}, "*Anna, ", "*Anna, "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zoomNamesLine(c.cells), c.zoom) << c.cells.join('|').toStdString();
        EXPECT_EQ(editorNamesLine(c.cells), c.editor) << c.cells.join('|').toStdString();
    }
}

// With a window box of 5760 the scale is 8064 / 5760 = 1.4; with 6960 it is 8064 / 6960 ≈ 1.1586.
// A photo 5760 wide on a 5760-wide page caps it at 1.0. So does a photo 8040 tall on a page 8640
// tall, as 600 are kept for the two text lines. A 0 × 0 photo sets no cap.
TEST(PhotoPageLayout, FitScaleIsTheOneOfTheWindowsBoxUnlessThePhotoWouldRunOffThePage) {
    struct Case {
        double reference;
        QSizeF photo;
        QSizeF page;
        double scale;
    };
    const Case cases[] = {
        {5760, QSizeF(100, 100), QSizeF(5760, 8640), 1.4},
        {6960, QSizeF(100, 100), QSizeF(8640, 5760), 1.1586206896551723},
        {5760, QSizeF(5760, 100), QSizeF(5760, 8640), 1.0},        // the width
        {5760, QSizeF(100, 8040), QSizeF(5760, 8640), 1.0},        // the height, less the two text lines
        {5760, QSizeF(0, 0), QSizeF(5760, 8640), 1.4},             // no photo: nothing limits
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(fitScale(c.reference, c.photo, c.page), c.scale);
}

}  // namespace
