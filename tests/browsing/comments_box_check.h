// Checks a photo's comment box as the viewer and the zoom window show it: clicked open,
// it slides up from the bottom edge of its info panel, and its "Click To Close" hides it.
#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <cmath>

#include "platform/twips.h"

namespace tresko::test {

inline void expectCommentsSlideUp(QWidget* icon, QWidget* box, const QWidget* panel, double height, const char* hintName) {
    const QRectF edge = twipsGeometry(panel);
    QTest::mouseClick(icon, Qt::LeftButton);
    ASSERT_TRUE(box->isVisible());
    EXPECT_LT(twipsGeometry(box).height(), height);  // still sliding
    EXPECT_NEAR(twipsGeometry(box).bottom(), edge.bottom(), 30);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(twipsGeometry(box).height() - height) < 16; }, 3000));
    EXPECT_NEAR(twipsGeometry(box).top(), edge.bottom() - height, 30);
    EXPECT_NEAR(twipsGeometry(box).left(), edge.left(), 15);
    auto* hint = box->findChild<QLabel*>(hintName);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text(), "Click To Close");
    QTest::mouseClick(hint, Qt::LeftButton);
    EXPECT_FALSE(box->isVisible());
}

}  // namespace tresko::test
