#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "shell/position_marker.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/pictures.h"
#include "support/screen_scale.h"

#include <cmath>

using namespace tresko;

namespace {

// The data editor on a photo of 1600 x 1200 pixels with Anna marked at 2880, 1440 twips,
// shown as a screen of the given scale shows it.
class ScreenScaleTest : public ::testing::TestWithParam<double> {
protected:
    ScreenScaleTest() : scale(GetParam()), tresko({}, {"HD00001"}) {
        db::Connection& album = tresko.context->data.AlbumDB;
        album.execute("INSERT INTO Appearances (AppearancesNames, relationID) VALUES ('Anna', 0), ('Bob', 0)");
        album.execute("UPDATE PhotoAlbum SET NamesInPhoto = '001,002,', NamesCords = '001-2880X1440,'");
        test::writeJpeg(tresko.folder.path("Photos/00001.jpg"), 1600, 1200);
        tresko.requeryShared();
        tresko.window->mnuBuildAlbum->trigger();
        editor = loadedDataEditor(tresko.context->windows);
    }

    // Pixels on this screen for twips of the screen the windows were drawn for.
    int pixels(double twips) const { return static_cast<int>(std::lround(twips * GetParam() / 15)); }

    void selectInPhoto(int row) {
        editor->List2->setCurrentRow(row);
        QTest::mouseClick(editor->List2->viewport(), Qt::LeftButton, {},
                          editor->List2->visualItemRect(editor->List2->item(row)).center());
    }

    test::ScopedScreenScale scale;
    test::MainWindowFixture tresko;
    DBeditor* editor = nullptr;
};

TEST_P(ScreenScaleTest, TheWindowItsFontAndItsPhotoGrowWithTheScreen) {
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->size(), QSize(pixels(11760), pixels(7095)));
    EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), 8 * GetParam());
    EXPECT_DOUBLE_EQ(editor->Image1->font().pointSizeF(), 8 * GetParam());
    // The photo fills the 5760-twip box across, decoded at the size it is shown.
    EXPECT_EQ(editor->Image1->size(), QSize(pixels(5760), pixels(4320)));
    EXPECT_EQ(editor->Image1->pixmap().size(), editor->Image1->size());
    EXPECT_EQ(markerPicture(tresko.context->folder).size(), QSize(pixels(kMarkerWidth), pixels(kMarkerHeight)));
}

TEST_P(ScreenScaleTest, AStoredPositionMeansTheSamePlaceOnThePhotoAtEveryScale) {
    ASSERT_TRUE(editor);
    test::MessageRecorder messages;
    QTest::mouseClick(editor->Command6, Qt::LeftButton);
    const QRectF photo = twipsGeometry(editor->Image1);
    const double pixel = 15 / GetParam();  // twips

    // Anna's stored position shows her marker at the same twips on the photo.
    selectInPhoto(0);
    ASSERT_TRUE(editor->Shape1->isVisible());
    EXPECT_NEAR(twipsGeometry(editor->Shape1).left(), photo.left() + 2880 - kMarkerLeftOfPoint, pixel);
    EXPECT_NEAR(twipsGeometry(editor->Shape1).top(), photo.top() + 1440 - kMarkerAbovePoint, pixel);

    // A click at the photo's middle stores the middle's twips, whatever the screen.
    selectInPhoto(1);
    QTest::mouseClick(editor->markName, Qt::LeftButton);
    ASSERT_TRUE(editor->markName->isChecked());
    QTest::mouseClick(editor->Image1, Qt::LeftButton, {}, QPoint(pixels(2880), pixels(1920)));
    const QString cords = tresko.context->data.AlbumDB.scalar("SELECT NamesCords FROM PhotoAlbum").toString();
    EXPECT_EQ(cords, "001-2880X1440,002-2880X1920,");
    EXPECT_TRUE(messages.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Scales, ScreenScaleTest, ::testing::Values(1.0, test::kFullHdScale));

}  // namespace
