// The page designer as a user works it: a template chosen, a photo box clicked, a photo
// found and a region of it marked, moved, resized and selected, names typed, and Done
// writing a page that a browser shows whole.
#include <gtest/gtest.h>

#include <iostream>
#include <map>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QUrl>

#include "album/photo_from_picture.h"
#include "app/program_start.h"
#include "output/designer/page_template.h"
#include "output/designer/page_writer.h"
#include "output/export/folder_copy.h"
#include "output/export_designer.h"
#include "output/export_openers.h"
#include "platform/imaging/picture.h"
#include "platform/twips.h"
#include "shell/app_context.h"
#include "support/album_fixture.h"
#include "support/file_size_limit.h"
#include "support/headless_browser.h"
#include "support/killed_child.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/pictures.h"

using namespace tresko;

namespace {

// Colours of the photos' quarters: the region's copy shows which part was marked.
const QColor kTopLeft(200, 40, 40);
// Each photo is filled with this colour apart from its 300x250 top-left quarter, so a region moved
// onto the lower right shows this colour at its centre.
const QColor kBottomRight(40, 60, 200);

// Nine photos of Anne (person 1) taken at Rome, 600 x 500 pixels, larger than the view.
class ExportDesignerTest : public ::testing::Test {
protected:
    // Builds a fresh album for each test. Anne is person 1 and Ben person 2, and Ben appears in no
    // photo, which gives an empty search. There are nine rows HD00001 to HD00009, taken from 1991
    // to 1999, all at place 1 and all naming only "001,". Their photos and thumbnails are saved
    // under matching five-digit file names, and the designer is opened last, once the data it
    // reads exists.
    ExportDesignerTest() {
        // The child opens its parent's program folder instead of setting up an album of its own;
        // see doneInChild.
        if (test::inWriterChild()) return;  // the child works on its parent's program folder
        QString error;
        // Without the templates no test here can run, so a failed copy ends the fixture.
        if (!copyFolderInto(QStringLiteral(TRESKO_SOURCE_DIR "/resources/export/templates"), album.folder.path("export/templates"), &error))
            throw std::runtime_error(error.toStdString());
        QFile::copy(QStringLiteral(TRESKO_SOURCE_DIR "/resources/Media/WaterMark2.gif"), album.folder.path("Media/WaterMark2.gif"));
        album.connection.execute(QStringLiteral("INSERT INTO Appearances (AppearancesNames) VALUES ('Anne'), ('Ben')"));
        album.connection.execute(QStringLiteral("INSERT INTO Places (PlaceName) VALUES ('Rome')"));
        for (int n = 1; n <= 9; ++n) {
            // Pads the number to five digits, so 1 becomes "00001", shared by the PictureID
            // "HD00001" and the file name 00001.jpg.
            const QString number = QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
            album.connection.execute(QStringLiteral("INSERT INTO PhotoAlbum (PictureID, Year, PlaceID, NamesInPhoto) VALUES (?, ?, 1, '001,')"),
                                     {QStringLiteral("HD") + number, 1990 + n});
            QImage photo(600, 500, QImage::Format_RGB32);
            photo.fill(kBottomRight);
            QPainter painter(&photo);
            painter.fillRect(0, 0, 300, 250, kTopLeft);
            painter.end();
            photo.save(album.folder.path("Photos/" + number + ".jpg"), "JPEG", 95);
            // Thumbnails are 73x61, close to the photo's 6:5 proportions.
            photo.scaled(73, 61).save(album.folder.path("Thumbnails/" + number + ".jpg"), "JPEG", 90);
        }
        openDesigner(album.folder.root());
    }

    // The store must start and the shared recordsets must open before the designer is built from
    // the context, since the designer takes the context by reference. A store that fails to start
    // throws, so no test runs against a half-open album.
    void openDesigner(const QString& programFolder) {
        context = std::make_unique<AppContext>(programFolder);
        if (!context->store.start(askWith(nullptr))) throw std::runtime_error("the album did not start");
        context->data.openSharedRecordsets();
        designer = std::make_unique<ExportDesigner>(*context);
        designer->show();
    }

    // In the child: the baby's page written over its parent's wedding page, to be killed on the way.
    void doneInChild() {
        // The program folder comes from the environment value the parent sets. The child chooses
        // the Baby template, fills its three boxes and names box 6 before clicking Done; the
        // parent kills it at the moment it named.
        openDesigner(test::childValue("TRESKO_TEST_PROGRAM"));
        click(designer->imgTmp[4]);
        for (int box = 6; box < 9; ++box) fillBox(box);
        designer->txtParents[6]->selectAll();
        QTest::keyClicks(designer->txtParents[6], "Baby Clara");
        // Announced just before Done is clicked, so the parent can time the kill from the click.
        test::sayAboutToWrite();
        click(designer->Command1);
        // The child reports the page written only when Done showed no message, so a written result
        // means the page was finished.
        if (messages.messages.empty()) test::sayWritten();
    }

    // Writes the wedding page with Done: all its boxes filled the first time.
    void writeWeddingPage() {
        // A successful Done hides the designer, so it is shown again before the next write.
        designer->show();
        click(designer->imgTmp[3]);
        for (int box = 0; box < 6; ++box)
            if (designer->boxPicture(box).isNull()) fillBox(box);
        click(designer->Command1);
        // The text after << is built only when the assertion fails, that is when the list is not
        // empty, so front() never reads an empty list.
        ASSERT_TRUE(messages.messages.empty()) << messages.messages.front().text.toStdString();
    }

    // What the designer's page folder holds: "Wedding" or "Baby" when the whole page of that
    // template, "none", or "partial"; and any folder left beside it.
    QString pageFound() const {
        // A template is matched only when the folder holds exactly that template's files, one
        // picture per box and the ".tresko-export" marker, when every box picture has its box's
        // pixel size, and when index.htm contains no "^^". Anything else present is reported as
        // partial.
        const QString folder = designedPageFolder(context->folder);
        // Other entries whose names start with testing1, such as folders a killed Done leaves, are
        // listed. Hidden entries are included so that dot-named leftovers count.
        QStringList beside = QDir(QFileInfo(folder).path()).entryList({"testing1*"}, QDir::AllEntries | QDir::Hidden);
        beside.removeAll("testing1");
        const QString extra = beside.isEmpty() ? QString() : " beside: " + beside.join(' ');
        if (!QFileInfo::exists(folder)) return "none" + extra;
        for (const PageTemplate& shown : pageTemplates()) {
            QStringList expected = QDir(templateFolder(context->folder, shown.name)).entryList(QDir::Files);
            for (const TemplateBox& box : shown.boxes) expected << box.photoTag + ".jpg";
            expected << ".tresko-export";
            expected.sort();
            QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            files.sort();
            QFile page(QDir(folder).filePath("index.htm"));
            // A mismatched file list or an unreadable page moves on to the next template.
            if (files != expected || !page.open(QIODevice::ReadOnly)) continue;
            const QString text = QString::fromUtf8(page.readAll());
            bool pictures = true;
            for (const TemplateBox& box : shown.boxes)
                pictures = pictures && pictureSize(QDir(folder).filePath(box.photoTag + ".jpg")) == photoBoxPixels(box);
            if (pictures && !text.contains("^^")) return shown.name + extra;
        }
        return "partial" + extra;
    }

    template <typename Widget>
    Widget* control(const QString& name) {
        auto* found = designer->findChild<Widget*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    // Picks an entry of a drop-down list with the keyboard, as the user can.
    void choose(QComboBox* list, const QString& text) {
        // The entry must lie past index 0. The list is reset to index 0 and then moved down with
        // the Down key, once per index step, so the change goes through the same key handling a
        // user's would.
        const int index = list->findText(text);
        ASSERT_GT(index, 0) << text.toStdString();
        list->setFocus();
        list->setCurrentIndex(0);
        for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
    }

    // Fills a photo box with the region first marked on the first photo found of Anne.
    void fillBox(int box) {
        // Photo box, person list, first thumbnail, then Command4, which takes the region as it was
        // first placed.
        click(designer->img[box]);
        choose(designer->Combo1, "Anne");
        click(designer->Image1[0]);
        click(designer->Command4);
    }

    // Resolves names inside the export/testing1 folder, where Done writes the page in these tests.
    QString pageFile(const QString& name) const { return album.folder.path("export/testing1/" + name); }

    // Members are destroyed in reverse order, so the designer goes first, then its context, then
    // the album, and the recorder last, still present while the others close.
    test::MessageRecorder messages;
    test::AlbumFixture album;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<ExportDesigner> designer;
};

// Anne's nine photos are shown four to a page. The scroll bar's value is the index of the first
// shown photo, so its maximum is 8. Two PageDowns from 0 reach 8, where only photo 9 (1999)
// remains and the other three cells are hidden. Ben has no photos, which disables the scroll bar
// and hides every cell. Command3 closes the chooser.
TEST_F(ExportDesignerTest, SearchesByPersonPlaceAndEventFourToAPage) {
    click(designer->imgTmp[3]);
    click(designer->img[0]);
    EXPECT_TRUE(designer->boxSearch->isVisible());
    EXPECT_EQ(designer->frameLeft->title(), "Select photo for Bride Mom");

    struct Case {
        QComboBox* list;
        QString entry;
        int shownOnLastPage;  // -1: one page only
    };
    const Case cases[] = {{designer->Combo1, "Anne", 1}, {designer->Combo1, "Ben", -1}, {designer->Combo2, "Rome", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        choose(c.list, c.entry);
        // Choosing in one list puts the other two back on their first entry.
        for (QComboBox* other : {designer->Combo1, designer->Combo2, designer->Combo3}) {
            if (other != c.list) {
                EXPECT_EQ(other->currentIndex(), 0);
            }
        }
        QScrollBar* pages = designer->VScroll1;
        if (c.shownOnLastPage < 0) {
            EXPECT_FALSE(pages->isEnabled());
            for (QLabel* cell : designer->Image1) EXPECT_FALSE(cell->isVisible());
            continue;
        }
        EXPECT_TRUE(pages->isEnabled());
        EXPECT_EQ(pages->maximum(), 8);
        EXPECT_EQ(pages->pageStep(), 4);
        for (QLabel* cell : designer->Image1) EXPECT_TRUE(cell->isVisible());
        EXPECT_EQ(designer->Image1[0]->toolTip(), "1991, Rome");
        QTest::keyClick(pages, Qt::Key_PageDown);
        QTest::keyClick(pages, Qt::Key_PageDown);
        EXPECT_EQ(pages->value(), 8);
        EXPECT_EQ(designer->Image1[0]->toolTip(), "1999, Rome");
        for (int k = 1; k < 4; ++k) EXPECT_FALSE(designer->Image1[k]->isVisible());
    }
    // The place search was the last one made, so the place option is left checked.
    EXPECT_TRUE(designer->radPlace->isChecked());
    click(designer->Command3);
    EXPECT_FALSE(designer->boxSearch->isVisible());
    EXPECT_EQ(designer->frameLeft->title(), "Select Template");
}

// The bride's box is 2895 x 3660 twips, and the region starts at (10, 10) in that size. The photo
// is 600 pixels wide, 9000 twips at the 15 twips per pixel this test assumes, so the horizontal
// scroll bar is enabled.
TEST_F(ExportDesignerTest, TheRegionKeepsTheBoxProportionsScrollsWithThePhotoAndFillsTheBox) {
    click(designer->imgTmp[3]);
    EXPECT_EQ(designer->varTemplate, "Wedding");
    EXPECT_TRUE(designer->boxTemplate[3]->isVisible());
    EXPECT_FALSE(designer->left_img->pixmap().isNull());
    click(designer->img[4]);  // the bride: 2895 x 3660 twips
    choose(designer->Combo1, "Anne");
    click(designer->Image1[0]);
    ASSERT_TRUE(designer->frameRegion->isVisible());
    EXPECT_EQ(designer->Shape1->geometry(), twipsToPixels(QRectF(10, 10, 2895, 3660)));
    EXPECT_TRUE(designer->HScroll2->isEnabled());
    EXPECT_EQ(designer->HScroll2->maximum(), 600 * 15 - (6735 - 255));

    // The handle dragged to the left shrinks the rectangle along its diagonal.
    QLabel* handle = designer->Image2;
    // Grabbing the handle near its corner and dragging it to half the box width in photo
    // coordinates (10 + 1447.5 twips) must keep the box's proportions exactly, with the width
    // within one pixel (15 twips) of 1447.5.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(1, 1));
    const QPoint target = handle->mapFromGlobal(designer->ImgX1->mapToGlobal(QPoint(twipsToPixels(10 + 1447.5), 0)));
    QTest::mouseMove(handle, target);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, target);
    const QRectF marked = designer->region().rect();
    EXPECT_NEAR(marked.width() / marked.height(), 2895.0 / 3660.0, 1e-9);
    EXPECT_NEAR(marked.width(), 1447.5, 15);

    // Dragged inside, the rectangle follows the pointer onto the photo's lower right quarter.
    const QPoint grip = designer->Shape1->geometry().center();
    // Dragging from the rectangle's centre by 310 x 260 pixels moves it onto the lower-right
    // quarter, and its left edge moves by 310 pixels' worth of twips, to within one twip.
    QTest::mousePress(designer->ImgX1, Qt::LeftButton, {}, grip);
    QTest::mouseMove(designer->ImgX1, grip + QPoint(310, 260));
    QTest::mouseRelease(designer->ImgX1, Qt::LeftButton, {}, grip + QPoint(310, 260));
    const QRectF moved = designer->region().onPhoto();
    EXPECT_NEAR(moved.left(), marked.left() + pixelsToTwips(310), 1);

    // Scrolled, the photo and the rectangle move together.
    const QRect before = designer->Shape1->geometry();
    // Scrolling 1500 twips leaves the region's place on the photo unchanged while the shape on
    // screen moves left by the same distance.
    designer->HScroll2->setValue(1500);
    EXPECT_EQ(designer->region().onPhoto(), moved);
    EXPECT_NEAR(designer->Shape1->x(), before.x() - twipsToPixels(1500), 1);

    click(designer->Command4);
    EXPECT_FALSE(designer->frameRegion->isVisible());
    const QImage filled = designer->boxPicture(4);
    // One pixel per 15 twips of the region, rounded half to even. The centre colour shows that the
    // moved region, not the first one, was copied.
    EXPECT_EQ(filled.size(), QSize(roundHalfEven(moved.width() / 15), roundHalfEven(moved.height() / 15)));
    EXPECT_TRUE(test::nearColour(filled.pixelColor(filled.width() / 2, filled.height() / 2), kBottomRight));
    EXPECT_FALSE(designer->img[4]->pixmap().isNull());
}

// A photo turned in another window while the designer shows it: its thumbnail and the photo
// being marked are drawn turned at once; the other thumbnails are not decoded again.
TEST_F(ExportDesignerTest, APhotoTurnedElsewhereIsDrawnTurnedInItsCellAndTheChooser) {
    // Photo HD00002, in the second cell, is replaced through the album with a 500x600 picture. The
    // pixmap cache keys taken beforehand show that cells 0, 2 and 3 keep their pixmaps. An empty
    // string returned means the update succeeded.
    click(designer->imgTmp[3]);
    click(designer->img[4]);
    choose(designer->Combo1, "Anne");
    click(designer->Image1[1]);
    ASSERT_TRUE(designer->frameRegion->isVisible());
    ASSERT_EQ(designer->ImgX1->pixmap().size(), QSize(600, 500));
    std::vector<qint64> before;
    for (QLabel* cell : designer->Image1) before.push_back(cell->pixmap().cacheKey());

    QImage turned(500, 600, QImage::Format_RGB32);
    turned.fill(kTopLeft);
    ASSERT_EQ(updatePhotoFromPicture(context->data, context->paths, "HD00002", turned), "");

    EXPECT_EQ(designer->ImgX1->pixmap().size(), QSize(500, 600));
    EXPECT_TRUE(designer->frameRegion->isVisible());
    const QPixmap thumbnail = designer->Image1[1]->pixmap();
    EXPECT_GT(thumbnail.height(), thumbnail.width());
    for (int k : {0, 2, 3}) EXPECT_EQ(designer->Image1[k]->pixmap().cacheKey(), before[k]) << "cell " << k << " decoded again";
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ExportDesignerTest, TheTemplateStaysWhileTheChooserCoversItAndTheRegionHasTheClickedBoxSize) {
    // The window must be active for keyboard focus to exist; otherwise the key presses below would
    // reach no widget.
    designer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(designer.get()));
    click(designer->optTemplate[3]);  // with the mouse: the option has the keyboard focus
    ASSERT_EQ(designer->varTemplate, "Wedding");
    click(designer->img[4]);  // the bride: 2895 x 3660 twips
    EXPECT_EQ(designer->varBoxWidth, 2895);
    EXPECT_EQ(designer->varBoxHeight, 3660);
    // Keys pressed while the chooser covers the options do not reach them.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Right}) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key);
    }
    EXPECT_EQ(designer->varTemplate, "Wedding");
    EXPECT_TRUE(designer->optTemplate[3]->isChecked());
    EXPECT_TRUE(designer->boxTemplate[3]->isVisible());
    EXPECT_FALSE(designer->boxTemplate[4]->isVisible());

    choose(designer->Combo1, "Anne");
    click(designer->Image1[0]);
    EXPECT_EQ(designer->Shape1->geometry(), twipsToPixels(QRectF(10, 10, 2895, 3660)));
    EXPECT_EQ(designer->region().rect(), QRectF(10, 10, 2895, 3660));
    click(designer->Command4);
    EXPECT_FALSE(designer->boxPicture(4).isNull());
    EXPECT_FALSE(designer->img[4]->pixmap().isNull());
    // Only box 4 was filled, so the Baby template's boxes 6 to 8 stay empty.
    for (int box = 6; box < 9; ++box) EXPECT_TRUE(designer->boxPicture(box).isNull()) << box;

    // Closed, the chooser gives the choice back: the other template can be chosen, and its
    // boxes give their own sizes.
    EXPECT_TRUE(designer->optTemplate[4]->isEnabled());
    // Box 8 (Mom) is 1590 x 1590 twips, so a region of the same size shows that the size follows
    // the box clicked and not the previous template.
    click(designer->imgTmp[4]);
    ASSERT_EQ(designer->varTemplate, "Baby");
    click(designer->img[8]);  // Mom: 1590 x 1590
    choose(designer->Combo1, "Anne");
    click(designer->Image1[0]);
    EXPECT_EQ(designer->region().rect(), QRectF(10, 10, 1590, 1590));
}

TEST_F(ExportDesignerTest, NamesLyingInsideTheirPhotoBoxesStayInFrontOfTheirPhotos) {
    // Pairs of template option and photo box, each box having a name field placed inside it.
    const std::pair<int, int> named[] = {{3, 4}, {3, 5}, {4, 7}};  // Bride, Groom, Baby
    for (const auto& [choice, box] : named) {
        SCOPED_TRACE(box);
        click(designer->imgTmp[choice]);
        fillBox(box);
        ASSERT_FALSE(designer->boxPicture(box).isNull());
        QLineEdit* name = designer->txtParents[box];
        // The name field must lie within its photo box. childAt returning the field shows it is on
        // top, and the white sampled 4 pixels inside its left edge shows the field, not the photo,
        // is painted there; neither photo colour is near white.
        ASSERT_TRUE(designer->img[box]->geometry().contains(name->geometry()));
        const QPoint inside(name->geometry().left() + 4, name->geometry().center().y());
        EXPECT_EQ(designer->boxTemplate[choice]->childAt(inside), name);
        const QColor shown = designer->boxTemplate[choice]->grab().toImage().pixelColor(inside);
        EXPECT_TRUE(test::nearColour(shown, Qt::white)) << shown.name().toStdString();
    }
}

namespace {

// Whether the place the style gives a caption drawn in a font lies inside the frame, with as
// much room after it as before it.
bool captionInside(const QGroupBox* frame, const QString& caption, double points) {
    QFont font = frame->font();
    font.setPointSizeF(points);
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.fontMetrics = QFontMetrics(font);
    option.text = caption;
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = frame->alignment();
    const QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    return label.left() >= 0 && label.left() + label.width() <= frame->width() - label.left();
}

}  // namespace

TEST_F(ExportDesignerTest, ALongNameShrinksTheChoosersCaptionBeforeItIsCutShort) {
    const double programPoints = QApplication::font().pointSizeF();
    // The smallest size a caption may shrink to.
    const double smallest = shownPoints(5);
    const QList<QWidget*> inside = {designer->boxSearch, designer->Frame3,   designer->Combo1,   designer->Combo2,
                                    designer->Combo3,    designer->radPerson, designer->frmThumbs, designer->Command3};
    enum class Shown { Full, Shrunk, ShrunkOrCut, Cut };
    struct Case {
        QString name;
        Shown shown;  // ShrunkOrCut: shrunk and whole where it fits at the smallest size, else cut
    };
    const std::vector<Case> cases = {
        {"Anne", Shown::Full},
        {"Wilhelmina Rosalind B", Shown::Shrunk},  // 21 letters
        {"Great-grandmother Wilhelmina Augusta", Shown::ShrunkOrCut},
        {"Great-grandmother Wilhelmina Augusta Charlotte Friederike von Hohenzollern-Sigmaringen", Shown::Cut},
    };
    QGroupBox* frame = designer->frameLeft;
    click(designer->imgTmp[3]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        designer->txtParents[0]->selectAll();
        QTest::keyClicks(designer->txtParents[0], c.name);
        click(designer->img[0]);
        frame->repaint();  // a caption is fitted as it is painted, and painted again in its new size
        QApplication::processEvents();
        const QString caption = frame->title();
        const double points = frame->font().pointSizeF();
        const QString whole = "Select photo for " + c.name;
        Shown shown = c.shown;
        // Whether the middle name fits at the smallest size depends on the style's font metrics,
        // so the expected outcome is worked out here.
        if (shown == Shown::ShrunkOrCut) shown = captionInside(frame, whole, smallest) ? Shown::Shrunk : Shown::Cut;
        if (shown == Shown::Cut) {
            EXPECT_TRUE(caption.startsWith("Select photo for Great-grandmother") && caption.endsWith(QChar(0x2026)))
                << caption.toStdString();
            // Cut no shorter than the smallest size needs: one letter more would not fit.
            qsizetype next = caption.size() - 1;
            while (whole[next].isSpace()) ++next;
            EXPECT_FALSE(captionInside(frame, whole.left(next + 1) + QChar(0x2026), smallest));
        } else {
            EXPECT_EQ(caption, whole);
        }
        if (shown == Shown::Full) {
            EXPECT_EQ(points, programPoints);
        } else {
            EXPECT_LT(points, programPoints);
            EXPECT_GE(points, smallest);
        }
        // All of it inside the frame, and as large as it can be: half a point more would not fit.
        EXPECT_TRUE(captionInside(frame, caption, points)) << points;
        if (shown != Shown::Full) {
            EXPECT_FALSE(captionInside(frame, caption, points + 0.5)) << points;
        }
        // Only the caption shrinks; the controls inside the frame keep the program's font size.
        for (QWidget* control : inside)
            EXPECT_EQ(control->font().pointSizeF(), programPoints) << control->objectName().toStdString();

        click(designer->Command3);
        frame->repaint();
        // The size returns on a later repaint, so the comparison is retried until it holds or
        // times out.
        QTRY_COMPARE(frame->font().pointSizeF(), programPoints);
        for (QWidget* control : inside)
            EXPECT_EQ(control->font().pointSizeF(), programPoints) << control->objectName().toStdString();
    }
}

// The typed name with "&" and "<>" must appear escaped in its figcaption. Each picture is written
// at its box size; the bride's box of 2895 x 3660 twips gives 193 x 244 pixels at 15 twips per
// pixel.
TEST_F(ExportDesignerTest, DoneWritesThePageWithEscapedNamesAndEachPictureAtItsBoxSize) {
    click(designer->imgTmp[3]);
    for (int box = 0; box < 6; ++box) fillBox(box);
    designer->txtParents[0]->selectAll();
    QTest::keyClicks(designer->txtParents[0], "Anne & <Ben>");
    click(designer->Command1);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_FALSE(designer->isVisible());

    QFile page(pageFile("index.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(text.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(text.contains("<figcaption>Anne &amp; &lt;Ben&gt;</figcaption>"));
    EXPECT_TRUE(text.contains("<figcaption>Bride</figcaption>"));
    EXPECT_TRUE(text.contains("<figcaption>Groom Dad</figcaption>"));
    EXPECT_FALSE(text.contains("^^"));
    const std::pair<const char*, QSize> pictures[] = {{"imgBmom.jpg", {90, 90}}, {"imgGdad.jpg", {90, 90}},
                                                      {"imgBride.jpg", {193, 244}}, {"imgGroom.jpg", {193, 244}}};
    for (const auto& [name, size] : pictures) EXPECT_EQ(pictureSize(pageFile(name)), size) << name;
    EXPECT_TRUE(QFile::exists(pageFile("left_img.gif")));

    // The skip comes after the file checks, so those still run where no browser is installed.
    if (test::HeadlessBrowser::program().isEmpty()) GTEST_SKIP() << "chromium-headless-shell is not installed (scripts/deps installs it)";
    test::HeadlessBrowser browser;
    ASSERT_TRUE(browser.started()) << browser.problem().toStdString();
    ASSERT_TRUE(browser.load(QUrl::fromLocalFile(pageFile("index.htm")).toString()));
    EXPECT_TRUE(browser.troubles().isEmpty()) << browser.troubles().join("\n").toStdString();
    const QJsonValue broken = browser.evaluate(
        "[...document.images].filter(p => !p.complete || p.naturalWidth === 0).map(p => p.src).join(' ')");
    EXPECT_EQ(broken.toString(), "");
    EXPECT_EQ(browser.evaluate("document.images.length").toInt(), 8);
}

// Command2 without a template gives the first message, and Done without a template gives the
// second. Done with only box 6 filled gives the third, which names the Baby box. No index.htm is
// written in any of these.
TEST_F(ExportDesignerTest, PreconditionsAreToldAndEscapeLeavesWithoutWriting) {
    click(designer->Command2);  // no template yet
    click(designer->Command1);
    click(designer->imgTmp[4]);
    fillBox(6);
    click(designer->Command1);  // two of the baby's boxes are empty
    ASSERT_EQ(messages.messages.size(), 3u);
    EXPECT_TRUE(messages.messages[0].text.contains("choose the Wedding or New Baby template"));
    EXPECT_TRUE(messages.messages[1].text.contains("before the page is written"));
    EXPECT_TRUE(messages.messages[2].text.contains("The photo box of \"Baby\" has no photo yet"));
    EXPECT_FALSE(QFile::exists(pageFile("index.htm")));

    // With the Baby template's folder gone and all boxes filled, Done reports the template folder
    // instead of writing.
    QDir(album.folder.path("export/templates/Baby")).removeRecursively();
    fillBox(7);
    fillBox(8);
    click(designer->Command1);
    ASSERT_EQ(messages.messages.size(), 4u);
    EXPECT_TRUE(messages.messages[3].text.contains("template folder")) << messages.messages[3].text.toStdString();

    ASSERT_TRUE(designer->isVisible());
    QTest::keyClick(designer.get(), Qt::Key_Escape);
    EXPECT_FALSE(designer->isVisible());
    EXPECT_FALSE(QFile::exists(pageFile("index.htm")));
}

TEST_F(ExportDesignerTest, TheTitleStripKeepsItsDoubleRuleOverEveryBackground) {
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString background = album.folder.path("Media/red.png");
    ASSERT_TRUE(red.save(background));
    // Samples the title strip at x = 3000 twips and the given height. The rules are black at 45
    // and white at 60 twips, over both the default and a red background; at 300 twips the
    // background shows through.
    const auto ruleAt = [&](int twipsY) {
        return designer->boxTitle->pixmap().toImage().pixelColor(twipsToPixels(3000), twipsToPixels(twipsY));
    };
    click(designer->imgTmp[3]);
    EXPECT_EQ(ruleAt(45), QColor(Qt::black));
    EXPECT_EQ(ruleAt(60), QColor(Qt::white));
    designer->setBackground(background);
    EXPECT_EQ(ruleAt(45), QColor(Qt::black));
    EXPECT_EQ(ruleAt(60), QColor(Qt::white));
    EXPECT_EQ(ruleAt(300), QColor(Qt::red));
}

// The test runs itself as a child process; inWriterChild sends that child to doneInChild. Each
// case first writes the whole wedding page, then kills the child writing the baby page at the
// named moment. Then either restoreDesignedPage, as the program start does, must leave the whole
// page the table gives, or the next Done must write the wedding page whole.
TEST_F(ExportDesignerTest, KilledAtEachStepOfDoneTheStartOrTheNextDoneFindsAWholePage) {
    if (test::inWriterChild()) return doneInChild();
    struct Case {
        QString moment;
        QString afterStart;  // the page that the start finds
    };
    const std::vector<Case> cases = {
        {"whole-folder:begun", "Wedding"},
        {"designer-page:pictures-written", "Wedding"},
        {"whole-folder:earlier-aside", "Wedding"},  // no page in its place: the start puts it back
        {"whole-folder:in-place", "Baby"},
        {"whole-folder:emptied", "Baby"},
    };
    // Both ways are tried for every moment, and writeWeddingPage at the start of each round sets
    // up the same earlier page again.
    for (const bool start : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.moment.toStdString() + (start ? ", then the start" : ", then the next Done"));
            writeWeddingPage();
            ASSERT_EQ(pageFound(), "Wedding");
            test::WriterChild child({{"TRESKO_TEST_PROGRAM", context->folder.root()}}, c.moment);
            const test::ChildEnd end = child.run();
            // Killed before it could report writing, at the moment it named.
            ASSERT_TRUE(end.started && end.killed && !end.written) << end.output.toStdString();
            if (start) {
                restoreDesignedPage(context->folder);
                EXPECT_EQ(pageFound(), c.afterStart);
            } else {
                writeWeddingPage();
                EXPECT_EQ(pageFound(), "Wedding");
            }
        }
    }
}

// Kills the child at moments spread across a measured Done and accepts either whole page after the
// start. It prints what each kill left and what the start found.
TEST_F(ExportDesignerTest, KilledAtSpreadMomentsOfDoneTheStartFindsAWholePage) {
    if (test::inWriterChild()) return doneInChild();
    writeWeddingPage();
    // How long Done takes here, from the click to the page in its place.
    const test::ChildEnd whole = test::WriterChild({{"TRESKO_TEST_PROGRAM", context->folder.root()}}).run();
    ASSERT_TRUE(whole.written && whole.writeMs >= 0) << whole.output.toStdString();
    constexpr int kKills = 12;
    for (int k = 0; k < kKills; ++k) {
        writeWeddingPage();
        // The middle of each of 12 equal slices: for a 600 ms Done, 25, 75 and so on up to 575 ms.
        const double delay = double(whole.writeMs) * (k + 0.5) / kKills;
        const test::ChildEnd end = test::WriterChild({{"TRESKO_TEST_PROGRAM", context->folder.root()}}).killAfter(delay);
        ASSERT_TRUE(end.started) << end.output.toStdString();
        const QString afterKill = pageFound();
        restoreDesignedPage(context->folder);
        const QString afterStart = pageFound();
        EXPECT_TRUE(afterStart == "Wedding" || afterStart == "Baby") << afterStart.toStdString();
        std::cout << "kill -9 " << k + 1 << " of " << kKills << " at " << qRound(delay) << " of " << whole.writeMs << " ms"
                  << (end.written ? " (after its end)" : "") << ": left " << afterKill.toStdString() << "; the start found "
                  << afterStart.toStdString() << std::endl;
    }
}

// A Done that fails while writing must report that the earlier page is kept, stay open, leave
// every file byte for byte as it was, and leave no ".new" folder. Once the limit is gone, the next
// Done writes the baby page whole, and the wedding pictures go with the old folder.
TEST_F(ExportDesignerTest, AFailedWriteLeavesTheEarlierPageAsItWas) {
    const QString folder = designedPageFolder(context->folder);
    const auto contents = [&] {
        std::map<QString, QByteArray> files;
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            QFile read(file.filePath());
            if (read.open(QIODevice::ReadOnly)) files[file.fileName()] = read.readAll();
        }
        return files;
    };
    click(designer->imgTmp[3]);
    for (int box = 0; box < 6; ++box) fillBox(box);
    click(designer->Command1);
    ASSERT_TRUE(messages.messages.empty());
    const auto earlier = contents();
    ASSERT_TRUE(earlier.count("index.htm") && earlier.count("imgBride.jpg"));

    designer->show();
    click(designer->imgTmp[4]);
    for (int box = 6; box < 9; ++box) fillBox(box);
    designer->txtParents[6]->selectAll();
    QTest::keyClicks(designer->txtParents[6], "Baby Clara");
    {
        // The block ends the size limit right after the click, so the checks and the second Done
        // run without it.
        const test::FileSizeLimit full(1000);  // the template's corner pictures fit, the page does not
        click(designer->Command1);
    }
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].text.contains("the earlier page is kept")) << messages.messages[0].text.toStdString();
    EXPECT_TRUE(designer->isVisible());
    EXPECT_EQ(contents(), earlier);
    EXPECT_FALSE(QFileInfo::exists(folder + ".new"));

    click(designer->Command1);
    // A successful Done adds no message.
    EXPECT_EQ(messages.messages.size(), 1u);
    const auto written = contents();
    ASSERT_TRUE(written.count("index.htm"));
    EXPECT_TRUE(written.at("index.htm").contains("Baby Clara"));
    EXPECT_FALSE(written.count("imgBride.jpg")) << "the wedding page's pictures went with it";
}

}  // namespace

// Each file's content is its folder's suffix, so reading "old" from the restored index.htm shows
// the earlier page was put back, not the new one. Both leftover folders must be gone afterwards.
TEST(ExportDesignerStart, TheStartPutsTheWholeEarlierPageBackAndClearsWhatAKilledDoneLeft) {
    test::TempProgramFolder programFolder;
    const QString page = designedPageFolder(ProgramFolder(programFolder.root()));
    // What a Done killed between its two renames leaves: the earlier page aside, the new one beside it.
    for (const QString& folder : {page + ".old", page + ".new"}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& name : {QStringLiteral(".tresko-export"), QStringLiteral("index.htm")}) {
            QFile file(QDir(folder).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // "old" or "new", from the folder's suffix.
            file.write(QFileInfo(folder).suffix().toUtf8());
        }
    }
    ASSERT_FALSE(QFileInfo::exists(page));
    ASSERT_NE(startProgram(programFolder.root()), nullptr);
    QFile index(QDir(page).filePath("index.htm"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    EXPECT_EQ(index.readAll(), "old");
    EXPECT_FALSE(QFileInfo::exists(page + ".old"));
    EXPECT_FALSE(QFileInfo::exists(page + ".new"));
}
