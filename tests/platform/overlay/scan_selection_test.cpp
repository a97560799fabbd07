/*
 * Tests ScanSelection running on a SelectionOverlay, with each test driving a fresh Scan only
 * through the overlay's user methods or ScanSelection's own calls and then checking the overlay's
 * items, tool and pointer. A drawn rectangle is normalized and cut to the picture and becomes the
 * single selection, with a Close button under its bottom-right corner. Moves are clamped to the
 * picture, and the button's size follows the inverse of the zoom. A conversion swaps the rectangle
 * for an image cut from the rescanned picture and leaves a copy rectangle on the backup layer,
 * which a Revert click after a correction turns back into the selection.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/overlay/bounds_printer.h"
#include "platform/overlay/scan_selection.h"

#include <optional>

using namespace tresko::overlay;

namespace {

// Pen colour that both the layer's rectangle defaults and every kept selection rectangle are
// expected to carry.
const QColor kRed(255, 0, 0);

// A selection over a picture of 200 x 100 pixels, as the window leaves it after loading.
struct Scan {
    SelectionOverlay overlay;
    // Constructed from overlay, so overlay must stay declared first: members are built in
    // declaration order.
    ScanSelection selection{overlay};
    // The state right after this constructor is what
    // LoadLeavesOnlyTheHiddenButtonAndTheRectangleTool pins down; every other test starts from it.
    explicit Scan(QSize picture = {200, 100}) { selection.setPictureSize(picture); }

    int layer() const { return selection.selectionLayer(); }
    // Dereferences without a check: every test expects the button item to stay on the selection
    // layer, hidden by empty bounds when nothing is selected.
    const Item& button() { return *overlay.item(layer(), selection.buttonSequence()); }
    // May be null, as when no selection stands.
    const Item* selectionItem() { return overlay.item(layer(), selection.selectionSequence()); }
    const std::vector<Item>& backup() { return overlay.items(selection.backupLayer()); }
    // Goes through the overlay like a real click instead of calling ScanSelection directly.
    void clickButton() { overlay.userClickedItem(selection.buttonSequence()); }
};

// Every pixel of its own colour, so that a copy shows where it came from.
QImage numberedPicture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // Red is x, green is y and blue mixes both, so any copied pixel names its source while x
        // and y stay below 256; pixel (120, 60) has blue (840 + 60) % 256 = 132.
        for (int x = 0; x < size.width(); ++x) picture.setPixel(x, y, qRgb(x, y, (x * 7 + y) % 256));
    }
    return picture;
}

// With no selection only the hidden button is left and the rectangle tool waits for the next drag;
// the pointer is Arrow after loading or a rejected drag, Cross after Close.
void expectNoSelection(Scan& scan, Pointer pointer) {
    EXPECT_FALSE(scan.selection.hasSelection());
    EXPECT_EQ(scan.overlay.itemCount(scan.layer()), 1);
    EXPECT_EQ(scan.button().bounds, Bounds{});
    EXPECT_EQ(scan.overlay.tool(), Tool::Rectangle);
    EXPECT_EQ(scan.selection.pointer(), pointer);
}

// At zoom 1 the button is 45 x 20, right-aligned with the rectangle and just under it: {20, 30,
// 120, 80} gives {75, 80, 120, 100}. The Pointer tool lets the rectangle be moved instead of a
// second one drawn.
void expectSelectionRectangle(Scan& scan, Bounds bounds) {
    ASSERT_TRUE(scan.selection.selectionIsRectangle());
    const Item* rectangle = scan.selectionItem();
    ASSERT_TRUE(rectangle);
    EXPECT_EQ(rectangle->type, Tool::Rectangle);
    EXPECT_EQ(rectangle->bounds, bounds);
    EXPECT_EQ(rectangle->penWidth, 1);
    EXPECT_EQ(rectangle->penColor, kRed);
    EXPECT_TRUE(rectangle->transparent);
    EXPECT_FALSE(rectangle->highlightFill);
    EXPECT_TRUE(rectangle->selected);
    EXPECT_EQ(scan.button().text, "Close");
    EXPECT_EQ(scan.button().bounds, (Bounds{bounds.right - 45, bounds.bottom, bounds.right, bounds.bottom + 20}));
    EXPECT_EQ(scan.overlay.tool(), Tool::Pointer);
    EXPECT_EQ(scan.selection.pointer(), Pointer::Arrow);
}

TEST(ScanSelection, LoadLeavesOnlyTheHiddenButtonAndTheRectangleTool) {
    Scan scan;
    const int backup = scan.selection.backupLayer();
    EXPECT_NE(backup, scan.layer());
    EXPECT_EQ(scan.overlay.currentLayer(), scan.layer());
    EXPECT_EQ(scan.overlay.itemCount(backup), 0);
    ASSERT_EQ(scan.overlay.itemCount(scan.layer()), 1);
    const Item& only = scan.overlay.items(scan.layer())[0];
    EXPECT_EQ(only.sequence, scan.selection.buttonSequence());
    EXPECT_EQ(only.type, Tool::Button);
    EXPECT_EQ(only.text, "Close");
    EXPECT_EQ(only.penWidth, 2);
    EXPECT_TRUE(only.bounds.isEmpty());
    EXPECT_EQ(scan.selection.lastTool(), Tool::Button);
    EXPECT_EQ(scan.overlay.tool(), Tool::Rectangle);
    EXPECT_EQ(scan.selection.pointer(), Pointer::Arrow);
    EXPECT_FALSE(scan.selection.hasSelection());
    // The defaults ask for a yellow highlight fill, yet expectSelectionRectangle wants the kept
    // rectangle transparent without one, so the drawn item is expected to be changed after the
    // overlay adds it.
    const RectangleDefaults defaults = scan.overlay.rectangleDefaults(scan.layer());
    EXPECT_TRUE(defaults.highlightFill);
    EXPECT_EQ(defaults.fillColor, QColor(Qt::yellow));
    EXPECT_EQ(defaults.penColor, kRed);
}

// The drag is normalized and cut to {0, 0, 200, 100}: {150, -20, 260, 60} becomes {150, 0, 200,
// 60}. An empty result (a click, a line, a drag beside the picture) leaves no selection and
// lastTool stays Button.
TEST(ScanSelection, ADrawnRectangleIsKeptOnThePicture) {
    struct Case {
        const char* name;
        Bounds drawn;
        std::optional<Bounds> kept;
    } cases[] = {
        {"inside", {20, 30, 120, 80}, Bounds{20, 30, 120, 80}},
        {"dragged up and left", {120, 80, 20, 30}, Bounds{20, 30, 120, 80}},
        {"past two edges", {150, -20, 260, 60}, Bounds{150, 0, 200, 60}},
        {"a click", {50, 40, 50, 40}, std::nullopt},
        {"a line", {50, 40, 90, 40}, std::nullopt},
        {"beside the picture", {205, 10, 260, 60}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scan scan;
        scan.overlay.userDrewRectangle(c.drawn);
        if (c.kept) {
            expectSelectionRectangle(scan, *c.kept);
            EXPECT_EQ(scan.selection.selectionBounds(), *c.kept);
            EXPECT_EQ(scan.selection.lastTool(), Tool::Rectangle);
            // No second rectangle while the first one stands.
            EXPECT_EQ(scan.overlay.userDrewRectangle({0, 0, 10, 10}), 0);
            // The rectangle and the button.
            EXPECT_EQ(scan.overlay.itemCount(scan.layer()), 2);
        } else {
            expectNoSelection(scan, Pointer::Arrow);
            EXPECT_EQ(scan.selection.lastTool(), Tool::Button);
        }
    }
}

// Close removes the rectangle, hides and deselects the button, touches no backup and restores the
// Rectangle tool, so the next drag is accepted at once.
TEST(ScanSelection, CloseRemovesTheRectangleAndDrawsAgainUnderTheCross) {
    Scan scan;
    scan.overlay.userDrewRectangle({20, 30, 120, 80});
    scan.clickButton();
    expectNoSelection(scan, Pointer::Cross);
    EXPECT_FALSE(scan.button().selected);
    EXPECT_EQ(scan.overlay.itemCount(scan.selection.backupLayer()), 0);

    scan.overlay.userDrewRectangle({60, 10, 90, 40});
    expectSelectionRectangle(scan, {60, 10, 90, 40});
}

// Only the button reacts to a click; clicking the rectangle leaves the selection as it was.
TEST(ScanSelection, ClickingTheSelectionItselfLeavesItAlone) {
    Scan scan;
    scan.overlay.userDrewRectangle({20, 30, 120, 80});
    scan.overlay.userClickedItem(scan.selection.selectionSequence());
    expectSelectionRectangle(scan, {20, 30, 120, 80});
}

// A move keeps the 40 x 20 size and clamps left to 0..160 and top to 0..80, so "past the right" at
// 175 lands at 160; unlike a drawn rectangle it is shifted, not cut.
TEST(ScanSelection, AMovedSelectionStaysOnThePictureWithTheButtonUnderIt) {
    // A 40 x 20 rectangle on the 200 x 100 picture, dragged to each (left, top).
    struct Case {
        const char* name;
        int left, top, expectedLeft, expectedTop;
    } cases[] = {
        {"inside", 10, 70, 10, 70},      {"past the top", 30, -7, 30, 0},
        {"past the left", -12, 40, 0, 40}, {"past the right", 175, 40, 160, 40},
        {"past the bottom", 30, 95, 30, 80}, {"top left corner", -5, -9, 0, 0},
        {"top right corner", 190, -3, 160, 0}, {"bottom left corner", -4, 90, 0, 80},
        {"bottom right corner", 300, 300, 160, 80}, {"flush right and bottom", 160, 80, 160, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scan scan;
        scan.overlay.userDrewRectangle({50, 40, 90, 60});
        scan.overlay.userMovedItem(scan.selection.selectionSequence(), c.left, c.top);
        const Bounds expected{c.expectedLeft, c.expectedTop, c.expectedLeft + 40, c.expectedTop + 20};
        expectSelectionRectangle(scan, expected);
    }
}

// The button cannot be dragged away: it snaps back under the unmoved selection.
TEST(ScanSelection, ADraggedButtonComesBackUnderTheSelection) {
    Scan scan;
    scan.overlay.userDrewRectangle({50, 40, 90, 60});
    scan.overlay.userMovedItem(scan.selection.buttonSequence(), 3, 4);
    expectSelectionRectangle(scan, {50, 40, 90, 60});
}

TEST(ScanSelection, TheButtonKeepsItsScreenSizeAtAnyZoom) {
    // Width 45 and height 20 over the zoom, rounded half to even; the font 8.25 over the zoom.
    struct Case {
        double zoom;
        Bounds drawn, button;
    } cases[] = {
        {2, {10, 10, 100, 50}, {78, 50, 100, 60}},     // 77.5 -> 78
        {2, {10, 10, 101, 51}, {78, 51, 101, 61}},     // 78.5 -> 78
        {4, {10, 10, 100, 50}, {89, 50, 100, 55}},     // 88.75 -> 89
        {0.8, {10, 10, 100, 50}, {44, 50, 100, 75}},   // 43.75 -> 44
        {1.6, {10, 10, 100, 50}, {72, 50, 100, 62}},   // 71.875 -> 72, 62.5 -> 62
        {1.6, {10, 10, 100, 51}, {72, 51, 100, 64}},   // 63.5 -> 64
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << " " << testing::PrintToString(c.drawn));
        Scan scan;
        // Set before the drag so the first placement already uses it.
        scan.selection.setZoom(c.zoom);
        scan.overlay.userDrewRectangle(c.drawn);
        EXPECT_EQ(scan.button().bounds, c.button);
        EXPECT_DOUBLE_EQ(scan.button().fontPoints, kDefaultFontPoints / c.zoom);

        // Back at the original size the button spans 45 x 20 again with the default font.
        scan.selection.setZoom(1);
        // With true the placement also takes the font from the current zoom, which the next test
        // shows a move does not.
        scan.selection.placeButton(true);
        EXPECT_EQ(scan.button().bounds, (Bounds{c.drawn.right - 45, c.drawn.bottom, c.drawn.right, c.drawn.bottom + 20}));
        EXPECT_DOUBLE_EQ(scan.button().fontPoints, kDefaultFontPoints);
    }
}

// Bounds follow the zoom at the time of the move (4: width 11.25, height 5) while the font stays
// at the zoom of the drawing (2).
TEST(ScanSelection, AMoveKeepsTheButtonsFont) {
    Scan scan;
    scan.selection.setZoom(2);
    scan.overlay.userDrewRectangle({10, 10, 100, 50});
    scan.selection.setZoom(4);
    scan.overlay.userMovedItem(scan.selection.selectionSequence(), 20, 20);
    EXPECT_EQ(scan.button().bounds, (Bounds{99, 60, 110, 65}));  // 98.75 -> 99
    EXPECT_DOUBLE_EQ(scan.button().fontPoints, kDefaultFontPoints / 2);
}

// The region keeps only the part of the rectangle on the new picture, {120, 60, 150, 80}. The
// purpose picks the copy's fill colour (blue for Save, grey otherwise) and the button text (Revert
// only for Correction). The button keeps its old bounds although the region shrank.
TEST(ScanSelection, ConversionCutsTheRectangleToTheRescannedPictureAndCopiesItsPixels) {
    struct Case {
        ConversionFor purpose;
        QColor fill;
        QString button;
    } cases[] = {
        {ConversionFor::Save, QColor(0, 0, 255), "Close"},
        {ConversionFor::Correction, QColor(50, 50, 50), "Revert"},
        {ConversionFor::Rotation, QColor(50, 50, 50), "Close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.purpose));
        Scan scan;
        scan.overlay.userDrewRectangle({120, 60, 190, 95});
        const Bounds buttonBefore = scan.button().bounds;
        // A smaller picture comes in: the rectangle now sticks out on the right and bottom.
        const QImage picture = numberedPicture({150, 80});
        // Set before converting, the order every conversion test keeps.
        scan.selection.setPictureSize(picture.size());
        scan.selection.convertRegion(picture, c.purpose);

        EXPECT_EQ(scan.overlay.currentLayer(), scan.layer());
        EXPECT_EQ(scan.selection.lastTool(), Tool::Image);
        EXPECT_FALSE(scan.selection.selectionIsRectangle());
        ASSERT_EQ(scan.overlay.itemCount(scan.layer()), 2);
        const Item* region = scan.selectionItem();
        ASSERT_TRUE(region);
        EXPECT_EQ(region->type, Tool::Image);
        EXPECT_EQ(region->bounds, (Bounds{120, 60, 150, 80}));
        EXPECT_TRUE(region->selected);
        EXPECT_EQ(region->image, picture.copy(120, 60, 30, 20));
        EXPECT_EQ(region->image.pixel(0, 0), qRgb(120, 60, (120 * 7 + 60) % 256));
        // The far corner is picture pixel (149, 79), blue (1043 + 79) % 256 = 98.
        EXPECT_EQ(region->image.pixel(29, 19), qRgb(149, 79, (149 * 7 + 79) % 256));

        ASSERT_EQ(scan.backup().size(), 1u);
        const Item& copy = scan.backup()[0];
        EXPECT_EQ(copy.type, Tool::Rectangle);
        // One pixel beyond the region on the left and top, two on the right and bottom: {120 - 1,
        // 60 - 1, 150 + 2, 80 + 2}.
        EXPECT_EQ(copy.bounds, (Bounds{119, 59, 152, 82}));
        EXPECT_EQ(copy.penWidth, 0);
        EXPECT_TRUE(copy.highlightFill);
        EXPECT_EQ(copy.fillColor, c.fill);
        EXPECT_FALSE(copy.selected);

        EXPECT_EQ(scan.button().text, c.button);
        EXPECT_EQ(scan.button().bounds, buttonBefore);
        EXPECT_EQ(scan.overlay.tool(), Tool::Pointer);
        EXPECT_EQ(scan.selection.pointer(), Pointer::Arrow);

        // A region image is converted once: a second conversion changes nothing.
        scan.selection.convertRegion(picture, c.purpose);
        // Still the single copy from the first conversion.
        EXPECT_EQ(scan.backup().size(), 1u);
        EXPECT_EQ(scan.selectionItem()->type, Tool::Image);
    }
}

// {160, 10, 190, 40} lies wholly right of the 150-wide picture, so the cut is empty: no image, no
// copy, and the Cross pointer as after Close.
TEST(ScanSelection, ARectangleBesideTheRescannedPictureConvertsToNoSelection) {
    Scan scan;
    scan.overlay.userDrewRectangle({160, 10, 190, 40});
    const QImage picture = numberedPicture({150, 80});
    scan.selection.setPictureSize(picture.size());
    scan.selection.convertRegion(picture, ConversionFor::Save);
    expectNoSelection(scan, Pointer::Cross);
    EXPECT_TRUE(scan.backup().empty());
}

// Revert removes the image, takes the copy rectangle off the backup layer and makes it the
// selection again, with lastTool back at Rectangle.
TEST(ScanSelection, RevertBringsBackTheCopyRectangleAsTheSelection) {
    // The copy rectangle comes back as it is, even where it reaches one pixel off the picture.
    struct Case {
        Bounds drawn, reverted;
    } cases[] = {
        {{20, 30, 120, 80}, {19, 29, 122, 82}},
        {{0, 0, 50, 40}, {-1, -1, 52, 42}},
        {{150, 60, 200, 100}, {149, 59, 202, 102}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.drawn));
        Scan scan;
        scan.overlay.userDrewRectangle(c.drawn);
        // Same size as the loaded picture, so the region equals the drawn rectangle and only the
        // copy's margin shows in the result.
        scan.selection.convertRegion(numberedPicture({200, 100}), ConversionFor::Correction);
        scan.clickButton();
        EXPECT_EQ(scan.overlay.itemCount(scan.layer()), 2);
        EXPECT_TRUE(scan.backup().empty());
        EXPECT_EQ(scan.selection.lastTool(), Tool::Rectangle);
        expectSelectionRectangle(scan, c.reverted);
    }
}

// The clipboard still holds the first copy, yet Revert finds nothing once the backup layer is
// empty, so it is expected to read the backup layer, not the clipboard.
TEST(ScanSelection, RevertWithNothingToRevertLeavesNoSelection) {
    Scan scan;
    scan.overlay.userDrewRectangle({20, 30, 120, 80});
    const QImage picture = numberedPicture({200, 100});
    // A first round leaves a copy rectangle on the overlay's clipboard.
    scan.selection.convertRegion(picture, ConversionFor::Correction);
    scan.clickButton();
    scan.selection.convertRegion(picture, ConversionFor::Correction);
    // The rescan empties the backup layer.
    scan.overlay.deleteAll(scan.selection.backupLayer());
    scan.clickButton();
    expectNoSelection(scan, Pointer::Cross);
    EXPECT_TRUE(scan.backup().empty());
}

}  // namespace
