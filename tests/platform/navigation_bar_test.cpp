/*
 * Builds the five-control navigation bar on a bare window. It checks each control's parent, object
 * name, caption and pixel geometry, then the tab order of the four buttons, and that each click
 * reaches the handler given for that button. Positions go in as twips and are expected back as
 * pixels.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/navigation_bar.h"
#include "platform/twips.h"

using namespace tresko;

TEST(NavigationBar, EachButtonIsNamedPlacedCaptionedAndCallsItsOwnHandlerInTabOrder) {
    QWidget window;
    QPushButton* first = nullptr;
    QPushButton* previous = nullptr;
    QLabel* counter = nullptr;
    QPushButton* next = nullptr;
    QPushButton* last = nullptr;
    QStringList called;
    // Four handlers for five controls: the counter label takes none. Each handler records its own
    // word, so a mix-up shows.
    buildNavigationBar(&window, QStringLiteral("/no/media/"),
                       {{first, "First", QRectF(0, 30, 900, 360)}, {previous, "Previous", QRectF(960, 30, 900, 360)},
                        {counter, "Counter", QRectF(1920, 30, 2280, 360)}, {next, "Next", QRectF(4260, 30, 900, 360)},
                        {last, "Last", QRectF(5220, 30, 900, 360)}},
                       {[&] { called << "first"; }, [&] { called << "previous"; }, [&] { called << "next"; },
                        [&] { called << "last"; }});

    // Where each control stands on the screen, in pixels: 15 twips to a pixel at the scale the
    // tests run at.
    ASSERT_EQ(screenScale(), 1);
    struct Expected {
        QWidget* control;
        const char* name;
        const char* caption;
        QRect pixels;
    };
    // Each twips rectangle divided by 15. The counter's 1920, 30, 2280, 360 gives 128, 2, 152, 24.
    const std::vector<Expected> controls = {
        {first, "First", "|<<", QRect(0, 2, 60, 24)},      {previous, "Previous", "<<", QRect(64, 2, 60, 24)},
        {counter, "Counter", "", QRect(128, 2, 152, 24)}, {next, "Next", ">>", QRect(284, 2, 60, 24)},
        {last, "Last", ">>|", QRect(348, 2, 60, 24)}};
    for (const Expected& c : controls) {
        ASSERT_NE(c.control, nullptr) << c.name;
        EXPECT_EQ(c.control->parentWidget(), &window) << c.name;
        EXPECT_EQ(c.control->objectName(), c.name);
        EXPECT_EQ(c.control->property("text").toString(), c.caption) << c.name;
        EXPECT_EQ(c.control->geometry(), c.pixels) << c.name;
    }
    EXPECT_EQ(counter->alignment(), Qt::AlignCenter);

    // Steps along the focus chain from First and passes widgets that take no focus, such as the
    // label, so Previous must be followed directly by Next.
    QWidget* focus = first;
    for (QPushButton* expected : {previous, next, last}) {
        do focus = focus->nextInFocusChain();
        while (focus->focusPolicy() == Qt::NoFocus);
        EXPECT_EQ(focus, expected) << expected->objectName().toStdString();
    }

    // Clicked from last to first, so handlers bound by position rather than by button would give a
    // different list.
    for (QPushButton* b : {last, next, previous, first}) QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(called, QStringList({"last", "next", "previous", "first"}));
}
