#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/twips.h"
#include "support/child_test.h"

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

namespace {

// A screen the program may run on, and what the program makes of it.
struct ScreenCase {
    QSize screen;
    double scale;       // its available height over 768, never below 1
    QSize editorPixels; // the data editor's 11760 x 7095 twips on it
};

const ScreenCase kScreens[] = {
    {QSize(1920, 1080), 1080.0 / 768, QSize(1103, 665)},
    {QSize(1024, 768), 1, QSize(784, 473)},
};

}  // namespace

// The scale comes from the screen itself, measured as the program measures it: each case runs in a
// child on the offscreen platform given a screen of that size.
TEST(Twips, TheScaleIsTheScreensAvailableHeightOverTheOneTheWindowsWereDrawnFor) {
    const QByteArray asChild = qgetenv("TRESKO_TEST_SCREEN");
    if (!asChild.isEmpty()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_TRUE(screen);
        const ScreenCase* found = nullptr;
        for (const ScreenCase& c : kScreens)
            if (QByteArray::number(c.screen.width()) + 'x' + QByteArray::number(c.screen.height()) == asChild) found = &c;
        ASSERT_TRUE(found) << asChild.constData();
        ASSERT_EQ(screen->availableGeometry().size(), found->screen);
        EXPECT_DOUBLE_EQ(screenScale(), found->scale);
        QWidget editor;
        setTwipsGeometry(&editor, QRectF(0, 0, 11760, 7095));
        EXPECT_EQ(editor.size(), found->editorPixels);
        // The program's font grows with it: 8 points on the screen the windows were drawn for.
        EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), 8 * found->scale);
        return;
    }
    for (const ScreenCase& c : kScreens) {
        const QString name = QStringLiteral("%1x%2").arg(c.screen.width()).arg(c.screen.height());
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir dir;
        QFile config(dir.filePath("screen.json"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2}]})")
                         .arg(c.screen.width())
                         .arg(c.screen.height())
                         .toUtf8());
        config.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName());
        env.insert("TRESKO_TEST_SCREEN", name);
        EXPECT_EQ(test::failureOfChild(env), QString());
    }
}
