/*
 * Tests the free zoom functions: zoomedIn and zoomedOut step the factor and return none where no
 * step is allowed. zoomedLayout, originalSizeLayout and refitLayout turn a factor and picture size
 * into a view capped at the largest size, with a scroll bar on each capped side.
 */
#include <gtest/gtest.h>

#include "platform/overlay/scan_view_zoom.h"

using namespace tresko::overlay;

namespace {

// The largest view size handed to every layout function.
const QSizeF kLargest(10215, 6735);

// A picture at a zoom factor, and the view and scroll bars it should get.
struct LayoutCase {
    QSizeF picture;
    double factor;
    QSizeF view;
    ScrollBars bars;
};

// Adds 0.25 while the factor is below 4, even past 4 (3.99 gives 4.24); at 4 or above it returns
// none.
TEST(ScanViewZoom, ZoomInStepsByAQuarterUntilFour) {
    double factor = 1;
    for (int click = 0; click < 4; ++click) factor = zoomedIn(factor).value();
    EXPECT_DOUBLE_EQ(factor, 2.0);
    EXPECT_FALSE(zoomedIn(4.0));
    EXPECT_FALSE(zoomedIn(4.1));
    EXPECT_DOUBLE_EQ(zoomedIn(3.99).value(), 4.24);
    EXPECT_DOUBLE_EQ(zoomedIn(0.05).value(), 0.3);
}

// Above 0.25 the factor drops by 0.25 (0.3 gives 0.05), from 0.25 down to just above 0.1 it
// halves, and at 0.1 or below it returns none.
TEST(ScanViewZoom, ZoomOutStaysPositive) {
    struct Case {
        double from;
        std::optional<double> to;
    } cases[] = {
        {2.0, 1.75}, {0.5, 0.25}, {0.3, 0.05}, {0.25, 0.125}, {0.2, 0.1}, {0.11, 0.055}, {0.1, std::nullopt},
        {0.05, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const std::optional<double> to = zoomedOut(c.from);
        ASSERT_EQ(to.has_value(), c.to.has_value());
        if (to) {
            EXPECT_DOUBLE_EQ(*to, *c.to);
        }
    }
    // However often the user clicks, the factor never reaches zero.
    double factor = 0.2;
    int clicks = 0;
    while (const std::optional<double> next = zoomedOut(factor)) {
        factor = *next;
        ASSERT_GT(factor, 0);
        // Stops an endless loop from hanging the test; from 0.2 the run ends after a single step,
        // at 0.1.
        ASSERT_LT(++clicks, 10);
    }
}

// Each side is picture times factor, capped at the largest size; a capped side gets its bar. 5000
// x 3000 at 2.25 is 11250 x 6750, capped on both sides.
TEST(ScanViewZoom, TheViewFollowsTheZoomedPictureUpToItsLargestSize) {
    const LayoutCase cases[] = {
        {{5000, 3000}, 2, {10000, 6000}, ScrollBars::None},
        {{5000, 3000}, 2.25, {10215, 6735}, ScrollBars::Both},
        {{12000, 3000}, 1, {10215, 3000}, ScrollBars::Horizontal},
        {{3000, 8000}, 1, {3000, 6735}, ScrollBars::Vertical},
        {{3000, 8000}, 0.5, {1500, 4000}, ScrollBars::None},
        // Exactly the largest size is full on both sides: both bars, as the window always did.
        {{10215, 6735}, 1, {10215, 6735}, ScrollBars::Both},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height() << " at " << c.factor);
        const ViewLayout layout = zoomedLayout(c.factor, c.picture, kLargest);
        EXPECT_DOUBLE_EQ(layout.view.width(), c.view.width());
        EXPECT_DOUBLE_EQ(layout.view.height(), c.view.height());
        EXPECT_EQ(layout.bars, c.bars);
    }
}

// Takes no picture: the view is the largest size itself.
TEST(ScanViewZoom, OriginalSizeShowsTheLargestViewWithBothBars) {
    const ViewLayout layout = originalSizeLayout(kLargest);
    EXPECT_EQ(layout.view, kLargest);
    EXPECT_EQ(layout.bars, ScrollBars::Both);
}

// Here reaching a limit exactly counts as capped: 10215 x 5000 gets the horizontal bar, and 5000 x
// 3500 at 2 is 10000 x 7000, capped in height only.
TEST(ScanViewZoom, AQuarterTurnRefitsTheViewCountingTheLimitsAsReachedWhenMet) {
    const LayoutCase cases[] = {
        {{3000, 5000}, 1, {3000, 5000}, ScrollBars::None},
        {{3000, 5000}, 0.5, {1500, 2500}, ScrollBars::None},
        {{12000, 5000}, 1, {10215, 5000}, ScrollBars::Horizontal},
        {{10215, 5000}, 1, {10215, 5000}, ScrollBars::Horizontal},
        {{5000, 6735}, 1, {5000, 6735}, ScrollBars::Vertical},
        {{5000, 3500}, 2, {10000, 6735}, ScrollBars::Vertical},
        {{10215, 6735}, 1, {10215, 6735}, ScrollBars::Both},
        {{20000, 9000}, 1.5, {10215, 6735}, ScrollBars::Both},
        {{3333, 1111}, 0.3, {float(0.3 * 3333), float(0.3 * 1111)}, ScrollBars::None},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << " x " << c.picture.height() << " at " << c.factor);
        const ViewLayout layout = refitLayout(c.factor, c.picture, kLargest);
        EXPECT_EQ(layout.view, c.view);
        EXPECT_EQ(layout.bars, c.bars);
    }
}

}  // namespace
