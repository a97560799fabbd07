// A photo turned in the data editor's Edit Image, with the viewer, a zoom and the search open
// beside it: each window that shows the photo draws its new picture at once, and no window
// decodes again a picture that did not change.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <vector>

#include "browsing/search_openers.h"
#include "browsing/search_window.h"
#include "browsing/viewer_openers.h"
#include "browsing/viewer_window.h"
#include "browsing/zoom_openers.h"
#include "browsing/zoom_window.h"
#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "media/scan_window.h"
#include "platform/imaging/picture.h"
#include "shell/start_page.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/modal_dialog.h"
#include "support/pictures.h"

using namespace tresko;

namespace {

// What a label draws: a new pixmap is a picture decoded again.
std::vector<qint64> drawn(const std::vector<QLabel*>& labels) {
    std::vector<qint64> keys;
    for (const QLabel* label : labels) keys.push_back(label->pixmap().cacheKey());
    return keys;
}

bool upright(const QLabel* label) {
    return !label->pixmap().isNull() && label->pixmap().height() > label->pixmap().width();
}

bool lying(const QLabel* label) {
    return !label->pixmap().isNull() && label->pixmap().width() > label->pixmap().height();
}

// Five landscape photos of 456 x 342 pixels with their thumbnails, photo k of the year 1900 + k.
class TurnedPhotoTest : public ::testing::Test {
protected:
    TurnedPhotoTest() : tresko(std::vector<test::SubAlbum>{}, test::photoIds(5)) {
        tresko.context->data.AlbumDB.execute("UPDATE PhotoAlbum SET Year = 1900 + CAST(substr(PictureID, 3) AS INTEGER)");
        for (int n = 1; n <= 5; ++n) {
            const QString number = QString("%1").arg(n, 5, 10, QChar('0'));
            test::writeJpeg(tresko.folder.path("Photos/" + number + ".jpg"), 456, 342);
            test::writeJpeg(tresko.folder.path("Thumbnails/" + number + ".jpg"), 73, 55);
        }
        tresko.requeryShared();
    }

    // Goes to the photo in the data editor, turns it a quarter right in Edit Image and updates it.
    void turn(DBeditor* editor, const QString& pictureId) {
        QTest::mouseClick(editor->Command6, Qt::LeftButton);  // "|<<"
        for (int n = 0; n < 5 && tresko.context->data.rsPhotoAlbum.value("PictureID").toString() != pictureId; ++n)
            QTest::mouseClick(editor->NextPhoto, Qt::LeftButton);
        ASSERT_EQ(tresko.context->data.rsPhotoAlbum.value("PictureID").toString(), pictureId);
        ASSERT_TRUE(test::inModalDialog<Scan>(editor->Command14, [](Scan& scan) {
            QTest::mouseClick(scan.Command4, Qt::LeftButton);  // Rotate Right, the whole picture
            QTest::mouseClick(scan.Command1, Qt::LeftButton);  // Update Photo
        }));
    }

    test::MainWindowFixture tresko;
};

TEST_F(TurnedPhotoTest, EveryWindowShowingThePhotoDrawsItTurnedAndNoOtherPictureIsDecoded) {
    // The viewer on the master album's first page, the zoom on its second photo, the data
    // editor, and the search with every photo and the first selected: the start page's Build
    // and Search leave the viewer and the zoom open.
    tresko.window->findChild<QAction*>("mnuSubAlbums(0)")->trigger();
    Viewer* viewer = loadedViewer(tresko.context->windows);
    ASSERT_TRUE(viewer);
    QTest::mouseDClick(viewer->Image1[1], Qt::LeftButton);
    Zoom* zoom = loadedZoom(tresko.context->windows);
    ASSERT_TRUE(zoom);
    ASSERT_EQ(zoom->Label1->text(), "2 Of 5");
    QTest::mouseClick(tresko.window->startPage()->Image3, Qt::LeftButton);
    DBeditor* editor = loadedDataEditor(tresko.context->windows);
    ASSERT_TRUE(editor);
    QTest::mouseClick(tresko.window->startPage()->Image4, Qt::LeftButton);
    Search* search = loadedSearch(tresko.context->windows);
    ASSERT_TRUE(search);
    QTest::mouseClick(search->Command1, Qt::LeftButton);
    QTest::mouseClick(search->Image1[0], Qt::LeftButton);
    ASSERT_EQ(search->Command14->text(), "Clear Selection (1)");
    ASSERT_EQ(loadedViewer(tresko.context->windows), viewer);
    ASSERT_EQ(loadedZoom(tresko.context->windows), zoom);
    ASSERT_EQ(loadedDataEditor(tresko.context->windows), editor);

    const std::vector<QLabel*> tiles(viewer->Image1.begin(), viewer->Image1.end());
    const std::vector<QLabel*> thumbnails(search->Image1.begin(), search->Image1.begin() + 5);
    struct Case {
        const char* what;
        const char* photo;
        int tile;       // the viewer's tile that shows it, -1 for none
        bool zoomed;    // whether the zoom shows it
        int thumbnail;  // the search's slot that shows it
        bool upright;   // whether it stands upright once turned
    };
    const Case cases[] = {
        {"a photo every window shows", "HD00002", 1, true, 1, true},
        {"a photo on the search's page alone", "HD00005", -1, false, 4, true},
        {"the first turned again", "HD00002", 1, true, 1, false},
    };
    const test::MessageRecorder told;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<qint64> tilesBefore = drawn(tiles);
        const std::vector<qint64> thumbnailsBefore = drawn(thumbnails);
        const qint64 zoomBefore = zoom->Image1->pixmap().cacheKey();
        const QString page = viewer->PosLabel->text();

        turn(editor, c.photo);
        const QSize turned = c.upright ? QSize(342, 456) : QSize(456, 342);
        ASSERT_EQ(pictureSize(tresko.folder.path("Photos/" + QString(c.photo).right(5) + ".jpg")), turned);
        const auto asTurned = [&](const QLabel* label) { return c.upright ? upright(label) : lying(label); };

        for (int k = 0; k < 4; ++k) {
            if (k == c.tile) EXPECT_TRUE(asTurned(viewer->Image1[k])) << "the viewer's tile " << k << " shows it as it was";
            else EXPECT_EQ(drawn(tiles)[k], tilesBefore[k]) << "the viewer decoded tile " << k << " again";
        }
        if (c.zoomed) EXPECT_EQ(zoom->Image1->pixmap().size(), turned);
        else EXPECT_EQ(zoom->Image1->pixmap().cacheKey(), zoomBefore) << "the zoom decoded its photo again";
        for (int k = 0; k < 5; ++k) {
            if (k == c.thumbnail) EXPECT_TRUE(asTurned(search->Image1[k])) << "the search's thumbnail " << k << " shows it as it was";
            else EXPECT_EQ(drawn(thumbnails)[k], thumbnailsBefore[k]) << "the search decoded thumbnail " << k << " again";
        }
        // Nothing else moved: the pages, the photo zoomed and the search's selection.
        EXPECT_EQ(viewer->PosLabel->text(), page);
        EXPECT_EQ(zoom->Label1->text(), "2 Of 5");
        EXPECT_EQ(zoom->Image1->property("tag").toString(), "HD00002");
        EXPECT_EQ(search->Command14->text(), "Clear Selection (1)");
        EXPECT_TRUE(asTurned(editor->Image1));
    }
    EXPECT_TRUE(told.messages.empty()) << told.messages.front().text.toStdString();
}

}  // namespace
