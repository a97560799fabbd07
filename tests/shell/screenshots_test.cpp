// Takes the pictures of the tool windows that docs/screenshots shows, on the screen the test runs
// on (scripts/screenshots runs it under Xvfb at 1920 x 1080), of the pages each prints, and of
// an exported web album in a browser. Skipped unless TRESKO_SCREENSHOTS names the folder to
// write them to.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include "browsing/zoom_openers.h"
#include "browsing/viewer_openers.h"
#include "browsing/search_openers.h"
#include "browsing/search_window.h"
#include "browsing/viewer_window.h"
#include "browsing/zoom_window.h"
#include "editing/batch_editor.h"
#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "media/scan_window.h"
#include "media/scan_window_openers.h"
#include "output/export/folder_copy.h"
#include "output/export_openers.h"
#include "output/export_designer.h"
#include "output/export_dialog.h"
#include "output/send_mail.h"
#include "platform/bound/data_list.h"
#include "platform/drive_list.h"
#include "platform/folder_list.h"
#include "output/printing/page_printing.h"
#include "platform/scan_view.h"
#include "shell/start_page.h"
#include "support/main_window_fixture.h"
#include "support/headless_browser.h"
#include "support/message_recorder.h"
#include "support/modal_dialog.h"
#include "support/scripted_smtp_server.h"
#include "support/web_album_fixture.h"

using namespace tresko;

namespace {

// Enough photos for the search to show a full page and part of a second: the deletion test below
// sees "1 to 24 of 28".
constexpr int kPhotos = 30;

// A landscape of its own for each number: sky, sun, two hills and a house.
QImage landscape(int n) {
    // n shifts the sky's hues, the sun's place, the hills' phase and the house's place. For n = 1
    // the sky's top hue is (200 + 7) % 360 = 207, the sun's centre is at x = 300 + 97 = 397 and
    // the house's left edge is at 500 + 53 = 553.
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient spans the top 800 rows; rows below it take the end colour, because a gradient
    // pads past its stops by default.
    QLinearGradient sky(0, 0, 0, 800);
    sky.setColorAt(0, QColor::fromHsv((200 + n * 7) % 360, 160, 230));
    sky.setColorAt(1, QColor::fromHsv((30 + n * 11) % 360, 60, 250));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 230, 120));
    painter.drawEllipse(QPointF(300 + (n * 97) % 1000, 250), 110, 110);
    // Layer 0 sways 80 px around row 650 and layer 1 around row 850. The nearer hill is drawn
    // second and 40 darker in value, so it covers the lower part of the farther one.
    for (int layer = 0; layer < 2; ++layer) {
        QPainterPath hill(QPointF(0, 1200));
        // One point every 100 px from 0 to 1600 inclusive, 17 in all; the path then closes along
        // the bottom edge.
        for (int x = 0; x <= 1600; x += 100)
            hill.lineTo(x, 650 + layer * 200 + 80 * std::sin((x + n * 131 + layer * 400) / 260.0));
        hill.lineTo(1600, 1200);
        painter.setBrush(QColor::fromHsv(90 + layer * 20 + n % 30, 150, 150 - layer * 40));
        painter.drawPath(hill);
    }
    // The house's left edge moves between 500 and 1099. The roof's eaves reach 30 px past each
    // wall and its peak rises 140 px above the wall top.
    const QRectF house(500 + (n * 53) % 600, 820, 260, 200);
    painter.setBrush(QColor(230, 220, 200));
    painter.drawRect(house);
    painter.setBrush(QColor(170, 50, 40));
    painter.drawPolygon(QPolygonF({house.topLeft() - QPointF(30, 0), house.topRight() + QPointF(30, 0),
                                   QPointF(house.center().x(), house.top() - 140)}));
    return image;
}

// The pictures and thumbnails of photos 1 to count, each its own landscape.
bool writeLandscapes(const test::TempProgramFolder& folder, int count) {
    for (int n = 1; n <= count; ++n) {
        // Five-digit, zero-padded names: photo 7 becomes "00007.jpg" in both Photos and
        // Thumbnails.
        const QString stem = QStringLiteral("%1.jpg").arg(n, 5, 10, QLatin1Char('0'));
        const QImage picture = landscape(n);
        // The thumbnail is squeezed to 73 x 55 whatever the picture's shape. The first failed save
        // returns false, and files already written stay.
        if (!picture.save(folder.path(QStringLiteral("Photos/") + stem), "JPEG", 90) ||
            !picture.scaled(73, 55, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 .save(folder.path(QStringLiteral("Thumbnails/") + stem), "JPEG", 90))
            return false;
    }
    return true;
}

void save(const QString& folder, const QString& name) {
    // grabWindow(0) takes the whole primary screen, so every open window appears in the shot. The
    // ASSERT only ends this helper, and the calling test goes on.
    QTest::qWait(800);  // let every window paint
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    ASSERT_TRUE(shot.save(QDir(folder).filePath(name))) << name.toStdString();
}

// A window's printed page, printed to a PDF file and rendered small.
void savePrint(const QString& folder, const QString& stem, PrintablePage& window, const PageChoices& choices) {
    // The temporary folder and the PDF in it are removed when the helper returns; only the PNG
    // written to folder stays.
    QTemporaryDir work;
    const QString pdf = work.filePath(QStringLiteral("page.pdf"));
    {
        // The writer lives in its own block so the PDF is finished and closed before pdftoppm
        // reads it.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        // An empty string from printPage means success; anything else is the failure shown.
        const QString failure = printPage(writer, layOutPage(window.printContent(), choices), choices);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
    // QProcess::execute returns the program's exit code, or a negative value if pdftoppm cannot
    // start or crashes. -scale-to 800 makes the page's longer side 800 px, and -singlefile writes
    // stem.png with no page number.
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                             QStringLiteral("-scale-to"), QStringLiteral("800"), pdf,
                                                             QDir(folder).filePath(stem)}),
              0)
        << stem.toStdString();
}

// Each window opened here stays open, so later shots of the whole screen show earlier windows
// behind the new one.
TEST(Screenshots, TheEditorTheSearchTheViewerTheZoomAndTheScanWindow) {
    const QString out = qEnvironmentVariable("TRESKO_SCREENSHOTS");
    // Each screenshot test starts this way: with no folder named it skips, otherwise it makes the
    // folder and its parents.
    if (out.isEmpty()) GTEST_SKIP() << "TRESKO_SCREENSHOTS names no folder to write to";
    ASSERT_TRUE(QDir().mkpath(out));

    test::MainWindowFixture tresko({{"Summer at the lake", "Holidays by the water"}}, test::photoIds(kPhotos));
    db::Connection& album = tresko.context->data.AlbumDB;
    album.execute("INSERT INTO Events (EventName) VALUES ('Holiday'), ('Birthday'), ('Wedding')");
    album.execute("INSERT INTO Places (PlaceName) VALUES ('Lake Bled'), ('Home'), ('Grandma''s garden')");
    album.execute("INSERT INTO Appearances (AppearancesNames, AFirstName, BirthYear, relationID) VALUES "
                  "('Anna', 'Anna', 1950, 0), ('Bob', 'Bob', 1975, 0), ('Cyril', 'Cyril', 2001, 0)");
    // Year, event and place come from the number inside PictureID, read from the third character
    // on. For "HD00007" that number is 7, giving Year 1997, EventID 1 + 7 % 3 = 2 and PlaceID 2.
    // The three events and places therefore cycle through the photos.
    album.execute("UPDATE PhotoAlbum SET Year = 1990 + CAST(substr(PictureID, 3) AS INTEGER) % 20, "
                  "EventID = 1 + CAST(substr(PictureID, 3) AS INTEGER) % 3, "
                  "PlaceID = 1 + CAST(substr(PictureID, 3) AS INTEGER) % 3, "
                  "Description = 'A day out with the whole family.', NamesInPhoto = '001,002,003,', "
                  "NamesCords = '001-1500X2500,002-3000X2600,'");
    ASSERT_TRUE(writeLandscapes(tresko.folder, kPhotos));
    tresko.requeryShared();
    // The main window fills the screen's available area, so the tool windows opened inside it fit
    // in the shot.
    tresko.window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    test::MessageRecorder messages;

    tresko.window->mnuBuildAlbum->trigger();
    ASSERT_TRUE(loadedDataEditor(tresko.context->windows));
    save(out, QStringLiteral("editor.png"));
    savePrint(out, QStringLiteral("print-editor"), *loadedDataEditor(tresko.context->windows), PageChoices{false, true, false});

    tresko.window->mnuSearch->trigger();
    Search* search = loadedSearch(tresko.context->windows);
    ASSERT_TRUE(search);
    QTest::mouseClick(search->Command1, Qt::LeftButton);
    // Four thumbnails are chosen with Control held, so the shot and the printed page show several
    // chosen at once.
    for (int slot : {1, 4, 5, 9}) QTest::mouseClick(search->Image1[slot], Qt::LeftButton, Qt::ControlModifier);
    save(out, QStringLiteral("search.png"));
    savePrint(out, QStringLiteral("print-search"), *search, PageChoices{});

    tresko.window->findChild<QAction*>(QStringLiteral("mnuSubAlbums(0)"))->trigger();
    Viewer* viewer = loadedViewer(tresko.context->windows);
    ASSERT_TRUE(viewer);
    save(out, QStringLiteral("viewer.png"));
    savePrint(out, QStringLiteral("print-viewer"), *viewer, PageChoices{});

    // The first thumbnail is clicked before Command6, and the assertion below requires the zoom
    // window to be open afterwards.
    QTest::mouseClick(viewer->Image1[0], Qt::LeftButton);
    QTest::mouseClick(viewer->Command6, Qt::LeftButton);
    ASSERT_TRUE(loadedZoom(tresko.context->windows));
    save(out, QStringLiteral("zoom.png"));
    savePrint(out, QStringLiteral("print-zoom"), *loadedZoom(tresko.context->windows), PageChoices{true, true, true});

    // The editor's Edit Image on its photo, with a region marked by the mouse.
    tresko.window->mnuBuildAlbum->trigger();
    DBeditor* editor = loadedDataEditor(tresko.context->windows);
    ASSERT_TRUE(editor);
    // Set only inside the timer callback, so the check after the click shows that the Scan dialog
    // was found and used.
    bool scanned = false;
    // A zero-delay timer fires once an event loop runs. Here that is the modal loop that the
    // Command14 click starts, so the callback runs with the Scan dialog up. If the active modal
    // widget is not a Scan, nothing is done and the check below fails.
    QTimer::singleShot(0, [&] {
        auto* scan = qobject_cast<Scan*>(QApplication::activeModalWidget());
        if (!scan) return;
        QWidget* view = scan->ImgX1->viewport();
        const QPoint from(view->width() / 4, view->height() / 3);
        // The drag runs from a quarter across and a third down to three fifths across and five
        // sixths down. On an 800 x 600 viewport that is (200, 200) to (480, 500).
        const QPoint to(view->width() * 3 / 5, view->height() * 5 / 6);
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
        save(out, QStringLiteral("scan.png"));
        scanned = true;
        // Closing the dialog ends its modal loop, which lets the Command14 click return.
        scan->BtnClose->click();
    });
    QTest::mouseClick(editor->Command14, Qt::LeftButton);
    EXPECT_TRUE(scanned);
}

// Puts a window to the right of another, as far as the screen lets it.
void besideOrOver(QWidget& window, const QWidget& other) {
    // Clamped so the window's frame ends at its parent's right edge. With a parent 1920 wide,
    // another window ending at x = 999 and a frame 1100 wide, x = min(1000, 820) = 820, so the
    // window overlaps the other. The window must have a parent widget.
    const int right = window.parentWidget()->width();
    window.move(std::min(other.frameGeometry().right() + 1, right - window.frameGeometry().width()), other.y());
}

// The search window beside an open data editor after the photos it chose are deleted by the
// batch editor, and after the editor deletes one: each shot shows the search on its page with
// nothing chosen.
TEST(Screenshots, TheSearchAfterDeletionsBesideAnOpenEditor) {
    const QString out = qEnvironmentVariable("TRESKO_SCREENSHOTS");
    if (out.isEmpty()) GTEST_SKIP() << "TRESKO_SCREENSHOTS names no folder to write to";
    ASSERT_TRUE(QDir().mkpath(out));

    test::MainWindowFixture tresko({}, test::photoIds(kPhotos));
    // Photo n gets the year 1900 + n, so HD00004 is 1904; the tooltip check below relies on this.
    tresko.context->data.AlbumDB.execute("UPDATE PhotoAlbum SET Year = 1900 + CAST(substr(PictureID, 3) AS INTEGER)");
    ASSERT_TRUE(writeLandscapes(tresko.folder, kPhotos));
    tresko.requeryShared();
    tresko.window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    // Built with MessageAnswer::Yes, so the questions the windows ask during the deletions get
    // that answer.
    test::MessageRecorder answers{MessageAnswer::Yes};

    tresko.window->mnuSearch->trigger();
    Search* search = loadedSearch(tresko.context->windows);
    ASSERT_TRUE(search);
    QTest::mouseClick(search->Command1, Qt::LeftButton);
    QTest::mouseClick(search->Command5, Qt::LeftButton);  // Edit: the editor stays open
    DBeditor* editor = loadedDataEditor(tresko.context->windows);
    ASSERT_TRUE(editor);
    // Both windows are moved by their parent frames, so the shot shows the editor's whole frame
    // next to the search's.
    besideOrOver(*editor->parentWidget(), *search->parentWidget());
    // These are the second and third photos on the first page, with years 1902 and 1903.
    for (int slot : {1, 2}) QTest::mouseClick(search->Image1[slot], Qt::LeftButton);
    ASSERT_EQ(search->Command14->text(), "Clear Selection (2)");
    // Runs inside the modal loop that the Command11 click opens, and presses Delete in the batch
    // editor if that is the modal widget.
    QTimer::singleShot(0, [] {
        if (auto* batch = qobject_cast<BatchEdit*>(QApplication::activeModalWidget()))
            QTest::mouseClick(batch->Command5, Qt::LeftButton);  // Delete
    });
    QTest::mouseClick(search->Command11, Qt::LeftButton);
    // 30 photos less the 2 deleted leaves 28, of which the page shows 24.
    EXPECT_EQ(search->PosLabel->text(), "1 to 24 of 28");
    EXPECT_EQ(search->Command14->text(), "No Selection");
    // Slot 1 now holds the photo after the two deleted ones: 1904.
    EXPECT_EQ(search->Image1[1]->toolTip(), "1904");
    save(out, QStringLiteral("search-batch-delete.png"));

    QTest::mouseClick(editor->Command4, Qt::LeftButton);  // Done
    // The next page shows photos 25 to 28 of the 28 left, which are HD00027 to HD00030.
    QTest::mouseClick(search->Command13, Qt::LeftButton);
    ASSERT_EQ(search->PosLabel->text(), "25 to 28 of 28");
    QTest::mouseClick(search->Command5, Qt::LeftButton);
    editor = loadedDataEditor(tresko.context->windows);
    ASSERT_TRUE(editor);
    besideOrOver(*editor->parentWidget(), *search->parentWidget());
    QTest::mouseClick(editor->Command6, Qt::LeftButton);
    QTest::mouseClick(editor->NextPhoto, Qt::LeftButton);
    // The editor's current photo is HD00004, which is not on the search's page. Deleting it must
    // still drop the count, so the page becomes "25 to 27 of 27".
    ASSERT_EQ(tresko.context->data.rsPhotoAlbum.value("PictureID").toString(), "HD00004");
    QTest::mouseClick(editor->Command5, Qt::LeftButton);  // Delete
    QTest::mouseClick(editor->Command4, Qt::LeftButton);  // Done
    EXPECT_EQ(search->PosLabel->text(), "25 to 27 of 27");
    save(out, QStringLiteral("search-editor-delete.png"));
}

// The viewer of the master album opened from the start page beside the data editor, which
// narrows its own list of people to the family: the viewer names everyone in each photo.
TEST(Screenshots, TheViewerBesideAnOpenDataEditor) {
    const QString out = qEnvironmentVariable("TRESKO_SCREENSHOTS");
    if (out.isEmpty()) GTEST_SKIP() << "TRESKO_SCREENSHOTS names no folder to write to";
    ASSERT_TRUE(QDir().mkpath(out));

    test::MainWindowFixture tresko({}, test::photoIds(8));
    db::Connection& album = tresko.context->data.AlbumDB;
    album.execute("INSERT INTO Appearances (AppearancesNames, relationID) VALUES "
                  "('Anna', 0), ('Bob', 0), ('Carl', 1), ('Dora', 1), ('Eve', 2)");
    // Each photo's names depend on its number mod 3. Photos 3 and 6 name 001, 003, 004 and 005,
    // photos 1, 4 and 7 name 003 and 005, and photos 2, 5 and 8 name 002 and 004.
    album.execute("UPDATE PhotoAlbum SET Year = 1980 + CAST(substr(PictureID, 3) AS INTEGER), "
                  "NamesInPhoto = CASE CAST(substr(PictureID, 3) AS INTEGER) % 3 WHEN 0 THEN '001,003,004,005,' "
                  "WHEN 1 THEN '003,005,' ELSE '002,004,' END");
    ASSERT_TRUE(writeLandscapes(tresko.folder, 8));
    tresko.requeryShared();
    tresko.window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    test::MessageRecorder answers;

    // The editor is opened first, so the viewer below opens while it is already up.
    QTest::mouseClick(tresko.window->startPage()->Image3, Qt::LeftButton);  // Build
    DBeditor* editor = loadedDataEditor(tresko.context->windows);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(tresko.viewFromStartPage(1, "Master Album"));
    Viewer* viewer = loadedViewer(tresko.context->windows);
    ASSERT_TRUE(viewer);
    besideOrOver(*viewer->parentWidget(), *editor->parentWidget());
    QStringList names;
    // The third slot shows HD00003, whose number mod 3 is 0, so it names Anna, Carl, Dora and Eve.
    // Rows with no item are skipped, and the spacing around each name is trimmed before comparing.
    for (int row = 0; row < viewer->gridNames[2]->rowCount(); ++row)
        if (const QTableWidgetItem* name = viewer->gridNames[2]->item(row, 0)) names << name->text().trimmed();
    EXPECT_EQ(names, QStringList({"Anna", "Carl", "Dora", "Eve"}));
    EXPECT_TRUE(answers.messages.empty());
    save(out, QStringLiteral("viewer-beside-editor.png"));
}

// A photo turned a quarter in the data editor's Edit Image while the viewer, its zoom and the
// search show it: each draws it turned at once. The viewer's captions name an event without a
// place, and a place without an event, with no dangling "in".
TEST(Screenshots, APhotoTurnedInEditImageBesideTheViewerTheZoomAndTheSearch) {
    const QString out = qEnvironmentVariable("TRESKO_SCREENSHOTS");
    if (out.isEmpty()) GTEST_SKIP() << "TRESKO_SCREENSHOTS names no folder to write to";
    ASSERT_TRUE(QDir().mkpath(out));

    test::MainWindowFixture tresko({}, test::photoIds(8));
    db::Connection& album = tresko.context->data.AlbumDB;
    album.execute("INSERT INTO Events (EventName) VALUES ('Anniversary')");
    album.execute("INSERT INTO Places (PlaceName) VALUES ('Ohrid')");
    // Years run 2011 to 2018. The first three photos have an event and place, an event only, and a
    // place only.
    album.execute("UPDATE PhotoAlbum SET Year = 2010 + CAST(substr(PictureID, 3) AS INTEGER)");
    album.execute("UPDATE PhotoAlbum SET EventID = 1, PlaceID = 1 WHERE PictureID = 'HD00001'");
    album.execute("UPDATE PhotoAlbum SET EventID = 1 WHERE PictureID = 'HD00002'");
    album.execute("UPDATE PhotoAlbum SET PlaceID = 1 WHERE PictureID = 'HD00003'");
    ASSERT_TRUE(writeLandscapes(tresko.folder, 8));
    tresko.requeryShared();
    tresko.window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    test::MessageRecorder answers;

    tresko.window->findChild<QAction*>("mnuSubAlbums(0)")->trigger();
    Viewer* viewer = loadedViewer(tresko.context->windows);
    ASSERT_TRUE(viewer);
    // The second and third slots show an event with no place and a place with no event.
    EXPECT_EQ(viewer->txtPlace[1]->text(), "Anniversary");
    EXPECT_EQ(viewer->txtPlace[2]->text(), "Ohrid");
    // Double-clicking the second slot opens the zoom on HD00002.
    QTest::mouseDClick(viewer->Image1[1], Qt::LeftButton);
    Zoom* zoom = loadedZoom(tresko.context->windows);
    ASSERT_TRUE(zoom);
    QTest::mouseClick(tresko.window->startPage()->Image3, Qt::LeftButton);  // Build
    DBeditor* editor = loadedDataEditor(tresko.context->windows);
    ASSERT_TRUE(editor);
    QTest::mouseClick(tresko.window->startPage()->Image4, Qt::LeftButton);  // Search
    Search* search = loadedSearch(tresko.context->windows);
    ASSERT_TRUE(search);
    QTest::mouseClick(search->Command1, Qt::LeftButton);

    // The editor moves from the first photo to HD00002, the photo the viewer's second slot, the
    // zoom and the search's second slot all show.
    QTest::mouseClick(editor->NextPhoto, Qt::LeftButton);
    ASSERT_EQ(tresko.context->data.rsPhotoAlbum.value("PictureID").toString(), "HD00002");
    ASSERT_TRUE(test::inModalDialog<Scan>(editor->Command14, [](Scan& scan) {
        QTest::mouseClick(scan.Command4, Qt::LeftButton);  // Rotate Right
        QTest::mouseClick(scan.Command1, Qt::LeftButton);  // Update Photo
    }));
    // The landscapes are 1600 x 1200, wider than tall, so a quarter turn makes each shown picture
    // taller than wide.
    EXPECT_GT(viewer->Image1[1]->pixmap().height(), viewer->Image1[1]->pixmap().width());
    EXPECT_GT(zoom->Image1->pixmap().height(), zoom->Image1->pixmap().width());
    EXPECT_GT(search->Image1[1]->pixmap().height(), search->Image1[1]->pixmap().width());
    EXPECT_TRUE(answers.messages.empty());

    // Each pair side by side, the left window over the right one, whose picture shows past it.
    viewer->parentWidget()->move(0, 0);
    besideOrOver(*zoom->parentWidget(), *viewer->parentWidget());
    // The zoom is raised first and then the viewer, so the viewer lies on top and the zoom's
    // picture shows past its right edge.
    zoom->parentWidget()->raise();
    viewer->parentWidget()->raise();
    save(out, QStringLiteral("turned-photo.png"));
    search->parentWidget()->move(0, 0);
    // The second shot uses the same arrangement with the search on the left and the editor beside
    // it.
    besideOrOver(*editor->parentWidget(), *search->parentWidget());
    editor->parentWidget()->raise();
    search->parentWidget()->raise();
    save(out, QStringLiteral("turned-photo-search.png"));
}

// The page designer over an album of landscapes of Anna, in the main window that fills the screen.
ExportDesigner* openDesigner(test::MainWindowFixture& tresko) {
    // Every photo names the one person inserted, with years 1990 to 2009 from its number mod 20.
    db::Connection& album = tresko.context->data.AlbumDB;
    album.execute("INSERT INTO Appearances (AppearancesNames, AFirstName, relationID) VALUES ('Anna', 'Anna', 0)");
    album.execute("UPDATE PhotoAlbum SET Year = 1990 + CAST(substr(PictureID, 3) AS INTEGER) % 20, NamesInPhoto = '001,'");
    QString error;
    // Returns null if the landscapes or the templates cannot be written. The watermark copy below
    // is not checked.
    if (!writeLandscapes(tresko.folder, kPhotos) ||
        !copyFolderInto(QStringLiteral(TRESKO_SOURCE_DIR "/resources/export/templates"), tresko.folder.path("export/templates"), &error))
        return nullptr;
    QFile::copy(QStringLiteral(TRESKO_SOURCE_DIR "/resources/Media/WaterMark2.gif"), tresko.folder.path("Media/WaterMark2.gif"));
    tresko.requeryShared();
    tresko.window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    tresko.window->mnuDesignExport->trigger();
    // qobject_cast gives null if no window of that name is open or it is not an ExportDesigner.
    return qobject_cast<ExportDesigner*>(tresko.context->windows.find(QStringLiteral("ExportDesigner")));
}

// Clicks a photo box and finds Anna's photos for it; then clicks the thumbnail of a cell.
void findAnna(ExportDesigner& designer, int box, int cell) {
    // Clicks the box first, then gives Combo1 focus so the Down key goes to it. A cell of -1
    // clicks no thumbnail, which leaves the chooser open.
    QTest::mouseClick(designer.img[box], Qt::LeftButton);
    designer.Combo1->setFocus();
    QTest::keyClick(designer.Combo1, Qt::Key_Down);
    if (cell >= 0) QTest::mouseClick(designer.Image1[cell], Qt::LeftButton);
}

// The page designer with the wedding template, two boxes filled and a region marked for the
// bride. Then each template with a long name typed for a photo box and the chooser open for
// it: the caption shrinks to fit, the lists and buttons under it keep their size, and the
// names inside the filled photo boxes stay in front of their photos; the two side by side.
TEST(Screenshots, ThePageDesigner) {
    const QString out = qEnvironmentVariable("TRESKO_SCREENSHOTS");
    if (out.isEmpty()) GTEST_SKIP() << "TRESKO_SCREENSHOTS names no folder to write to";
    ASSERT_TRUE(QDir().mkpath(out));

    test::MainWindowFixture tresko({}, test::photoIds(kPhotos));
    test::MessageRecorder messages;
    ExportDesigner* designer = openDesigner(tresko);
    ASSERT_TRUE(designer);
    // Chooses the template at index 3 before filling its boxes.
    QTest::mouseClick(designer->imgTmp[3], Qt::LeftButton);
    // Boxes 0, 1, 2, 3 and 5 are filled from cells 0, 1, 2, 3 and 1, and Command4 is clicked after
    // each. Box 4 gets cell 2 below, with a region dragged before its Command4.
    for (int box : {0, 1, 2, 3, 5}) {
        findAnna(*designer, box, box % 4);
        QTest::mouseClick(designer->Command4, Qt::LeftButton);
    }
    findAnna(*designer, 4, 2);
    // The drag starts at Shape1's centre and ends half its width right and a sixth of its height
    // down, on ImgX1's coordinates.
    const QPoint grip = designer->Shape1->geometry().center();
    QTest::mousePress(designer->ImgX1, Qt::LeftButton, {}, grip);
    QTest::mouseMove(designer->ImgX1, grip + QPoint(designer->Shape1->width() / 2, designer->Shape1->height() / 6));
    QTest::mouseRelease(designer->ImgX1, Qt::LeftButton, {}, grip + QPoint(designer->Shape1->width() / 2, designer->Shape1->height() / 6));
    save(out, QStringLiteral("designer.png"));
    QTest::mouseClick(designer->Command4, Qt::LeftButton);

    struct Side {
        int choice;
        int filled;  // -1: none more
        int named;
        QString name;
    };
    // The first side uses template 3, fills no further box and names box 0. The second uses
    // template 4, fills box 7 from cell 1 and names box 6.
    const Side sides[] = {{3, -1, 0, QStringLiteral("Great-grandmother Wilhelmina Augusta")},
                          {4, 7, 6, QStringLiteral("Grandfather Maximilian Alexander")}};
    std::vector<QImage> shots;
    for (const Side& side : sides) {
        QTest::mouseClick(designer->imgTmp[side.choice], Qt::LeftButton);
        if (side.filled >= 0) {
            findAnna(*designer, side.filled, 1);
            QTest::mouseClick(designer->Command4, Qt::LeftButton);
        }
        // Selecting all first makes the typed name replace the box's text instead of adding to it.
        designer->txtParents[side.named]->selectAll();
        QTest::keyClicks(designer->txtParents[side.named], side.name);
        findAnna(*designer, side.named, -1);
        QTest::qWait(800);  // let every window paint
        // Grabs only the designer's frame, not the screen, so the two shots can be laid side by
        // side.
        shots.push_back(designer->parentWidget()->grab().toImage());
        QTest::mouseClick(designer->Command3, Qt::LeftButton);
    }
    constexpr int kGap = 24;
    // Wide enough for both shots and a 24 px gap, as tall as the taller one. Shots 1000 and 1100
    // px wide give 2124.
    QImage both(shots[0].width() + kGap + shots[1].width(), std::max(shots[0].height(), shots[1].height()), QImage::Format_RGB32);
    // The white fill shows in the gap and below the shorter shot.
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, shots[0]);
    painter.drawImage(shots[0].width() + kGap, 0, shots[1]);
    // Ends the painter before saving so every drawing is in the image.
    painter.end();
    ASSERT_TRUE(both.save(QDir(out).filePath(QStringLiteral("designer-long-name.png"))));
}

// The export dialog after the user opened a folder and chose the drive already shown, twice:
// the folder stays the destination.
TEST(Screenshots, TheExportDialogChoosingTheSameDriveTwice) {
    const QString out = qEnvironmentVariable("TRESKO_SCREENSHOTS");
    if (out.isEmpty()) GTEST_SKIP() << "TRESKO_SCREENSHOTS names no folder to write to";
    ASSERT_TRUE(QDir().mkpath(out));

    test::MainWindowFixture tresko({{"Summer at the lake", QVariant()}, {"Trip: Rome.", QVariant()}});
    tresko.window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    const QString opened = tresko.folder.path("Export/For the CD");
    ASSERT_TRUE(QDir().mkpath(opened));
    // The dialog lives on the stack with the main window as its parent and is shown without a
    // modal loop, so the test drives it directly.
    Export dialog(*tresko.context, tresko.window.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Exactly one item must match the second sub-album's name before it is clicked.
    const QList<QListWidgetItem*> album = dialog.SubAlbumList->findItems(QStringLiteral("Trip: Rome."), Qt::MatchExactly);
    ASSERT_EQ(album.size(), 1);
    QTest::mouseClick(dialog.SubAlbumList->viewport(), Qt::LeftButton, {}, dialog.SubAlbumList->visualItemRect(album.front()).center());
    ASSERT_TRUE(dialog.Dir1->setPath(opened));
    // The drive already shown is remembered, and each pass below clicks that same row in the
    // opened popup.
    const int shownDrive = dialog.Drive1->currentIndex();
    for (int time = 0; time < 2; ++time) {
        dialog.Drive1->showPopup();
        QAbstractItemView* view = dialog.Drive1->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(shownDrive, 0)).center());
    }
    // After two choices of the same drive, the opened folder must still be the destination.
    ASSERT_EQ(dialog.Dir1->path(), opened);
    save(out, QStringLiteral("export-same-drive.png"));
}

// The e-mail window on a page of the master album whose photos lack a year, a place or both:
// each is listed with what it has, without a stray comma.
TEST(Screenshots, TheEmailWindowOnPhotosWithoutAYearOrAPlace) {
    const QString out = qEnvironmentVariable("TRESKO_SCREENSHOTS");
    if (out.isEmpty()) GTEST_SKIP() << "TRESKO_SCREENSHOTS names no folder to write to";
    ASSERT_TRUE(QDir().mkpath(out));

    test::MainWindowFixture tresko({}, test::photoIds(4));
    ASSERT_TRUE(writeLandscapes(tresko.folder, 4));
    db::Connection& album = tresko.context->data.AlbumDB;
    album.execute("INSERT INTO Events (EventName) VALUES ('Wedding')");
    album.execute("INSERT INTO Places (PlaceName) VALUES ('Oslo Harbour')");
    // The four photos cover every case: year, event and place; event and place only; year only;
    // and nothing.
    album.execute("UPDATE PhotoAlbum SET Year = 1993, EventID = 1, PlaceID = 1 WHERE PictureID = 'HD00001'");
    album.execute("UPDATE PhotoAlbum SET EventID = 1, PlaceID = 1 WHERE PictureID = 'HD00002'");
    album.execute("UPDATE PhotoAlbum SET Year = 1994 WHERE PictureID = 'HD00003'");
    tresko.requeryShared();
    tresko.window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    tresko.window->findChild<QAction*>(QStringLiteral("mnuSubAlbums(0)"))->trigger();
    Viewer* viewer = loadedViewer(tresko.context->windows);
    ASSERT_TRUE(viewer);
    QString listed;
    // Runs inside the modal loop that the Command9 click opens. It types a recipient, reads the
    // message text, takes the shot and rejects the window so the click returns.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<frmSendMail*>(QApplication::activeModalWidget());
        if (!window) return;
        QTest::keyClicks(window->txtRecipientName, QStringLiteral("Bob"));
        listed = window->txtMessage->toPlainText();
        save(out, QStringLiteral("email-without-year.png"));
        window->reject();
    });
    QTest::mouseClick(viewer->Command9, Qt::LeftButton);
    // Photo 2 is listed with its event and place and no year, and photo 3 with its year alone.
    EXPECT_TRUE(listed.contains(QStringLiteral("Picture 00002:\nWedding in Oslo Harbour\n"))) << listed.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("Picture 00003:\n1994\n"))) << listed.toStdString();
    // No line may start or end with a leftover comma.
    EXPECT_FALSE(listed.contains(QStringLiteral("\n, ")) || listed.contains(QStringLiteral(", \n"))) << listed.toStdString();
}

// The e-mail window sending the viewer's photo to a server that refuses the recipient: its
// reply in the error box, every character of it as sent.
TEST(Screenshots, TheEmailWindowsSmtpError) {
    const QString out = qEnvironmentVariable("TRESKO_SCREENSHOTS");
    if (out.isEmpty()) GTEST_SKIP() << "TRESKO_SCREENSHOTS names no folder to write to";
    ASSERT_TRUE(QDir().mkpath(out));

    test::MainWindowFixture tresko({{"Summer at the lake", QVariant()}}, test::photoIds(6));
    ASSERT_TRUE(writeLandscapes(tresko.folder, 6));
    tresko.context->data.HelpDB.execute("UPDATE Preferences SET EmailName = 'Anna', eMail = 'anna@example.org'");
    tresko.requeryShared();
    tresko.window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    tresko.window->findChild<QAction*>(QStringLiteral("mnuSubAlbums(0)"))->trigger();
    Viewer* viewer = loadedViewer(tresko.context->windows);
    ASSERT_TRUE(viewer);
    QTest::mouseClick(viewer->Image1[0], Qt::LeftButton);

    // One scripted reply per step: a greeting, two 250s, then a 501 refusal, then 221.
    test::ScriptedSmtpServer server({{"220 ready\r\n"}, {"250 ok\r\n"}, {"250 ok\r\n"},
                                     {"501 Syntax: RCPT TO: <address>\r\n"}, {"221 bye\r\n"}});
    QString told;
    // Polls every 50 ms for a modal message box. It records and saves only the first box's text,
    // because told is then no longer empty, and accepts the box so sending can end.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !told.isEmpty()) return;
        told = box->text();
        save(out, QStringLiteral("email-error.png"));
        box->accept();
    });
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<frmSendMail*>(QApplication::activeModalWidget());
        if (!window) return;
        // Points the window at the local scripted server on the port it listens on.
        window->txtHost->setText(QStringLiteral("127.0.0.1:%1").arg(server.port()));
        QTest::keyClicks(window->txtRecipientName, QStringLiteral("Bob"));
        QTest::keyClicks(window->txtRecipient, QStringLiteral("bob"));
        watch.start(50);
        QTest::mouseClick(window->cmdSend, Qt::LeftButton);
        // Waits up to 20 s for both the refusal's box and the end of sending before closing the
        // window.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty() && !window->isSending(); }, 20000))
            << "the refusal was never told, or the send never ended";
        window->reject();
    });
    QTest::mouseClick(viewer->Command9, Qt::LeftButton);
    // The server's reply must follow "SMTP Error: " exactly as sent.
    EXPECT_TRUE(told.startsWith(QStringLiteral("SMTP Error: 501 Syntax: RCPT TO: <address>\n"))) << told.toStdString();
}

// The index page of an exported album as a browser shows it.
TEST(Screenshots, TheWebAlbumInABrowser) {
    const QString out = qEnvironmentVariable("TRESKO_SCREENSHOTS");
    if (out.isEmpty()) GTEST_SKIP() << "TRESKO_SCREENSHOTS names no folder to write to";
    // The shot needs a headless browser; without one the test fails instead of skipping.
    ASSERT_FALSE(test::HeadlessBrowser::program().isEmpty()) << "chromium-headless-shell is not installed";
    test::AlbumFixture album;
    ASSERT_TRUE(test::installPageTemplate(album.folder.root()));
    constexpr int kAlbumPhotos = 12;
    album.addPhotos(test::photoIds(kAlbumPhotos));
    album.connection.execute("INSERT INTO SubAlbums (AlbumName) VALUES ('Summer at the lake')");
    // Index is quoted because it is an SQL keyword. Each photo's index is the number in its id, so
    // the album's order follows the ids.
    album.connection.execute("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") "
                             "SELECT 1, PictureID, CAST(substr(PictureID, 3) AS INTEGER) FROM PhotoAlbum");
    ASSERT_TRUE(writeLandscapes(album.folder, kAlbumPhotos));
    QTemporaryDir destination;
    WebAlbumJob job;
    job.albumId = 1;
    job.albumName = QStringLiteral("Summer at the lake");
    job.destination = destination.path();
    job.photos = readWebAlbumPhotos(album.connection, 1);
    // The program folder is the album fixture's root, where the page template was installed above.
    const ProgramFolder program(album.folder.root());
    const WebAlbumResult result = exportWebAlbum(program, job, {});
    ASSERT_EQ(result.outcome, WebAlbumResult::Outcome::Exported) << result.message.toStdString();

    test::HeadlessBrowser browser;
    ASSERT_TRUE(browser.started()) << browser.problem().toStdString();
    ASSERT_TRUE(browser.load(QUrl::fromLocalFile(result.indexPage).toString())) << browser.problem().toStdString();
    // Any problems the browser reports while loading the page are listed on failure.
    EXPECT_TRUE(browser.troubles().isEmpty()) << browser.troubles().join(u'\n').toStdString();
    ASSERT_TRUE(browser.screenshot(QDir(out).filePath(QStringLiteral("web-album.png"))));
}

}  // namespace
