#include <gtest/gtest.h>

#include <QWidget>

#include "platform/twips.h"

using namespace tresko;

TEST(Twips, FifteenTwipsToAPixelAndKeptExactlyOnTheWidget) {
    EXPECT_EQ(twipsToPixels(5760), 384);
    EXPECT_EQ(twipsToPixels(7), 0);
    EXPECT_EQ(twipsToPixels(8), 1);
    QWidget widget;
    setTwipsGeometry(&widget, QRectF(2400.5, 3480, 3375, 3375));
    EXPECT_EQ(widget.geometry(), QRect(160, 232, 225, 225));
    EXPECT_EQ(twipsGeometry(&widget), QRectF(2400.5, 3480, 3375, 3375));
    // Moved by someone else: the pixels tell.
    widget.move(10, 10);
    EXPECT_EQ(twipsGeometry(&widget).topLeft(), QPointF(150, 150));
}

TEST(Twips, ALargerScreenShowsEveryTwipLargerAndReadsPixelsBackToTheSameTwips) {
    struct Case {
        double scale;
        double twips;
        int pixels;
    };
    const double previous = screenScale();
    for (const Case& c : {Case{1, 11760, 784}, Case{1080.0 / 768, 11760, 1103}, Case{1080.0 / 768, 5760, 540},
                          Case{1080.0 / 768, 15, 1}, Case{1080.0 / 768, 5, 0}, Case{2, 15, 2}}) {
        setScreenScaleForTests(c.scale);
        EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.scale << " " << c.twips;
        EXPECT_DOUBLE_EQ(twipsPerPixel(), 15 / c.scale);
        EXPECT_DOUBLE_EQ(shownPoints(8), 8 * c.scale);
        // A pixel read back means the twips it was drawn from, to within one pixel.
        EXPECT_NEAR(pixelsToTwips(c.pixels), c.twips, twipsPerPixel() / 2 + 1e-6) << c.scale << " " << c.twips;
        QWidget widget;
        setTwipsGeometry(&widget, QRectF(2400.5, 3480, 3375, 3375));
        EXPECT_EQ(twipsGeometry(&widget), QRectF(2400.5, 3480, 3375, 3375));
    }
    setScreenScaleForTests(previous);
}
