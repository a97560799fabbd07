/*
 * Checks image fitting in twips. fitImageRect scales a picture so that its longer side fills the
 * matching side of a box and centres it across the other side. FitImage and FitImageItem apply
 * that to a control's twips geometry, and fitting the same control again and again gives back the
 * same rectangle.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "platform/twips.h"
#include "shell/image_fitting.h"

using namespace tresko;

TEST(FitImage, FitsTheLongerSideAndKeepsTheCentre) {
    struct Case {
        const char* what;
        QSizeF picture;
        QSizeF box;
        QRectF expected;  // relative to a box at 0,0
    };
    // A 4000 by 3000 picture in a 5760 box is 5760 wide and 5760 × 3000 / 4000 = 4320 high, so it
    // starts (5760 − 4320) / 2 = 720 down. The square in the 8285 by 6960 box fills the height and
    // starts (8285 − 6960) / 2 = 662.5 in. The 1000 by 900 picture fills the width, so 8285 × 0.9
    // = 7456.5 runs past the box, centred on 3480, half of 6960.
    const std::vector<Case> cases = {
        {"landscape in the editor", {4000, 3000}, {5760, 5760}, {0, 720, 5760, 4320}},
        {"portrait in the editor", {3000, 4000}, {5760, 5760}, {720, 0, 4320, 5760}},
        {"square in a square", {500, 500}, {5760, 5760}, {0, 0, 5760, 5760}},
        {"square in the zoom box", {500, 500}, {8285, 6960}, {662.5, 0, 6960, 6960}},
        {"wide but not wide enough for the zoom box", {1000, 900}, {8285, 6960}, {0, 3480 - 7456.5 / 2, 8285, 7456.5}},
        {"zero-sized picture fills the box", {0, 0}, {1090, 1090}, {0, 0, 1090, 1090}},
    };
    for (const Case& c : cases) {
        const QRectF box(0, 0, c.box.width(), c.box.height());
        const QRectF fitted = fitImageRect(box, c.picture.width(), c.picture.height(), c.box.width(), c.box.height());
        EXPECT_NEAR(fitted.left(), c.expected.left(), 0.01) << c.what;
        EXPECT_NEAR(fitted.top(), c.expected.top(), 0.01) << c.what;
        EXPECT_NEAR(fitted.width(), c.expected.width(), 0.01) << c.what;
        EXPECT_NEAR(fitted.height(), c.expected.height(), 0.01) << c.what;
    }
}

TEST(FitImage, RepeatedFittingOfAControlDoesNotDrift) {
    QLabel image;
    setTwipsGeometry(&image, QRectF(120, 120, 5760, 5760));
    image.show();
    FitImage(&image, 4000, 3000, 5760, 5760);
    // FitImage leaves the control hidden.
    EXPECT_FALSE(image.isVisible());  // the caller shows it again
    const QRectF first = twipsGeometry(&image);
    // The 720 offset is added to the box's top of 120, which gives 840.
    EXPECT_EQ(first, QRectF(120, 840, 5760, 4320));
    FitImage(&image, 4000, 3000, 5760, 5760);
    // Fitting starts from the figures given, not from the control's shape after the first fit, so
    // a second fit lands on the same rectangle.
    EXPECT_EQ(twipsGeometry(&image), first);
    FitImageItem(&image, 3000, 4000, 5760, 5760);
    // The centre stays at 120 + 2880 = 3000 on both axes, so the portrait picture starts 840
    // across and 120 down.
    EXPECT_EQ(twipsGeometry(&image), QRectF(840, 120, 4320, 5760));
    FitImageItem(&image, 4000, 3000, 5760, 5760);
    EXPECT_EQ(twipsGeometry(&image), first);
}
