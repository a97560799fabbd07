// The pictures the browsing windows are drawn on: the start page's background behind each
// window, the film strip under the thumbnails, the info panels' paper and outline, and
// the face of the Slide check box.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "browsing/zoom_openers.h"
#include "browsing/viewer_openers.h"
#include "browsing/search_openers.h"
#include "browsing/search_window.h"
#include "browsing/viewer_window.h"
#include "browsing/zoom_window.h"
#include "platform/twips.h"
#include "support/main_window_fixture.h"

using namespace tresko;

namespace {

class WindowPicturesTest : public ::testing::Test {
protected:
    WindowPicturesTest() : tresko(std::vector<test::SubAlbum>{}, test::photoIds(2)) {}

    // The picture laid into owner under that name, stretched over the place given.
    static void expectPicture(QWidget* owner, const QString& name, const QRect& place, bool underEverything) {
        const QString what = owner->objectName() + "/" + name;
        auto* picture = owner->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(picture) << what.toStdString();
        EXPECT_FALSE(picture->pixmap().isNull()) << what.toStdString();
        EXPECT_TRUE(picture->hasScaledContents()) << what.toStdString();
        EXPECT_EQ(picture->geometry(), place) << what.toStdString();
        EXPECT_TRUE(picture->testAttribute(Qt::WA_TransparentForMouseEvents)) << what.toStdString();
        QList<QWidget*> stacked = owner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        EXPECT_EQ(underEverything ? stacked.front() : stacked.back(), picture) << what.toStdString();
    }

    test::MainWindowFixture tresko;
};

TEST_F(WindowPicturesTest, SearchViewerAndZoomAreDrawnOnTheirPictures) {
    tresko.window->mnuSearch->trigger();
    Search* search = loadedSearch(tresko.context->windows);
    ASSERT_TRUE(search);
    expectPicture(search, "Background", search->rect(), true);
    // The film strip: the strip's size less 60 twips each way.
    expectPicture(search->Picture2, "BgFilm", twipsToPixels(QRectF(0, 0, 11160 - 60, 4080 - 60)), true);

    tresko.window->findChild<QAction*>("mnuSubAlbums(0)")->trigger();
    Viewer* viewer = loadedViewer(tresko.context->windows);
    ASSERT_TRUE(viewer);
    expectPicture(viewer, "Background", viewer->rect(), true);
    for (QWidget* info : viewer->Info) {
        expectPicture(info, "BGpaper", twipsToPixels(QRectF(0, 0, 2175, 1140)), true);
        expectPicture(info, "infoBorder", info->rect(), false);
    }

    QTest::mouseClick(viewer->Image1[0], Qt::LeftButton);
    QTest::mouseClick(viewer->Command6, Qt::LeftButton);
    Zoom* zoom = loadedZoom(tresko.context->windows);
    ASSERT_TRUE(zoom);
    expectPicture(zoom, "Background", zoom->rect(), true);
    expectPicture(zoom->Info, "BGpaper", twipsToPixels(QRectF(0, 0, 2865, 1695)), true);
    expectPicture(zoom->Info, "infoBorder", zoom->Info->rect(), false);

    // Slide is a check box drawn as a green button: no tick box at its left.
    const QImage slide = zoom->Check1->grab().toImage();
    const QColor left = slide.pixelColor(8, slide.height() / 2);
    EXPECT_GT(left.green(), left.red() + 40) << left.name().toStdString();
}

}  // namespace
