/*
 * Drives ScanPicture on a 400 × 300 noise picture, with a SelectionOverlay and ScanSelection built
 * before it, through corrections, turns, crops, saves and updates, of the whole picture and of a
 * marked rectangle. Expected pictures come from calling the imaging operations directly on the
 * original or its marked part, so exact equality shows ScanPicture chose the right pixels and
 * settings; Measure checks only that each change went the right way. Correcting or turning a
 * marked rectangle makes it a region image with a Revert button and a copy rectangle on the backup
 * layer, while the picture beneath stays as it was.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <functional>

#include "platform/imaging/picture_operations.h"
#include "platform/overlay/bounds_printer.h"
#include "platform/overlay/scan_picture.h"

using namespace tresko;
using namespace tresko::overlay;

namespace {

// Mid-range noise: every correction visibly changes it, and no channel starts clipped.
QImage textured(QSize size) {
    // A fixed seed and a linear congruential step make the same picture each run. Red spans 60 to
    // 189, green 61 to 190 and blue 60 to 189.
    QImage picture(size, QImage::Format_RGB32);
    unsigned state = 11;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1103515245u + 12345u;
            const int v = 60 + int((state >> 16) % 130);
            picture.setPixel(x, y, qRgb(v, 250 - v, 60 + (v * 3) % 130));
        }
    }
    return picture;
}

// Bounds keep right and bottom, and QRect wants width and height: {50, 40, 150, 120} gives
// QRect(50, 40, 100, 80).
QRect rect(const Bounds& b) { return QRect(b.left, b.top, b.width(), b.height()); }

// The scan window's picture of 400 x 300 pixels, nothing marked.
struct Scan {
    // Declared in this order so the overlay exists before the selection built on it, and the
    // selection before the picture.
    SelectionOverlay overlay;
    ScanSelection selection{overlay};
    ScanPicture picture{selection};
    QImage original = textured({400, 300});
    Scan() { picture.setPicture(original); }

    // Asked for afresh each time, since turning the whole picture changes what the selection layer
    // holds.
    int layer() const { return selection.selectionLayer(); }
    const Item& button() { return *overlay.item(layer(), selection.buttonSequence()); }
    const Item* selectionItem() { return overlay.item(layer(), selection.selectionSequence()); }
    QImage regionImage() {
        const Item* item = selectionItem();
        // A null image when the selection is a bare rectangle or absent, so comparing it with an
        // expected region fails rather than passing on nothing.
        return item && item->type == Tool::Image ? item->image : QImage();
    }
    void mark(const Bounds& bounds) { ASSERT_NE(overlay.userDrewRectangle(bounds), 0); }
    // Presses whatever the button says at the time: Revert on a region, or Close on a bare
    // rectangle.
    void clickButton() { overlay.userClickedItem(selection.buttonSequence()); }
};

// The sum of every channel of every pixel, and how far neighbours differ: brightness moves
// the first, softening lowers the second and sharpening raises it.
struct Measure {
    qint64 sum = 0;
    qint64 roughness = 0;
    // Start at the far ends so the first channel seen sets both.
    int lowest = 255;
    int highest = 0;
};

Measure measure(const QImage& image) {
    Measure m;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            for (int c : {qRed(p), qGreen(p), qBlue(p)}) {
                m.sum += c;
                m.lowest = std::min(m.lowest, c);
                m.highest = std::max(m.highest, c);
            }
            // Compares only left-hand neighbours in the same row, by gray level, from the second
            // column on.
            if (x > 0) m.roughness += std::abs(qGray(p) - qGray(image.pixel(x - 1, y)));
        }
    }
    return m;
}

// The enum value ScanPicture is given, the imaging call with the settings it is expected to apply,
// and the direction that call moves a Measure.
struct CorrectionCase {
    Correction correction;
    const char* name;
    std::function<QImage(const QImage&)> operation;
    std::function<bool(const Measure& before, const Measure& after)> rightWay;
};

const std::vector<CorrectionCase>& correctionCases() {
    // The settings here are 10 for brightness, 2 for soften and 1 for sharpen. They are compared
    // for exact pixel equality, so they must be the ones ScanPicture applies. The noise spans only
    // 60 to 190, which leaves auto levels room to widen it.
    static const std::vector<CorrectionCase> cases = {
        {Correction::AutoLevels, "auto levels", [](const QImage& i) { return imaging::autoLevels(i); },
         [](const Measure& b, const Measure& a) { return a.highest - a.lowest > b.highest - b.lowest; }},
        {Correction::Brighter, "brighter", [](const QImage& i) { return imaging::brightness(i, 10); },
         [](const Measure& b, const Measure& a) { return a.sum > b.sum; }},
        {Correction::Darken, "darken", [](const QImage& i) { return imaging::brightness(i, -10); },
         [](const Measure& b, const Measure& a) { return a.sum < b.sum; }},
        {Correction::Soften, "soften", [](const QImage& i) { return imaging::soften(i, 2); },
         [](const Measure& b, const Measure& a) { return a.roughness < b.roughness; }},
        {Correction::Sharpen, "sharpen", [](const QImage& i) { return imaging::sharpen(i, 1); },
         [](const Measure& b, const Measure& a) { return a.roughness > b.roughness; }},
    };
    return cases;
}

TEST(ScanPicture, EachCorrectionChangesTheWholePictureOrOnlyTheMarkedRegion) {
    const Bounds marked{50, 40, 150, 120};
    for (const CorrectionCase& c : correctionCases()) {
        SCOPED_TRACE(c.name);
        {
            // Nothing marked: the whole picture changes, the selection layer keeps just its
            // button, and the tool stays Rectangle.
            Scan scan;
            scan.picture.correct(c.correction);
            EXPECT_EQ(scan.picture.picture(), c.operation(scan.original));
            EXPECT_TRUE(c.rightWay(measure(scan.original), measure(scan.picture.picture())));
            EXPECT_EQ(scan.overlay.itemCount(scan.layer()), 1);
            EXPECT_EQ(scan.overlay.tool(), Tool::Rectangle);
        }
        // Marked: the correction goes into a region image of the marked part, which keeps the
        // rectangle's bounds, and the tool turns to Pointer.
        Scan scan;
        scan.mark(marked);
        scan.picture.correct(c.correction);
        // The picture beneath, inside the region too, is untouched.
        EXPECT_EQ(scan.picture.picture(), scan.original);
        const QImage before = scan.original.copy(rect(marked));
        const QImage region = scan.regionImage();
        EXPECT_EQ(region, c.operation(before));
        EXPECT_TRUE(c.rightWay(measure(before), measure(region)));
        EXPECT_EQ(scan.selectionItem()->bounds, marked);
        EXPECT_EQ(scan.button().text, "Revert");
        EXPECT_EQ(scan.overlay.tool(), Tool::Pointer);
        ASSERT_EQ(scan.overlay.itemCount(scan.selection.backupLayer()), 1);
        EXPECT_EQ(scan.overlay.items(scan.selection.backupLayer())[0].fillColor, kCorrectionFill);
    }
}

TEST(ScanPicture, CorrectionsOfARegionAccumulateUntilRevertStartsAfresh) {
    Scan scan;
    const Bounds marked{50, 40, 150, 120};
    scan.mark(marked);
    scan.picture.correct(Correction::Brighter);
    // Taken after the first correction, once the rectangle has become a region image.
    const int regionSequence = scan.selection.selectionSequence();
    scan.picture.correct(Correction::Darken);
    // Not converted again: the same region image, one copy rectangle, two operations.
    EXPECT_EQ(scan.selection.selectionSequence(), regionSequence);
    EXPECT_EQ(scan.overlay.itemCount(scan.selection.backupLayer()), 1);
    const QImage before = scan.original.copy(rect(marked));
    // Each correction applies to the previous result, not to the original.
    EXPECT_EQ(scan.regionImage(), imaging::brightness(imaging::brightness(before, 10), -10));

    // Revert brings back a bare rectangle one pixel out on the left and top and two on the right
    // and bottom: {50, 40, 150, 120} becomes {49, 39, 152, 122}.
    scan.clickButton();
    ASSERT_TRUE(scan.selection.selectionIsRectangle());
    const Bounds restored{49, 39, 152, 122};
    EXPECT_EQ(scan.selectionItem()->bounds, restored);
    scan.picture.correct(Correction::Brighter);
    // After Revert a correction starts again from the original pixels, now of the wider rectangle.
    EXPECT_EQ(scan.regionImage(), imaging::brightness(scan.original.copy(rect(restored)), 10));
    EXPECT_EQ(scan.picture.picture(), scan.original);
}

TEST(ScanPicture, TurningARegionTurnsOnlyItsPixelsAndSwapsItsSidesForQuarterTurns) {
    struct Case {
        const char* name;
        Bounds marked;
        Turn turn;
        Bounds region;
        Bounds button;
    };
    // A quarter turn keeps the top-left corner and swaps the sides, so 100 × 40 at (10, 20)
    // becomes 40 × 100. The 45 × 20 button sits under the region, its right edge on the region's:
    // region {10, 20, 50, 120} gives button {5, 120, 50, 140}.
    const std::vector<Case> cases = {
        {"right, 100 x 40", {10, 20, 110, 60}, Turn::RotateRight, {10, 20, 50, 120}, {5, 120, 50, 140}},
        {"left, 100 x 40", {10, 20, 110, 60}, Turn::RotateLeft, {10, 20, 50, 120}, {5, 120, 50, 140}},
        // Reaching past the picture's bottom edge: the turn does not clamp it.
        {"right, 300 x 200", {20, 30, 320, 230}, Turn::RotateRight, {20, 30, 220, 330}, {175, 330, 220, 350}},
        {"flip keeps the rectangle and the button", {10, 20, 110, 60}, Turn::Flip, {10, 20, 110, 60},
         {65, 60, 110, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scan scan;
        scan.mark(c.marked);
        // Turning a region reports false, as turning the whole picture does for a flip.
        EXPECT_FALSE(scan.picture.turn(c.turn));
        EXPECT_EQ(scan.picture.picture(), scan.original);
        EXPECT_EQ(scan.regionImage(), imaging::rotate(scan.original.copy(rect(c.marked)), turnDegrees(c.turn)));
        EXPECT_EQ(scan.selectionItem()->bounds, c.region);
        EXPECT_EQ(scan.button().bounds, c.button);
        EXPECT_EQ(scan.button().text, "Revert");
        EXPECT_EQ(scan.overlay.tool(), Tool::Pointer);

        // A second turn works on the region image: a quarter turn back restores its shape.
        scan.picture.turn(c.turn == Turn::RotateRight ? Turn::RotateLeft : c.turn);
        if (c.turn != Turn::Flip) {
            EXPECT_EQ(scan.selectionItem()->bounds, c.marked);
        }
        // Still one copy rectangle: turning the region image again adds none.
        EXPECT_EQ(scan.overlay.itemCount(scan.selection.backupLayer()), 1);
    }
}

TEST(ScanPicture, TurningTheWholePictureStartsAFreshSelectionLayer) {
    struct Case {
        Turn turn;
        QSize size;
        bool refit;
    };
    // A flip keeps 400 × 300 and reports no refit; either quarter turn gives 300 × 400 and returns
    // true.
    const std::vector<Case> cases = {
        {Turn::Flip, {400, 300}, false},
        {Turn::RotateRight, {300, 400}, true},
        {Turn::RotateLeft, {300, 400}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(turnDegrees(c.turn));
        Scan scan;
        const int oldButton = scan.selection.buttonSequence();
        EXPECT_EQ(scan.picture.turn(c.turn), c.refit);
        EXPECT_EQ(scan.picture.picture(), imaging::rotate(scan.original, turnDegrees(c.turn)));
        EXPECT_EQ(scan.picture.picture().size(), c.size);
        EXPECT_EQ(scan.selection.pictureSize(), c.size);
        ASSERT_EQ(scan.overlay.itemCount(scan.layer()), 1);
        // The layer then holds one item, a new button that is also the selection. It says Close
        // and has empty bounds.
        EXPECT_NE(scan.selection.buttonSequence(), oldButton);
        EXPECT_EQ(scan.selection.selectionSequence(), scan.selection.buttonSequence());
        EXPECT_EQ(scan.button().text, "Close");
        EXPECT_TRUE(scan.button().bounds.isEmpty());
        EXPECT_EQ(scan.selection.lastTool(), Tool::Button);
        EXPECT_EQ(scan.overlay.tool(), Tool::Rectangle);
    }
}

// What each crop leaves behind: no selection, only the button on the layer, an empty backup layer,
// selection sequence 0, the cross pointer, and a picture size that follows the cropped picture.
void expectNothingMarkedAfterCrop(Scan& scan) {
    EXPECT_FALSE(scan.selection.hasSelection());
    EXPECT_EQ(scan.overlay.itemCount(scan.layer()), 1);
    EXPECT_EQ(scan.overlay.itemCount(scan.selection.backupLayer()), 0);
    EXPECT_EQ(scan.selection.selectionSequence(), 0);
    EXPECT_EQ(scan.overlay.tool(), Tool::Rectangle);
    EXPECT_EQ(scan.selection.pointer(), Pointer::Cross);
    EXPECT_TRUE(scan.button().bounds.isEmpty());
    EXPECT_EQ(scan.selection.pictureSize(), scan.picture.picture().size());
}

TEST(ScanPicture, CroppingARectangleCutsThePictureToItsPartOnThePicture) {
    struct Case {
        const char* name;
        Bounds marked;
        QSize rescanned;  // the picture the rectangle is left over when cropping
        QRect kept;       // of that picture; empty when it stays whole
    };
    // The rectangle outlives setPicture and is cut by the new picture. {300, 200, 400, 300} on 350
    // × 250 keeps QRect(300, 200, 50, 50); on 200 × 150 it misses the picture, which then stays
    // whole.
    const std::vector<Case> cases = {
        {"inside", {50, 40, 150, 120}, {400, 300}, {50, 40, 100, 80}},
        {"past the edges of a smaller rescan", {300, 200, 400, 300}, {350, 250}, {300, 200, 50, 50}},
        {"beside a smaller rescan", {300, 200, 400, 300}, {200, 150}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scan scan;
        scan.mark(c.marked);
        const QImage rescan = textured(c.rescanned);
        scan.picture.setPicture(rescan);
        scan.picture.cropToSelection();
        EXPECT_EQ(scan.picture.picture(), c.kept.isEmpty() ? rescan : rescan.copy(c.kept));
        expectNothingMarkedAfterCrop(scan);
    }
}

TEST(ScanPicture, CroppingARegionImageKeepsItsOwnPixelsOnly) {
    struct Case {
        const char* name;
        std::function<void(ScanPicture&)> work;
        Bounds marked;
        std::function<QImage(const QImage& marked)> expected;
    };
    // The crop takes the region image, not the original beneath it. The turned region is 200 × 300
    // at (20, 30) and would reach y = 330, so only 300 − 30 = 270 rows are kept.
    const std::vector<Case> cases = {
        {"corrected", [](ScanPicture& p) { p.correct(Correction::Brighter); }, {50, 40, 150, 120},
         [](const QImage& m) { return imaging::brightness(m, 10); }},
        // Turned past the bottom edge: cut at the picture.
        {"turned", [](ScanPicture& p) { p.turn(Turn::RotateRight); }, {20, 30, 320, 230},
         [](const QImage& m) { return imaging::rotate(m, -90).copy(0, 0, 200, 270); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scan scan;
        scan.mark(c.marked);
        c.work(scan.picture);
        scan.picture.cropToSelection();
        EXPECT_EQ(scan.picture.picture(), c.expected(scan.original.copy(rect(c.marked))));
        expectNothingMarkedAfterCrop(scan);
    }
    // With nothing marked, cropping leaves the picture alone.
    Scan scan;
    scan.picture.cropToSelection();
    EXPECT_EQ(scan.picture.picture(), scan.original);
}

TEST(ScanPicture, ASaveTakesTheRegionsPixelsAndMarksTheAreaWithoutTintingThePicture) {
    const Bounds marked{50, 40, 150, 120};
    const Bounds copy{49, 39, 152, 122};
    struct Case {
        const char* name;
        bool corrected;
        bool saved;
        std::vector<SavedMark> marks;
        bool regionStays;
    };
    // Saving a plain rectangle or a corrected region records one mark at the wider bounds {49, 39,
    // 152, 122}, in the save fill or the correction fill. Not saving records none, and a corrected
    // region then stays a region with its Revert button.
    const std::vector<Case> cases = {
        {"a rectangle saved", false, true, {{copy, kSaveFill}}, false},
        {"a corrected region saved", true, true, {{copy, kCorrectionFill}}, false},
        {"a rectangle not saved", false, false, {}, false},
        {"a corrected region not saved", true, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scan scan;
        scan.mark(marked);
        if (c.corrected) scan.picture.correct(Correction::Darken);
        const QImage before = scan.original.copy(rect(marked));
        EXPECT_EQ(scan.picture.regionToSave(), c.corrected ? imaging::brightness(before, -10) : before);
        // regionToSave is asked for first; regionSaved then reports whether the save happened.
        scan.picture.regionSaved(c.saved);
        EXPECT_EQ(scan.picture.savedMarks(), c.marks);
        EXPECT_EQ(scan.picture.picture(), scan.original);
        EXPECT_EQ(scan.overlay.tool(), Tool::Pointer);
        if (c.regionStays) {
            EXPECT_EQ(scan.regionImage(), imaging::brightness(before, -10));
            EXPECT_EQ(scan.button().text, "Revert");
            continue;
        }
        // Otherwise the selection goes back to a bare rectangle at the wider bounds, with a Close
        // button and no copy rectangle.
        ASSERT_TRUE(scan.selection.selectionIsRectangle());
        EXPECT_EQ(scan.selectionItem()->bounds, copy);
        EXPECT_EQ(scan.button().text, "Close");
        EXPECT_EQ(scan.overlay.itemCount(scan.selection.backupLayer()), 0);
        // The next save, of the rectangle as it came back, carries no tint of the first.
        EXPECT_EQ(scan.picture.regionToSave(), scan.original.copy(rect(copy)));
    }
    // Nothing marked: there is no region to save, and a reported save records no mark.
    Scan scan;
    EXPECT_TRUE(scan.picture.regionToSave().isNull());
    scan.picture.regionSaved(true);
    EXPECT_TRUE(scan.picture.savedMarks().empty());
}

TEST(ScanPicture, UpdatingTakesARegionImageIntoThePictureButNotABareRectangle) {
    const Bounds marked{50, 40, 150, 120};
    Scan nothing;
    EXPECT_EQ(nothing.picture.pictureToUpdate(), nothing.original);
    Scan rectangle;
    rectangle.mark(marked);
    // A bare rectangle adds nothing to the update.
    EXPECT_EQ(rectangle.picture.pictureToUpdate(), rectangle.original);
    Scan corrected;
    corrected.mark(marked);
    corrected.picture.correct(Correction::Brighter);
    QImage expected = corrected.original;
    const QImage brighter = imaging::brightness(corrected.original.copy(rect(marked)), 10);
    // The expected update pastes the brightened 100 × 80 part back at (50, 40), pixel by pixel.
    for (int y = 0; y < brighter.height(); ++y)
        for (int x = 0; x < brighter.width(); ++x) expected.setPixel(marked.left + x, marked.top + y, brighter.pixel(x, y));
    EXPECT_EQ(corrected.picture.pictureToUpdate(), expected);
    // Asking for the update leaves the picture itself as it was.
    EXPECT_EQ(corrected.picture.picture(), corrected.original);
}

// Where a mark painted on the picture would be after the picture was turned.
Bounds paintedAndTurned(const Bounds& mark, QSize picture, int degrees) {
    // Paints the mark white on black, turns that mask with the same rotate the picture uses, and
    // measures the white area again, so no turn geometry is written out by hand.
    QImage mask(picture, QImage::Format_RGB32);
    mask.fill(Qt::black);
    for (int y = mark.top; y < mark.bottom; ++y)
        for (int x = mark.left; x < mark.right; ++x) mask.setPixel(x, y, qRgb(255, 255, 255));
    const QImage turned = imaging::rotate(mask, degrees);
    // Starts inverted, with left at the full width and right at 0, so the first white pixel sets
    // all four sides; right and bottom end one past the last white pixel.
    Bounds found{turned.width(), turned.height(), 0, 0};
    for (int y = 0; y < turned.height(); ++y)
        for (int x = 0; x < turned.width(); ++x)
            if (qRed(turned.pixel(x, y)) > 128) {
                found.left = std::min(found.left, x);
                found.top = std::min(found.top, y);
                found.right = std::max(found.right, x + 1);
                found.bottom = std::max(found.bottom, y + 1);
            }
    return found;
}

TEST(ScanPicture, SavedMarksFollowThePictureThroughTurnsAndCrops) {
    // Where the save of the marked {50, 40, 150, 120} leaves its mark.
    const Bounds mark{49, 39, 152, 122};
    for (Turn turn : {Turn::Flip, Turn::RotateRight, Turn::RotateLeft}) {
        SCOPED_TRACE(turnDegrees(turn));
        Scan scan;
        scan.mark({50, 40, 150, 120});
        scan.picture.regionToSave();
        scan.picture.regionSaved(true);
        scan.clickButton();  // "Close": nothing marked, so the whole picture turns
        scan.picture.turn(turn);
        ASSERT_EQ(scan.picture.savedMarks().size(), 1u);
        EXPECT_EQ(scan.picture.savedMarks()[0].bounds, paintedAndTurned(mark, {400, 300}, turnDegrees(turn)));
    }
    Scan scan;
    scan.mark({50, 40, 150, 120});
    scan.picture.regionToSave();
    scan.picture.regionSaved(true);
    scan.clickButton();
    // Cropping to 200 × 150 at (100, 100) cuts the mark {49, 39, 152, 122} to {100, 100, 152,
    // 122}, then shifts it by the crop's corner to {0, 0, 52, 22}.
    scan.mark({100, 100, 300, 250});
    scan.picture.cropToSelection();
    EXPECT_EQ(scan.picture.savedMarks(), (std::vector<SavedMark>{{{0, 0, 52, 22}, kSaveFill}}));
    // This rectangle does not meet {0, 0, 52, 22}, so the crop drops the mark.
    scan.mark({100, 100, 200, 150});
    scan.picture.cropToSelection();
    EXPECT_TRUE(scan.picture.savedMarks().empty());
    // A new picture brings no mark back.
    scan.picture.setPicture(scan.original);
    EXPECT_TRUE(scan.picture.savedMarks().empty());
}

}  // namespace
