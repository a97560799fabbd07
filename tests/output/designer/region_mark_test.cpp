// The region marked for a photo box: it keeps the box's proportions while resized, follows
// a drag, and stays on the same part of the photo when the photo scrolls.
#include <gtest/gtest.h>

#include "output/designer/region_mark.h"

using namespace tresko;

TEST(RegionMark, ResizingKeepsTheBoxProportionsAndIgnoresTheLeftOfTheEdge) {
    struct Case {
        QSizeF box;
        double handleX;
        QRectF expected;
    };
    const Case cases[] = {
        {{1350, 1350}, 2710, QRectF(10, 10, 2700, 2700)},
        {{2895, 3660}, 1457.5, QRectF(10, 10, 1447.5, 1830)},
        {{1590, 1590}, 5, QRectF(10, 10, 1590, 1590)},  // left of the rectangle: nothing changes
        {{1590, 1590}, 10, QRectF(10, 10, 1590, 1590)},
    };
    for (const Case& c : cases) {
        RegionMark region;
        region.start(c.box);
        region.resizeTo(c.handleX);
        EXPECT_EQ(region.rect(), c.expected) << c.handleX;
        EXPECT_EQ(region.handle(), c.expected.bottomRight());
    }
}

TEST(RegionMark, ScrollingKeepsTheRegionOnThePhotoAndDraggingMovesIt) {
    RegionMark region;
    region.start({1350, 1350});
    region.scrollTo(300, 100);
    EXPECT_EQ(region.rect(), QRectF(-290, -90, 1350, 1350));
    EXPECT_EQ(region.onPhoto(), QRectF(10, 10, 1350, 1350));

    region.press({5, 5});  // outside: no drag
    EXPECT_FALSE(region.dragging());
    region.press({110, 60});
    ASSERT_TRUE(region.dragging());
    region.moveTo({610, 1060});
    EXPECT_EQ(region.onPhoto(), QRectF(510, 1010, 1350, 1350));
    region.release();
    region.moveTo({0, 0});
    EXPECT_EQ(region.onPhoto(), QRectF(510, 1010, 1350, 1350));

    // Resizing while scrolled takes the pointer on the photo.
    region.resizeTo(510 + 2700);
    EXPECT_EQ(region.onPhoto(), QRectF(510, 1010, 2700, 2700));
    region.scrollTo(0, 0);
    EXPECT_EQ(region.onPhoto(), QRectF(510, 1010, 2700, 2700));
}
