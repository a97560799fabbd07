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
