/*
 * Tests the scan window by driving it through its public widgets. Each test builds an album, opens
 * the window in scan or edit mode, then presses its buttons and drags on its view with simulated
 * mouse events. It checks the picture, the zoom, the overlay selection, which buttons are usable,
 * and the messages recorded. `open` builds and loads the window in one call, so a device setup
 * (SaneConfig), a MessageRecorder and any `whenUp` answer must exist before it, or before the
 * click that starts a scan or a dialog. Device setups and recorders are declared inside each
 * case's scope, so they end with that case.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QMap>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegion>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "media/scan_window.h"
#include "media/scan_window_openers.h"
#include "platform/db/recordset.h"
#include "platform/imaging/hostile_pictures.h"
#include "platform/overlay/scan_selection.h"
#include "platform/overlay/selection_overlay.h"
#include "platform/overlay/bounds_printer.h"
#include "platform/scan_view.h"
#include "platform/twips.h"
#include "support/address_space_limit.h"
#include "support/other_program.h"
#include "support/broken_libraries.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/pictures.h"
#include "support/sane_config.h"

using namespace tresko;
using overlay::Bounds;
using overlay::ScrollBars;

namespace {

// The view's design size at the tests' screen scale: 10215 x 6735 twips.
const QSize kLargestView(681, 449);
// Size of each fixture photo. Tests compare picture sizes against it to tell the loaded photo from
// a scan, which arrives kScanSide square.
const QSize kPhoto(400, 300);

using SaneChanges = QMap<QByteArray, QByteArray>;

// One test device (unless the changes say how many) with a bed of 50 mm square, quick to
// scan, and these changes besides.
SaneChanges oneScanner(SaneChanges changes = {}) {
    // The device count is set only when the caller gave none, so a caller's value wins:
    // oneScanner({{"number_of_devices", "2"}}) keeps two devices.
    if (!changes.contains("number_of_devices")) changes.insert("number_of_devices", "1");
    // The bed size is always overwritten, so no caller can change it through this helper. The
    // frame-too-large test builds its map directly instead.
    changes.insert("geometry_max", "50.0");
    return changes;
}
// The whole 50 mm bed at 300 dpi, in whole pixels: 50 / 25.4 x 300.
constexpr int kScanSide = 590;
// A device whose scan is slow enough to be cancelled.
const SaneChanges kSlowScan = oneScanner(
    {{"read-delay", "true"}, {"read-delay-duration", "200000"}, {"read-limit", "true"}, {"read-limit-size", "64"}});
// A failing scanner: the tests' broken backend, whose scans fail at once. The test backend
// can fail a read too, but then stops its reader thread at any point, even inside the
// allocator, which can hang the whole process.
const QByteArray kFailingBackend = "broken";

// An album of a CD photo and three photos of 400 x 300 with their pictures, the scan window
// offered to the data editor, and the editor open on the whole album (Build Album).
class ScanWindowTest : public ::testing::Test {
protected:
    // The fixture gets four picture IDs, and the loop writes files only for the three HD ones. The
    // first ID stays without a file in Photos.
    ScanWindowTest() : tresko({}, {"CD00007", "HD00001", "HD00002", "HD00003"}) {
        for (int n = 1; n <= 3; ++n)
            test::writeJpeg(tresko.folder.path(QString("Photos/%1.jpg").arg(n, 5, 10, QChar('0'))), kPhoto.width(),
                            kPhoto.height());
        // The shared recordsets are requeried after the photo files exist and before Build Album
        // runs. Build Album opens the data editor, which loadedDataEditor then finds among the
        // context's windows.
        tresko.requeryShared();
        tresko.window->mnuBuildAlbum->trigger();
        // Not owned here. The pointer refers to the editor that Build Album opened and the
        // fixture's context keeps.
        editor = loadedDataEditor(tresko.context->windows);
    }

    // The picture ID's number padded to five digits with zeros: photo(3) is "Photos/00003.jpg",
    // the file belonging to HD00003.
    QString photo(int n) const { return tresko.folder.path(QString("Photos/%1.jpg").arg(n, 5, 10, QChar('0'))); }

    // The window in a mode, loaded and shown; in edit mode on a picture of the album.
    std::unique_ptr<Scan> open(ScanMode mode, const QString& picture = {}) {
        // The shared path must be set before the window is constructed, because the window loads
        // during construction. An empty argument falls back to photo 1, so edit-mode tests that
        // pass none edit a 400 x 300 photo.
        tresko.context->state.gPicPath = picture.isEmpty() ? photo(1) : picture;
        // Construction does the loading: tests check messages and the picture right after this
        // call. Scanner errors, the device choice and the scan's progress dialog therefore all
        // come up inside it, which is why `whenUp` is armed before `open`.
        auto window = std::make_unique<Scan>(*tresko.context, mode, editor);
        window->show();
        return window;
    }

    // The buttons a user finds usable, by name.
    static QStringList usable(Scan& window) {
        // Names are collected in the fixed order of the list below. Comparisons with loadedUsable
        // and kUsableWithoutPicture therefore depend on order as well as content.
        QStringList names;
        for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "Command7",
                                 "Command9", "Command10", "Command11", "Command12", "Command13", "Command14", "Command15",
                                 "Command16", "BtnClose"}) {
            auto* button = window.findChild<QPushButton*>(name);
            // isVisibleTo asks only whether the button would show with the window, so a button
            // hidden by the window counts as unusable even while the window itself is hidden.
            if (button && button->isVisibleTo(&window) && button->isEnabled()) names << name;
        }
        return names;
    }

    // Mouse events go to ImgX1's viewport, so the points given to `drag` are viewport coordinates.
    // At zoom 1, unscrolled, they equal picture pixels.
    static QWidget* viewport(Scan& window) { return window.ImgX1->viewport(); }

    // A drag is a press, a move through the midpoint, a move to the end and a release. From (10,
    // 20) to (110, 80) it passes (60, 50), so the view sees a move between press and release.
    static void drag(QWidget* on, QPoint from, QPoint to) {
        QTest::mousePress(on, Qt::LeftButton, {}, from);
        QTest::mouseMove(on, (from + to) / 2);
        QTest::mouseMove(on, to);
        QTest::mouseRelease(on, Qt::LeftButton, {}, to);
    }

    // Bounds are in picture pixels, not screen pixels: a drag from (10, 20) to (110, 80) at zoom 2
    // gives {5, 10, 55, 40}.
    static Bounds selectionOf(Scan& window) { return window.selection().selectionBounds(); }
    static Bounds buttonOf(Scan& window) {
        overlay::ScanSelection& s = window.selection();
        // The button is looked up by its sequence on the selection layer. Tests expect an empty
        // rect while no selection is shown, as right after loading.
        return s.overlay().itemRect(s.selectionLayer(), s.buttonSequence());
    }

    static void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Runs `answer` on the modal widget of type Dialog once it is up, looking again every few
    // milliseconds from whichever modal loop the next user action starts.
    template <typename Dialog>
    static void whenUp(std::function<void(Dialog*)> answer, int tries = 1000) {
        // Each try schedules a new single shot 10 ms later and copies `answer` into it, so the
        // lambda outlives the caller's frame. The timer fires inside whichever event loop is
        // running, including a modal dialog's own loop. With the default 1000 tries there are at
        // most 1001 checks, about ten seconds, before the failure is added.
        QTimer::singleShot(10, [answer, tries] {
            // qobject_cast yields null both when no modal widget is up and when one of another
            // type is, so either case leads to another try.
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) answer(dialog);
            else if (tries > 0) whenUp<Dialog>(answer, tries - 1);
            else ADD_FAILURE() << "the dialog never came up";
        });
    }

    static void cancelScan(QProgressDialog* progress) {
        // ASSERT_TRUE returns from this void function on failure, so a missing dialog or button
        // skips the click rather than crashing.
        ASSERT_TRUE(progress);
        // The object name confirms this is the window's own scan progress dialog and not another
        // modal dialog that happened to be up.
        EXPECT_EQ(progress->objectName(), "ScanProgress");
        // The first QPushButton child is taken as the dialog's cancel button.
        auto* cancel = progress->findChild<QPushButton*>();
        ASSERT_TRUE(cancel);
        QTest::qWait(300);  // a few lines have arrived
        click(cancel);
    }

    // Owns the test folder, the context and the main window, all used by every test through
    // `tresko`.
    test::MainWindowFixture tresko;
    DBeditor* editor = nullptr;
};

// Without a picture the window offers only what it can do: scan again, or close.
const QStringList kUsableWithoutPicture = {"Command2", "BtnClose"};
// Lists all sixteen checked buttons in the same order as `usable`. Scan mode drops Command7, which
// the first test expects to be hidden in that mode.
QStringList loadedUsable(ScanMode mode) {
    QStringList names = {"Command1",  "Command2",  "Command3",  "Command4",  "Command5",  "Command6",  "Command7",
                         "Command9",  "Command10", "Command11", "Command12", "Command13", "Command14", "Command15",
                         "Command16", "BtnClose"};
    if (mode == ScanMode::Scan) names.removeOne("Command7");
    return names;
}

// The whole window's size comes from twips. The scan must fit inside the view without scroll bars.
TEST_F(ScanWindowTest, AScanArrivesAtTheSettingsSizeFittedIntoTheView) {
    // Stays alive for the whole test, so the window's scanner session sees this single-device
    // setup.
    test::SaneConfig sane(oneScanner());
    test::MessageRecorder messages;
    auto window = open(ScanMode::Scan);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(window->windowTitle(), "Scan Photos");
    EXPECT_TRUE(window->isModal());
    EXPECT_EQ(window->size(), QSize(twipsToPixels(11730), twipsToPixels(7425)));
    // 300 dpi, colour, over the whole 50 mm bed.
    const int side = kScanSide;
    EXPECT_EQ(window->ImgX1->picture().size(), QSize(side, side));
    EXPECT_NE(window->ImgX1->picture().format(), QImage::Format_Grayscale8);
    // Fitted: the largest factor that shows it whole, without scroll bars.
    EXPECT_DOUBLE_EQ(window->ImgX1->zoom(), static_cast<double>(kLargestView.height()) / side);
    EXPECT_EQ(window->ImgX1->scrollBars(), ScrollBars::None);
    EXPECT_EQ(window->ImgX1->size(), kLargestView);
    // The overlay uses the view's zoom, so its items map to the same screen pixels as the picture
    // beneath them.
    EXPECT_DOUBLE_EQ(window->selection().zoom(), window->ImgX1->zoom());
    EXPECT_EQ(window->selection().pictureSize(), QSize(side, side));
    EXPECT_EQ(usable(*window), loadedUsable(ScanMode::Scan));
    EXPECT_FALSE(window->Command7->isVisibleTo(window.get()));
    EXPECT_EQ(window->Command1->text(), "Save Selected");
    // The overlay's layers, with the hidden button alone on the selection layer.
    EXPECT_EQ(window->NotX1->itemCount(window->selection().selectionLayer()), 1);
    EXPECT_TRUE(buttonOf(*window).isEmpty());
    EXPECT_EQ(window->NotX1->tool(), overlay::Tool::Rectangle);
}

TEST_F(ScanWindowTest, AWindowThatGetsNoPictureSaysSoAndOffersOnlyScanAgainAndClose) {
    const QString notAPicture = tresko.folder.path("Photos/00002.jpg");
    {
        // Photo 2's file is overwritten with text, so it exists on disk but cannot be decoded as
        // an image.
        QFile file(notAPicture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
    }
    const QString huge = tresko.folder.path("Photos/huge.tga");
    // Only a header claiming a 60000 x 60000 picture is written. The edit case expects that size
    // to be refused instead of the picture being loaded.
    ASSERT_TRUE(test::writeTgaHeader(huge, 60000, 60000, 2, 100));
    struct Case {
        const char* what;
        SaneChanges sane;
        QByteArray backends;
        ScanMode mode;
        QString picture;
        QString message;
        QString title;
    };
    const QString scanError = "Scanner Error! Please make sure your scanner is working.";
    const QString imageError = "The Image Could Not Be Displayed";
    // Each case pairs a device setup with a mode and a picture. Scan cases expect the title "Scan
    // Photo", edit cases "Edit Image".
    const std::vector<Case> cases = {
        {"no scanner", oneScanner(), "", ScanMode::Scan, {}, scanError, "Scan Photo"},
        {"a failing scanner", oneScanner(), kFailingBackend, ScanMode::Scan, {}, scanError, "Scan Photo"},
        {"a missing picture", oneScanner(), "test", ScanMode::Edit, tresko.folder.path("Photos/00009.jpg"), imageError,
         "Edit Image"},
        {"a file that is no picture", oneScanner(), "test", ScanMode::Edit, notAPicture, imageError, "Edit Image"},
        {"a picture too large to hold", oneScanner(), "test", ScanMode::Edit, huge, imageError, "Edit Image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each pass and destroyed at the pass's end, so one case's backends never
        // reach the next case's window.
        test::SaneConfig sane(c.sane, c.backends);
        test::MessageRecorder messages;
        auto window = open(c.mode, c.picture);
        ASSERT_EQ(messages.messages.size(), 1u);
        // Only the start is compared, since the message may carry a reason after it. The full text
        // is printed when the check fails.
        EXPECT_TRUE(messages.messages[0].text.startsWith(c.message)) << messages.messages[0].text.toStdString();
        EXPECT_EQ(messages.messages[0].title, c.title);
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Critical);
        EXPECT_FALSE(window->ImgX1->hasPicture());
        // Command7 is visible in edit mode even without a picture, yet it must still be disabled,
        // because the usable list below excludes it.
        EXPECT_EQ(window->Command7->isVisibleTo(window.get()), c.mode == ScanMode::Edit);
        EXPECT_EQ(usable(*window), kUsableWithoutPicture);
    }
}

// A scanner whose header claims a frame of 65535 x 65535 pixels (12 GB in colour) on a
// machine with 4 GB to spare: the scan is refused before anything is taken for it, and the
// user is told why.
TEST_F(ScanWindowTest, AFrameTooLargeToHoldIsRefusedWithTheReason) {
    // The whole bed at the window's 300 dpi: 5548.64 mm is 65535 pixels.
    test::SaneConfig sane({{"number_of_devices", "1"}, {"geometry_max", "5548.64"}, {"geometry_quant", "0.0"}, {"mode", "Color"}});
    // The recorder is created before the limit, so its own allocations are not made under it.
    test::MessageRecorder messages;
    std::unique_ptr<Scan> window;
    {
        // 4 << 30 bytes is 4 GiB. The limit applies only inside this block: the window is opened
        // under it, and the checks below run after it is lifted.
        test::AddressSpaceLimit memory(rlim_t(4) << 30);
        window = open(ScanMode::Scan);
    }
    ASSERT_EQ(messages.messages.size(), 1u);
    // The limit quoted is whatever QImageReader reports at run time, so the expectation follows
    // the allocation limit Qt is set to.
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral("Scanner Error! Please make sure your scanner is working.\n\nThe scanner's picture is too "
                             "large to hold: 65535 x 65535 pixels, more than the %1 MB a picture may take.")
                  .arg(QImageReader::allocationLimit()));
    EXPECT_EQ(messages.messages[0].title, "Scan Photo");
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Critical);
    EXPECT_FALSE(window->ImgX1->hasPicture());
    EXPECT_EQ(usable(*window), kUsableWithoutPicture);
}

// On a machine whose SANE is damaged the scanner's error says which library failed and why,
// and the window stays usable as when no scanner answers.
TEST_F(ScanWindowTest, ABrokenSaneLibraryIsNamedInTheScannerError) {
    const QString broken = test::brokenLibrariesFolder();
    // Without a folder of broken libraries the test cannot run. Comparing the fixture's failure
    // description against an empty expectation then reports that description whenever there is
    // one.
    if (broken.isEmpty()) {
        EXPECT_EQ(test::failureWithBrokenLibraries().toStdString(), "");
        return;
    }
    test::MessageRecorder messages;
    auto window = open(ScanMode::Scan);
    ASSERT_EQ(messages.messages.size(), 1u);
    // The folder path is filled into the loader's reason, so the full expected text matches the
    // library the test put there.
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral("Scanner Error! Please make sure your scanner is working.\n\nScanning could not start: the "
                             "library libsane.so.1 could not be loaded (%1/libsane.so.1: invalid ELF header).")
                  .arg(broken));
    EXPECT_EQ(messages.messages[0].title, "Scan Photo");
    EXPECT_FALSE(window->ImgX1->hasPicture());
    EXPECT_EQ(usable(*window), kUsableWithoutPicture);
}

TEST_F(ScanWindowTest, ScanAgainKeepsTheSelectionOverTheNewPicture) {
    // Edit mode scans again with the scanner too; its session starts at the first Scan Again.
    auto window = open(ScanMode::Edit);
    ASSERT_EQ(window->ImgX1->picture().size(), kPhoto);
    // Original Size, so the drag below is in picture pixels.
    click(window->Command9);  // zoom 1
    drag(viewport(*window), {10, 20}, {110, 80});
    ASSERT_EQ(selectionOf(*window), (Bounds{10, 20, 110, 80}));
    // Created only after the window is up. The edit-mode window opened without it, and this setup
    // is what the first Scan Again uses.
    test::SaneConfig sane(oneScanner());
    test::MessageRecorder messages;
    click(window->Command2);
    EXPECT_TRUE(messages.messages.empty());
    const int side = kScanSide;
    EXPECT_EQ(window->ImgX1->picture().size(), QSize(side, side));
    EXPECT_EQ(selectionOf(*window), (Bounds{10, 20, 110, 80}));
    // The new picture leaves nothing on the backup layer, while the selection itself carries over
    // unchanged.
    EXPECT_EQ(window->NotX1->itemCount(window->selection().backupLayer()), 0);
    // Refitted at the view's current size (Original Size left it at its largest).
    EXPECT_DOUBLE_EQ(window->ImgX1->zoom(), static_cast<double>(kLargestView.height()) / side);
    EXPECT_EQ(window->ImgX1->scrollBars(), ScrollBars::None);
    EXPECT_EQ(usable(*window), loadedUsable(ScanMode::Edit));
}

// Unlike a failed load, which still offers Scan Again and Close, a failed Scan Again leaves only
// Close usable and shows no message.
TEST_F(ScanWindowTest, AFailedScanAgainLeavesOnlyCloseWithoutAMessage) {
    struct Case {
        const char* what;
        SaneChanges sane;
        QByteArray backends;
    };
    for (const Case& c : {Case{"no scanner", oneScanner(), ""}, Case{"a failing scanner", oneScanner(), kFailingBackend}}) {
        SCOPED_TRACE(c.what);
        auto window = open(ScanMode::Edit);
        // Set after `open`, since edit mode reaches the scanner only at Scan Again.
        test::SaneConfig sane(c.sane, c.backends);
        test::MessageRecorder messages;
        click(window->Command2);
        EXPECT_TRUE(messages.messages.empty());
        EXPECT_EQ(usable(*window), QStringList{"BtnClose"});
        // The picture shown stays.
        EXPECT_EQ(window->ImgX1->picture().size(), kPhoto);
    }
}

TEST_F(ScanWindowTest, CancellingAScanLeavesTheWindowAsItWasBefore) {
    // The slow device's delay and small read size keep the scan going long enough for cancelScan's
    // wait and click to land mid-scan.
    test::SaneConfig sane(kSlowScan);
    {
        SCOPED_TRACE("at load: as a failed load, without the message");
        test::MessageRecorder messages;
        // Armed before `open`, because the progress dialog comes up inside the window's
        // construction.
        whenUp<QProgressDialog>(cancelScan);
        auto window = open(ScanMode::Scan);
        EXPECT_TRUE(messages.messages.empty());
        EXPECT_FALSE(window->ImgX1->hasPicture());
        EXPECT_EQ(usable(*window), kUsableWithoutPicture);
    }
    {
        SCOPED_TRACE("at Scan Again: the picture and the selection stay");
        auto window = open(ScanMode::Edit);
        click(window->Command9);
        drag(viewport(*window), {10, 20}, {110, 80});
        test::MessageRecorder messages;
        // Armed before the click, because Scan Again runs its progress dialog inside the click.
        whenUp<QProgressDialog>(cancelScan);
        click(window->Command2);
        EXPECT_TRUE(messages.messages.empty());
        EXPECT_EQ(window->ImgX1->picture().size(), kPhoto);
        // The zoom set by Original Size survives the cancelled scan along with the picture.
        EXPECT_DOUBLE_EQ(window->ImgX1->zoom(), 1.0);
        EXPECT_EQ(selectionOf(*window), (Bounds{10, 20, 110, 80}));
        EXPECT_EQ(usable(*window), loadedUsable(ScanMode::Edit));
    }
}

TEST_F(ScanWindowTest, WithSeveralScannersTheUserPicksOneOnceAWindow) {
    test::SaneConfig sane(oneScanner({{"number_of_devices", "2"}}));
    {
        SCOPED_TRACE("picked");
        QStringList offered;
        // Picks the second offered device. value(1) yields an empty string if fewer than two were
        // offered, and the size check below then fails.
        whenUp<QInputDialog>([&offered](QInputDialog* choice) {
            offered = choice->comboBoxItems();
            choice->setTextValue(offered.value(1));
            choice->accept();
        });
        auto window = open(ScanMode::Scan);
        EXPECT_EQ(offered.size(), 2);
        EXPECT_TRUE(window->ImgX1->hasPicture());
        // Scan Again asks no more.
        bool askedAgain = false;
        QTimer watch;
        // Every 5 ms while Scan Again runs, any device-choice dialog is recorded and rejected, so
        // a wrongly asked question cannot block the test.
        QObject::connect(&watch, &QTimer::timeout, [&askedAgain] {
            if (auto* choice = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                askedAgain = true;
                choice->reject();
            }
        });
        watch.start(5);
        test::MessageRecorder messages;
        click(window->Command2);
        watch.stop();
        EXPECT_FALSE(askedAgain);
        EXPECT_TRUE(window->ImgX1->hasPicture());
        EXPECT_TRUE(messages.messages.empty());
    }
    {
        SCOPED_TRACE("none picked: as a cancelled scan");
        test::MessageRecorder messages;
        // Rejecting the choice must behave like a cancelled scan: no message and no picture.
        whenUp<QInputDialog>([](QInputDialog* choice) { choice->reject(); });
        auto window = open(ScanMode::Scan);
        EXPECT_TRUE(messages.messages.empty());
        EXPECT_FALSE(window->ImgX1->hasPicture());
        EXPECT_EQ(usable(*window), kUsableWithoutPicture);
    }
}

TEST_F(ScanWindowTest, DrawingWithTheMouseMarksThePicturePixelsUnderIt) {
    // A picture larger than the view, so that it scrolls at zoom 1.
    const QString large = tresko.folder.path("Photos/large.jpg");
    ASSERT_TRUE(test::writeJpeg(large, 1600, 1200));
    struct Case {
        const char* what;
        int zoomInClicks;
        QPoint scrolled;
        QPoint from;
        QPoint to;
        Bounds marked;
    };
    // Zoom In adds 0.25 per click, so four clicks from 1 reach 2. Scrolled points add the offset
    // before dividing by the zoom: (30 + 111) / 2 = 70.5 comes out as 70, and (40 + 80) / 2 = 60.
    const std::vector<Case> cases = {
        {"zoom 1", 0, {0, 0}, {10, 20}, {110, 80}, {10, 20, 110, 80}},
        {"drawn from the lower right", 0, {0, 0}, {110, 80}, {10, 20}, {10, 20, 110, 80}},
        {"zoom 1, scrolled", 0, {100, 50}, {10, 20}, {110, 80}, {110, 70, 210, 130}},
        {"zoom 2", 4, {0, 0}, {10, 20}, {110, 80}, {5, 10, 55, 40}},
        {"zoom 2, scrolled", 4, {30, 40}, {10, 20}, {111, 80}, {20, 30, 70, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto window = open(ScanMode::Edit, large);
        // Original Size first, so each case starts from zoom 1 whatever the fitted zoom was. At
        // 1600 x 1200 the picture scrolls at that zoom.
        click(window->Command9);
        for (int i = 0; i < c.zoomInClicks; ++i) click(window->Command15);
        window->ImgX1->horizontalScrollBar()->setValue(c.scrolled.x());
        window->ImgX1->verticalScrollBar()->setValue(c.scrolled.y());
        // Confirms the scroll bars took the values, rather than clamping them to a smaller range.
        ASSERT_EQ(window->ImgX1->scrollOffset(), c.scrolled);
        EXPECT_EQ(viewport(*window)->cursor().shape(), Qt::ArrowCursor);
        drag(viewport(*window), c.from, c.to);
        overlay::ScanSelection& s = window->selection();
        ASSERT_TRUE(s.hasSelection());
        EXPECT_EQ(selectionOf(*window), c.marked);
        // A red outline, selected, with "Close" under its right end, 45 x 20 on the screen.
        const overlay::Item* marked = s.overlay().item(s.selectionLayer(), s.selectionSequence());
        ASSERT_TRUE(marked);
        EXPECT_EQ(marked->type, overlay::Tool::Rectangle);
        EXPECT_EQ(marked->penColor, QColor(255, 0, 0));
        EXPECT_TRUE(marked->selected);
        EXPECT_EQ(s.overlay().itemText(s.selectionLayer(), s.buttonSequence()), "Close");
        const QRect button = window->ImgX1->toView(buttonOf(*window));
        EXPECT_NEAR(button.width(), 45, 2);
        EXPECT_NEAR(button.height(), 20, 2);
        // QRect's right() and bottom() lie one pixel inside, hence the offsets: the button's top
        // right sits one pixel below the rectangle's bottom right, both sharing one right edge.
        EXPECT_EQ(button.topRight() + QPoint(1, 0), window->ImgX1->toView(c.marked).bottomRight() + QPoint(1, 1));
        // No second rectangle: the next drag points at items instead.
        EXPECT_EQ(s.overlay().tool(), overlay::Tool::Pointer);
        // With the Pointer tool, a drag in empty space adds nothing: the layer keeps just the
        // outline and its button.
        drag(viewport(*window), {300, 300}, {400, 400});
        EXPECT_EQ(s.overlay().itemCount(s.selectionLayer()), 2);
    }
}

TEST_F(ScanWindowTest, AMovedSelectionStaysOnThePictureWithItsButtonUnderIt) {
    // At zoom 1 the 400 x 300 picture lies at the view's top left.
    const Bounds drawn{100, 100, 200, 160};
    struct Case {
        const char* what;
        QPoint by;
        Bounds moved;
    };
    // Moves are clamped to the 400 x 300 picture while keeping the 100 x 60 size. Moving right by
    // 250 would put the right edge at 450, so the rectangle stops at {300, 100, 400, 160}.
    const std::vector<Case> cases = {
        {"inside", {20, -30}, {120, 70, 220, 130}},
        {"past the left edge", {-150, 0}, {0, 100, 100, 160}},
        {"past the top edge", {0, -150}, {100, 0, 200, 60}},
        {"past the right edge", {250, 0}, {300, 100, 400, 160}},
        {"past the bottom edge", {0, 200}, {100, 240, 200, 300}},
        {"past the lower right corner", {400, 400}, {300, 240, 400, 300}},
        {"past the upper left corner", {-300, -300}, {0, 0, 100, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto window = open(ScanMode::Edit);
        click(window->Command9);
        drag(viewport(*window), {drawn.left, drawn.top}, {drawn.right, drawn.bottom});
        ASSERT_EQ(selectionOf(*window), drawn);
        // A point inside the drawn rectangle, so the drag moves it rather than drawing a new one.
        const QPoint grip(150, 130);
        drag(viewport(*window), grip, grip + c.by);
        EXPECT_EQ(selectionOf(*window), c.moved);
        // At zoom 1 the button is 45 x 20 picture pixels, right-aligned under the moved rectangle.
        EXPECT_EQ(buttonOf(*window), (Bounds{c.moved.right - 45, c.moved.bottom, c.moved.right, c.moved.bottom + 20}));
    }
}

TEST_F(ScanWindowTest, ClickingCloseUnderTheSelectionRemovesIt) {
    auto window = open(ScanMode::Edit);
    click(window->Command9);
    drag(viewport(*window), {100, 100}, {200, 160});
    overlay::ScanSelection& s = window->selection();
    ASSERT_TRUE(s.hasSelection());
    // A click on the rectangle only selects it.
    QTest::mouseClick(viewport(*window), Qt::LeftButton, {}, {150, 130});
    ASSERT_TRUE(s.hasSelection());
    QTest::mouseClick(viewport(*window), Qt::LeftButton, {}, window->ImgX1->toView(buttonOf(*window)).center());
    EXPECT_FALSE(s.hasSelection());
    // Back to the state of a fresh load: only the hidden button remains, and drawing is ready
    // again with a cross cursor.
    EXPECT_EQ(s.overlay().itemCount(s.selectionLayer()), 1);
    EXPECT_TRUE(buttonOf(*window).isEmpty());
    EXPECT_EQ(s.overlay().tool(), overlay::Tool::Rectangle);
    EXPECT_EQ(viewport(*window)->cursor().shape(), Qt::CrossCursor);
    // A new rectangle can be drawn.
    drag(viewport(*window), {10, 10}, {50, 40});
    EXPECT_EQ(selectionOf(*window), (Bounds{10, 10, 50, 40}));
}

TEST_F(ScanWindowTest, TheZoomButtonsSizeTheViewAndItsScrollBarsWithinTheirLimits) {
    struct Step {
        QPushButton* Scan::*button;
        int clicks;
        double zoom;
        QSize view;
        ScrollBars bars;
    };
    // The 400 x 300 picture in a view of at most 681 x 449.
    const std::vector<Step> steps = {
        {&Scan::Command9, 1, 1.0, kLargestView, ScrollBars::Both},
        {&Scan::Command16, 1, 0.75, {300, 225}, ScrollBars::None},
        {&Scan::Command15, 2, 1.25, {500, 375}, ScrollBars::None},
        {&Scan::Command15, 1, 1.5, {600, 449}, ScrollBars::Vertical},
        {&Scan::Command15, 1, 1.75, {681, 449}, ScrollBars::Both},
        {&Scan::Command15, 9, 4.0, {681, 449}, ScrollBars::Both},
        {&Scan::Command15, 1, 4.0, {681, 449}, ScrollBars::Both},  // at the limit
        {&Scan::Command16, 15, 0.25, {100, 75}, ScrollBars::None},
        {&Scan::Command16, 5, 0.0625, {25, 19}, ScrollBars::None},  // halves near zero, then stops
        {&Scan::Command9, 1, 1.0, kLargestView, ScrollBars::Both},
    };
    auto window = open(ScanMode::Edit);
    // A selection is drawn first so each step can also check that its button follows the zoom.
    drag(viewport(*window), {10, 10}, {110, 60});
    for (const Step& step : steps) {
        // Clicks through a pointer to member, so one table drives all three zoom buttons.
        for (int i = 0; i < step.clicks; ++i) click((*window).*step.button);
        SCOPED_TRACE(testing::Message() << (*window.*step.button)->text().toStdString() << " to " << step.zoom);
        EXPECT_DOUBLE_EQ(window->ImgX1->zoom(), step.zoom);
        EXPECT_EQ(window->ImgX1->size(), step.view);
        EXPECT_EQ(window->ImgX1->scrollBars(), step.bars);
        // Bit 1 of ScrollBars stands for the horizontal bar and bit 2 for the vertical one. Both
        // flags are compared with the bars actually shown.
        EXPECT_EQ(window->ImgX1->horizontalScrollBar()->isVisible(), (static_cast<int>(step.bars) & 1) != 0);
        EXPECT_EQ(window->ImgX1->verticalScrollBar()->isVisible(), (static_cast<int>(step.bars) & 2) != 0);
        // The button keeps hanging under the selection at 45 x 20 on the screen.
        const Bounds button = buttonOf(*window);
        EXPECT_EQ(button.right, selectionOf(*window).right);
        EXPECT_EQ(button.top, selectionOf(*window).bottom);
        // The button's size is stored in picture pixels. The tolerance grows with the zoom because
        // one stored pixel of rounding spans `zoom` screen pixels.
        EXPECT_NEAR(button.width() * step.zoom, 45, step.zoom);
        EXPECT_NEAR(button.height() * step.zoom, 20, step.zoom);
    }
    const overlay::Item* button =
        window->NotX1->item(window->selection().selectionLayer(), window->selection().buttonSequence());
    // Checked after the closing Original Size step, whose font size the button keeps.
    EXPECT_DOUBLE_EQ(button->fontPoints, 8.25);  // Original Size
}

TEST_F(ScanWindowTest, EditImageOpensThePhotosPictureAndClosingShowsTheEditorsRowAgain) {
    click(editor->Command8);  // HD00003
    ASSERT_TRUE(editor->Command14->isEnabled());
    QString shown;
    QSize size;
    QString saveCaption;
    bool scanAgain = false;
    bool cutVisible = false;
    // The scan window is modal, so this runs inside its modal loop, after Command14 is clicked and
    // before that click returns.
    whenUp<Scan>([&](Scan* window) {
        shown = tresko.context->state.gPicPath;
        size = window->ImgX1->picture().size();
        saveCaption = window->Command1->text();
        scanAgain = window->Command2->isEnabled();
        cutVisible = window->Command7->isVisible();
        // A row reached while the window is open (as a save leaves it) is what the editor shows after.
        tresko.context->data.rsPhotoAlbum.moveFirst();
        click(window->BtnClose);
    });
    click(editor->Command14);
    EXPECT_EQ(shown, photo(3));
    EXPECT_EQ(size, kPhoto);
    EXPECT_EQ(saveCaption, "Update Photo");
    EXPECT_TRUE(scanAgain);
    EXPECT_TRUE(cutVisible);
    EXPECT_EQ(editor->NumRec->text(), "1 of 4");
    // The editor's cursor must be back to the arrow once the window is gone.
    EXPECT_EQ(editor->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ScanWindowTest, EditImageRefusesAPhotoOnCd) {
    click(editor->Command6);  // CD00007
    ASSERT_EQ(tresko.context->data.rsPhotoAlbum.value("PictureID").toString(), "CD00007");
    test::MessageRecorder messages;
    click(editor->Command14);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Sorry, can't edit image from CD-ROM!");
    EXPECT_EQ(messages.messages[0].title, "Edit Image");
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Critical);
    // The refusal happens before any window is built, so no modal widget is left behind.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ScanWindowTest, AddFromScannerScansAndClosingShowsTheEditorsRowAgain) {
    test::SaneConfig sane(oneScanner());
    ASSERT_TRUE(editor->Command13->isEnabled());
    click(editor->Command6);
    bool scanned = false;
    bool cutVisible = true;
    whenUp<Scan>([&](Scan* window) {
        scanned = window->ImgX1->hasPicture();
        cutVisible = window->Command7->isVisible();
        // The last row, so the editor must read "4 of 4" after the close box shuts the window.
        tresko.context->data.rsPhotoAlbum.moveLast();
        // The close box rather than BtnClose: both routes must bring the editor's row back.
        window->close();  // the close box
    });
    click(editor->Command13);
    EXPECT_TRUE(scanned);
    EXPECT_FALSE(cutVisible);
    EXPECT_EQ(editor->NumRec->text(), "4 of 4");
}

// No scanner on the machine: the user is told so, and the window that stays up offers only
// what it can do.
TEST_F(ScanWindowTest, AddFromScannerWithoutAScannerSaysSoAndOffersOnlyScanAgainAndClose) {
    test::SaneConfig sane(oneScanner(), "");
    test::MessageRecorder messages;
    bool hadPicture = true;
    QStringList offered;
    whenUp<Scan>([&](Scan* window) {
        hadPicture = window->ImgX1->hasPicture();
        offered = usable(*window);
        click(window->BtnClose);
    });
    click(editor->Command13);
    ASSERT_EQ(messages.messages.size(), 1u);
    // The scanner's reason follows the general error after a blank line.
    EXPECT_EQ(messages.messages[0].text, "Scanner Error! Please make sure your scanner is working.\n\nNo scanner was found.");
    EXPECT_EQ(messages.messages[0].title, "Scan Photo");
    EXPECT_FALSE(hadPicture);
    EXPECT_EQ(offered, kUsableWithoutPicture);
    // After BtnClose nothing modal remains, so the editor is usable again.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A picture of noise in the middle of the range, so that every correction changes it.
QString writeNoisyPicture(const QString& path) {
    // Each channel c becomes 60 + c / 2: 0 gives 60 and 255 gives 187. Brightening and darkening
    // therefore both have room before reaching 0 or 255. Saving as PNG is lossless, so the loaded
    // pixels are exactly these.
    QImage picture = test::noisyImage(kPhoto.width(), kPhoto.height());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            picture.setPixel(x, y, qRgb(60 + qRed(p) / 2, 60 + qGreen(p) / 2, 60 + qBlue(p) / 2));
        }
    EXPECT_TRUE(picture.save(path, "PNG"));
    return path;
}

// Grabs what the viewport paints, overlay included, as RGB32, so pixels from two grabs compare as
// plain values.
QImage shown(Scan& window) { return window.ImgX1->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Whether two grabs of the view differ anywhere inside, and anywhere outside, a view rectangle.
struct Differences {
    bool inside = false;
    bool outside = false;
};
// Walks `before`'s size, so both grabs must be the same size. Unchanged pixels and those in
// `ignored` are skipped, and each remaining change sets the flag for its side of `inside`.
Differences differences(const QImage& before, const QImage& after, QRect inside, const QRegion& ignored) {
    Differences found;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y) || ignored.contains(QPoint(x, y))) continue;
            (inside.contains(x, y) ? found.inside : found.outside) = true;
        }
    return found;
}

TEST_F(ScanWindowTest, SavingWithNothingMarkedAsksForASelection) {
    test::SaneConfig sane(oneScanner());
    struct Case {
        const char* what;
        ScanMode mode;
        QPushButton* Scan::*button;
    };
    const std::vector<Case> cases = {
        {"Save Selected", ScanMode::Scan, &Scan::Command1},
        {"Cut And Save As New", ScanMode::Edit, &Scan::Command7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row count is read before the window opens, so any row added by the refused save
        // would show up in the comparison.
        const int rows = tresko.context->data.rsPhotoAlbum.recordCount();
        test::MessageRecorder messages;
        auto window = open(c.mode);
        click((*window).*c.button);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, "Please Make A Selection\r\nBy Draging Your Mouse On The Image.");
        EXPECT_EQ(messages.messages[0].title, "Save Selected Image");
        EXPECT_EQ(messages.messages[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(tresko.context->data.rsPhotoAlbum.recordCount(), rows);
        // No fourth photo file may appear, since nothing was saved.
        EXPECT_FALSE(QFileInfo::exists(photo(4)));
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(ScanWindowTest, SavingARegionTwiceAddsTwoPhotosNumberedFromTheWholeAlbum) {
    test::SaneConfig sane(oneScanner());
    db::Recordset& album = tresko.context->data.rsPhotoAlbum;
    // Adding HD00041 makes the next numbers follow the album's highest ID: 42 and 43 for the first
    // case. The second case then continues at 44 and 45, after the first case's rows.
    album.addNew();
    album.setValue("PictureID", "HD00041");
    album.update();
    struct Case {
        const char* what;
        ScanMode mode;
        QPushButton* Scan::*button;
        QStringList added;
    };
    const std::vector<Case> cases = {
        {"Save Selected", ScanMode::Scan, &Scan::Command1, {"HD00042", "HD00043"}},
        {"Cut And Save As New", ScanMode::Edit, &Scan::Command7, {"HD00044", "HD00045"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int rows = album.recordCount();
        auto window = open(c.mode);
        const QImage picture = window->ImgX1->picture();
        click(window->Command9);
        // 300 x 200 picture pixels at zoom 1.
        drag(viewport(*window), {10, 20}, {310, 220});
        test::MessageRecorder messages;
        click((*window).*c.button);
        // The selection comes back a pixel wider on the left and top, two on the right and bottom.
        EXPECT_EQ(selectionOf(*window), (Bounds{9, 19, 312, 222}));
        EXPECT_EQ(window->NotX1->tool(), overlay::Tool::Pointer);
        click((*window).*c.button);
        EXPECT_TRUE(messages.messages.empty());
        EXPECT_EQ(album.recordCount(), rows + 2);
        // The editor's recordset ends on the last new photo, which the editor shows after.
        EXPECT_EQ(album.value("PictureID").toString(), c.added[1]);
        // Thumbnails are 73 wide. For 300 x 200 the height is 200 x 73 / 300, about 48.7, shown as
        // 49.
        const std::vector<std::pair<QSize, QSize>> sizes = {{{300, 200}, {73, 49}}, {{303, 203}, {73, 49}}};
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(QImage(tresko.context->paths.picture(c.added[i])).size(), sizes[i].first) << i;
            EXPECT_EQ(QImage(tresko.context->paths.thumbnailFile(c.added[i])).size(), sizes[i].second) << i;
        }
        // Both saved areas are tinted on the screen, not in the picture.
        ASSERT_EQ(window->selection().overlay().itemCount(window->selection().backupLayer()), 0);
        EXPECT_EQ(window->ImgX1->picture(), picture);
        const QImage view = shown(*window);
        // (100, 100) lies inside both saved areas and (350, 250) outside them. At zoom 1 view and
        // picture pixels coincide, so only the inside pixel may differ from the picture.
        EXPECT_NE(view.pixelColor(100, 100), QColor(picture.pixel(100, 100)));
        EXPECT_EQ(view.pixelColor(350, 250), QColor(picture.pixel(350, 250)));
    }
}

TEST_F(ScanWindowTest, ASaveThatCannotWriteItsFilesAddsNothingAndSaysWhy) {
    auto window = open(ScanMode::Edit);
    click(window->Command9);
    drag(viewport(*window), {10, 20}, {110, 80});
    const int rows = tresko.context->data.rsPhotoAlbum.recordCount();
    const QString photos = tresko.folder.path("Photos");
    // The Photos folder is moved away and a plain file takes its name, so writing any file under
    // Photos fails.
    ASSERT_TRUE(QDir().rename(photos, photos + ".moved"));
    {
        QFile blocker(photos);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    test::MessageRecorder messages;
    click(window->Command7);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].text.startsWith("File Could Not Be Saved, Please Scan Photo Again\n\n"))
        << messages.messages[0].text.toStdString();
    EXPECT_EQ(messages.messages[0].title, "Save Selected");
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(tresko.context->data.rsPhotoAlbum.recordCount(), rows);
    // The failed save must not leave a thumbnail for a fourth photo.
    EXPECT_FALSE(QFileInfo::exists(tresko.folder.path("Thumbnails/00004.jpg")));
    // The rectangle converted for the save comes back as a save leaves it, ready to try again.
    EXPECT_EQ(selectionOf(*window), (Bounds{9, 19, 112, 82}));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ScanWindowTest, ASaveTheAlbumRefusesSaysWhyInTheUsersWordsAndKeepsTheMarkedPartToSaveAgain) {
    auto window = open(ScanMode::Edit);
    click(window->Command9);
    drag(viewport(*window), {10, 20}, {110, 80});
    const int rows = tresko.context->data.rsPhotoAlbum.recordCount();
    const auto files = [this] {
        QStringList all;
        // Lists file names in both folders, hidden ones too, so a leftover temporary file would
        // show as a difference.
        for (const char* folder : {"Photos", "Thumbnails"}) all << QDir(tresko.folder.path(folder)).entryList(QDir::Files | QDir::Hidden);
        return all;
    };
    const QStringList before = files();
    // The skip comes after the window and selection are set up, so a skipped run has still
    // exercised them.
    if (!test::OtherProgram::installed()) GTEST_SKIP() << "the sqlite3 tool is not installed";
    test::OtherProgram lock;
    // Another process holds the album database open and locked. What it printed is shown if
    // starting or holding fails.
    ASSERT_TRUE(lock.start(tresko.folder.path("Data/Photo_Album.db")) && lock.hold()) << lock.heard().toStdString();
    test::MessageRecorder messages;
    click(window->Command7);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].text.startsWith(
        "The marked part was not added: the album refused it: Another program is using the photo album and keeps it "
        "locked.\nClose that program (an SQLite browser or a backup program, say) and save again.\n\nTechnical reason: "))
        << messages.messages[0].text.toStdString();
    EXPECT_TRUE(messages.messages[0].text.endsWith("\n\nNo photo was added, and nothing else is lost."))
        << messages.messages[0].text.toStdString();
    EXPECT_EQ(messages.messages[0].title, "Save Selected");
    // The lock is released before the remaining checks, so the retry below can write.
    ASSERT_TRUE(lock.quit());
    EXPECT_EQ(tresko.context->data.rsPhotoAlbum.recordCount(), rows);
    // No pending-file entries may remain after the refused save.
    EXPECT_EQ(tresko.context->data.AlbumDB.scalar("SELECT count(*) FROM PendingFiles").toInt(), 0);
    EXPECT_EQ(files(), before);
    // Once the other program lets go, the same marked part is saved.
    EXPECT_EQ(selectionOf(*window), (Bounds{9, 19, 112, 82}));
    click(window->Command7);
    // Still one message: the retry succeeds silently.
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(tresko.context->data.rsPhotoAlbum.recordCount(), rows + 1);
}

TEST_F(ScanWindowTest, ACorrectionOfARegionChangesOnlyItsPixelsUntilRevert) {
    const QString noisy = writeNoisyPicture(tresko.folder.path("Photos/noisy.png"));
    // The same check runs for each of the five correction buttons, each in a freshly opened
    // window.
    for (QPushButton* Scan::*button : {&Scan::Command10, &Scan::Command11, &Scan::Command12, &Scan::Command13,
                                       &Scan::Command14}) {
        auto window = open(ScanMode::Edit, noisy);
        SCOPED_TRACE(((*window).*button)->text().toStdString());
        const QImage picture = window->ImgX1->picture();
        click(window->Command9);
        drag(viewport(*window), {100, 100}, {200, 160});
        const QImage before = shown(*window);
        const QRect region = window->ImgX1->toView(Bounds{100, 100, 200, 160});
        // The frame, its handles and the button's caption change on the screen too.
        const QRect frame = region.adjusted(-5, -5, 5, 5);
        const QRect inner = region.adjusted(5, 5, -5, -5);
        click((*window).*button);
        // The frame region extended 25 pixels down to cover the 20-pixel button, minus the inner
        // part. Changes there are ignored, and everything else must stay unchanged.
        const QRegion frameAndButton = QRegion(frame.adjusted(0, 0, 0, 25)) - QRegion(inner);
        const Differences corrected = differences(before, shown(*window), inner, frameAndButton);
        EXPECT_TRUE(corrected.inside);
        EXPECT_FALSE(corrected.outside);
        // The correction shows only on the screen. The picture object keeps its original pixels.
        EXPECT_EQ(window->ImgX1->picture(), picture);
        overlay::ScanSelection& s = window->selection();
        EXPECT_EQ(s.overlay().itemText(s.selectionLayer(), s.buttonSequence()), "Revert");
        // Revert brings back the rectangle (as its copy: a pixel wider on the left and top, two
        // on the right and bottom) over the untouched picture.
        QTest::mouseClick(viewport(*window), Qt::LeftButton, {}, window->ImgX1->toView(buttonOf(*window)).center());
        EXPECT_EQ(selectionOf(*window), (Bounds{99, 99, 202, 162}));
        // Empty ignore region: after Revert every inner pixel must match the grab from before the
        // correction.
        EXPECT_FALSE(differences(before, shown(*window), inner, QRegion()).inside);
    }
}

TEST_F(ScanWindowTest, TheTurnsTurnARegionOrTheWholePicture) {
    struct Case {
        QPushButton* Scan::*button;
        bool marked;
        Bounds region;  // after the turn, when marked
        Bounds selectionButton;
        QSize picture;  // after the turn, when nothing is marked
        QSize view;
    };
    // At zoom 1 the 400 x 300 picture and a region of 100 x 40 at (10, 20).
    const std::vector<Case> cases = {
        {&Scan::Command4, true, {10, 20, 50, 120}, {5, 120, 50, 140}, kPhoto, kLargestView},
        {&Scan::Command5, true, {10, 20, 50, 120}, {5, 120, 50, 140}, kPhoto, kLargestView},
        {&Scan::Command3, true, {10, 20, 110, 60}, {65, 60, 110, 80}, kPhoto, kLargestView},
        {&Scan::Command4, false, {}, {}, {300, 400}, {300, 400}},
        {&Scan::Command5, false, {}, {}, {300, 400}, {300, 400}},
        {&Scan::Command3, false, {}, {}, kPhoto, kLargestView},
    };
    for (const Case& c : cases) {
        auto window = open(ScanMode::Edit);
        SCOPED_TRACE(testing::Message() << ((*window).*c.button)->text().toStdString() << (c.marked ? " a region" : ""));
        click(window->Command9);
        if (c.marked) drag(viewport(*window), {10, 20}, {110, 60});
        click((*window).*c.button);
        overlay::ScanSelection& s = window->selection();
        EXPECT_EQ(window->ImgX1->picture().size(), c.picture);
        EXPECT_EQ(window->ImgX1->size(), c.view);
        if (!c.marked) {
            EXPECT_FALSE(s.hasSelection());
            EXPECT_EQ(s.overlay().tool(), overlay::Tool::Rectangle);
            continue;
        }
        EXPECT_EQ(selectionOf(*window), c.region);
        EXPECT_EQ(buttonOf(*window), c.selectionButton);
        EXPECT_EQ(s.overlay().itemText(s.selectionLayer(), s.buttonSequence()), "Revert");
        // Revert: the rectangle comes back unturned, as its copy was made before the turn.
        QTest::mouseClick(viewport(*window), Qt::LeftButton, {}, window->ImgX1->toView(buttonOf(*window)).center());
        // The copy grows like a saved rectangle: {10, 20, 110, 60} comes back as {9, 19, 112, 62}.
        EXPECT_EQ(selectionOf(*window), (Bounds{9, 19, 112, 62}));
    }
}

TEST_F(ScanWindowTest, CropToSelectionCutsThePictureShown) {
    const QString noisy = writeNoisyPicture(tresko.folder.path("Photos/noisy.png"));
    struct Case {
        const char* what;
        QPoint from;
        QPoint to;
        QPushButton* Scan::*correction;  // or none
        QSize cropped;
    };
    // A rectangle past the picture is clipped to it: 350 to 500 becomes 350 to 400, and 250 to 400
    // becomes 250 to 300, giving 50 x 50.
    const std::vector<Case> cases = {
        {"a rectangle", {10, 20}, {110, 80}, nullptr, {100, 60}},
        {"a rectangle reaching past the picture", {350, 250}, {500, 400}, nullptr, {50, 50}},
        {"a corrected region", {10, 20}, {110, 80}, &Scan::Command11, {100, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto window = open(ScanMode::Edit, noisy);
        const QImage picture = window->ImgX1->picture();
        click(window->Command9);
        drag(viewport(*window), c.from, c.to);
        if (c.correction) click((*window).*c.correction);
        click(window->Command6);
        const QImage cropped = window->ImgX1->picture();
        ASSERT_EQ(cropped.size(), c.cropped);
        const QRgb first = picture.pixel(c.from);
        // The crop's first pixel matches the original only when nothing was corrected, so a crop
        // after a correction keeps the corrected pixels.
        EXPECT_EQ(cropped.pixel(0, 0) == first, c.correction == nullptr);
        EXPECT_FALSE(window->selection().hasSelection());
        EXPECT_EQ(window->NotX1->tool(), overlay::Tool::Rectangle);
        EXPECT_EQ(viewport(*window)->cursor().shape(), Qt::CrossCursor);
    }
}

TEST_F(ScanWindowTest, UpdatePhotoRewritesTheEditedPhotoAndCloses) {
    click(editor->Command8);  // HD00003
    const QImage old(photo(3));
    bool stillOpen = true;
    whenUp<Scan>([&](Scan* window) {
        // A region saved as a new photo first moves the editor's cursor; the edited photo stays the one updated.
        click(window->Command9);
        drag(viewport(*window), {1, 1}, {101, 101});
        click(window->Command7);
        click(window->Command11);
        click(window->Command1);
        stillOpen = window->isVisible();
        // Rejected only when still open, so the test cannot wait forever on a window that stayed
        // up.
        if (stillOpen) window->reject();
    });
    click(editor->Command14);
    EXPECT_FALSE(stillOpen);
    const QImage updated(photo(3));
    ASSERT_EQ(updated.size(), kPhoto);
    // (50, 50) lies in the corrected region and must be lighter. (300, 200) lies outside it and
    // may move only within JPEG re-encoding noise.
    EXPECT_GT(QColor(updated.pixel(50, 50)).lightness(), QColor(old.pixel(50, 50)).lightness());
    EXPECT_NEAR(QColor(updated.pixel(300, 200)).lightness(), QColor(old.pixel(300, 200)).lightness(), 3);
    // The thumbnail of 400 x 300 is 73 wide and 300 x 73 / 400, about 54.75, shown as 55 high.
    EXPECT_EQ(QImage(tresko.context->paths.thumbnailFile("HD00003")).size(), QSize(73, 55));
    EXPECT_EQ(QImage(photo(4)).size(), QSize(100, 100));
}

TEST_F(ScanWindowTest, AnUpdateThatCannotWriteKeepsTheWindowAndTheOldFiles) {
    click(editor->Command8);  // HD00003
    const QString photos = tresko.folder.path("Photos");
    QByteArray oldBytes;
    {
        QFile file(photo(3));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        oldBytes = file.readAll();
    }
    std::vector<Message> shown;
    bool stillOpen = false;
    whenUp<Scan>([&](Scan* window) {
        // The folder is blocked only once the window is up, so the photo loads and only the
        // update's write fails.
        ASSERT_TRUE(QDir().rename(photos, photos + ".moved"));
        {
            QFile blocker(photos);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        test::MessageRecorder messages;
        click(window->Command11);
        click(window->Command1);
        // Copied before the recorder goes out of scope with this lambda.
        shown = messages.messages;
        stillOpen = window->isVisible();
        // The failed update leaves the window open, so it is shut here to let Command14's click
        // return.
        window->reject();
    });
    click(editor->Command14);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith("The photo could not be updated.\n\nReason: ")) << shown[0].text.toStdString();
    EXPECT_EQ(shown[0].title, "Scan Photos");
    QFile file(photos + ".moved/00003.jpg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The untouched file in the moved folder must still hold exactly its old bytes.
    EXPECT_EQ(file.readAll(), oldBytes);
}

}  // namespace
