/*
 * Checks that no caption is cut in any window or dialog of the program, at a screen scale of 1 and
 * at the full HD scale. neededWidth measures a caption with the control's font plus what the style
 * adds around it for push buttons, check boxes, radio buttons and group boxes. clippedCaptions
 * walks a window's visible children and reports each label, button or group box whose text needs
 * more room than it has, and each captioned button that sticks out of its parent. The fixture
 * builds an album, and each test opens the windows one by one through check, checkModal or
 * checkShown, gathering offenders to report at the end.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTimer>

#include "browsing/zoom_openers.h"
#include "browsing/viewer_openers.h"
#include "browsing/search_openers.h"
#include "browsing/search_window.h"
#include "browsing/sub_album_editor.h"
#include "browsing/viewer_window.h"
#include "browsing/zoom_window.h"
#include "editing/add_from_file.h"
#include "editing/batch_editor.h"
#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "editing/people_editor.h"
#include "editing/year_wizard.h"
#include "media/scan_window.h"
#include "output/print_dialog.h"
#include "output/export_dialog.h"
#include "media/add_audio.h"
#include <QTabBar>
#include "platform/transport_bar.h"
#include "platform/bound/bound_combo.h"
#include "platform/bound/bound_text.h"
#include "platform/bound/data_list.h"
#include "shell/about_box.h"
#include "shell/start_page.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/pictures.h"
#include "support/screen_scale.h"

using namespace tresko;

namespace {

// The room a caption needs in its control, in pixels, with the control's own font and style.
int neededWidth(const QWidget* control, const QString& text) {
    // TextShowMnemonic measures an "&" marker as the underline it becomes, not as a character.
    const int textWidth = control->fontMetrics().size(Qt::TextShowMnemonic, text).width();
    QStyle* style = control->style();
    if (auto* button = qobject_cast<const QPushButton*>(control)) {
        // The margins only: a captioned button's size hint has a minimum width of its own.
        QStyleOptionButton option;
        option.initFrom(button);
        // A zero content size yields just the style's frame and padding, to which the text's width
        // is added.
        return textWidth + style->sizeFromContents(QStyle::CT_PushButton, &option, QSize(0, 0), button).width();
    }
    if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(control);
        option.text = text;
        const auto type = qobject_cast<const QCheckBox*>(control) ? QStyle::CT_CheckBox : QStyle::CT_RadioButton;
        // The content is the text at one line's height, and the style adds the indicator and its
        // spacing.
        return style->sizeFromContents(type, &option, QSize(textWidth, control->fontMetrics().height()), control).width();
    }
    if (auto* box = qobject_cast<const QGroupBox*>(control)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = text;
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.textAlignment = box->alignment();
        // The label's rectangle is laid out by the style inside the box's frame and alignment.
        const QRect label = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        // The right edge plus one is the room up to the label's end, and a positive left offset is
        // counted again for the same margin on the other side. A label from 8 to 87 needs 88 + 8 =
        // 96 pixels.
        return label.right() + 1 + (label.left() > 0 ? label.left() : 0);
    }
    // Labels and anything else get the bare text width; the caller takes a label's margin and
    // indent off its room.
    return textWidth;
}

// "Window/Control 'caption': needs n pixels, has m" for every caption of the window that is cut.
QStringList clippedCaptions(const QWidget* window) {
    QStringList offenders;
    const auto report = [&](const QWidget* control, const QString& text, int needed, int has) {
        offenders << QStringLiteral("%1/%2 '%3': needs %4 pixels, has %5")
                         .arg(window->objectName(), control->objectName(), text)
                         .arg(needed)
                         .arg(has);
    };
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        // Controls hidden inside the window show no caption, so they are not measured.
        if (!control->isVisibleTo(window)) continue;
        if (auto* label = qobject_cast<const QLabel*>(control)) {
            const QString text = label->text();
            // Rich text lays out as HTML, which plain font metrics do not measure, so it is
            // skipped, and so is an empty label.
            if (text.isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text)) continue;
            // A margin is lost on both sides. A negative indent adds nothing here, and a positive
            // one is counted once.
            const int room = 2 * label->margin() + (label->indent() > 0 ? label->indent() : 0);
            const QRect inside = label->contentsRect().adjusted(0, 0, -room, -room);
            if (label->wordWrap()) {
                // A word-wrapped label is checked by height: its text is laid out at the available
                // width in a rectangle tall enough never to cut it, and that height is compared
                // with the room.
                const int height =
                    label->fontMetrics().boundingRect(QRect(0, 0, inside.width(), 100000), Qt::TextWordWrap, text).height();
                if (height > inside.height()) report(label, text, height, inside.height());
                continue;
            }
            // Each line of a multi-line label must fit the width by itself.
            for (const QString& line : text.split(u'\n')) {
                const int needed = neededWidth(label, line);
                if (needed > inside.width()) report(label, line, needed, inside.width());
            }
            continue;
        }
        QString text;
        if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
            // A button cut off by the edge of what holds it cannot show its caption either (a
            // pixel lost to rounding twips hides nothing).
            const QWidget* holder = button->parentWidget();
            // The parent's rectangle grows by one pixel on every side before the test, so only a
            // button that crosses the edge by more than that is reported.
            if (holder && !holder->rect().adjusted(-1, -1, 1, 1).contains(button->geometry()) && !button->text().isEmpty())
                offenders << QStringLiteral("%1/%2 '%3': runs off %4 (%5 of %6 pixels high)")
                                 .arg(window->objectName(), control->objectName(), button->text(), holder->objectName())
                                 .arg(button->geometry().bottom() + 1)
                                 .arg(holder->height());
            // A button is also checked for its caption's width, like a group box's title, below.
            text = button->text();
        }
        else if (auto* box = qobject_cast<const QGroupBox*>(control)) text = box->title();
        else continue;
        if (text.isEmpty()) continue;
        const int needed = neededWidth(control, text);
        if (needed > control->width()) report(control, text, needed, control->width());
    }
    return offenders;
}

// Every window of the program, shown on a screen of the scale the test is given: three photos,
// one sub-album, a person, a place and an event.
class CaptionsFitTest : public ::testing::TestWithParam<double> {
protected:
    // The album holds one sub-album, "Family", and thirty photos.
    CaptionsFitTest() : scale(GetParam()), tresko({{"Family", QVariant()}}, test::photoIds(30)) {
        db::Connection& album = tresko.context->data.AlbumDB;
        // Each photo's year is 1900 plus the PictureID from its third character on, cast to a
        // number; an id such as HD00001 would get 1901.
        album.execute("UPDATE PhotoAlbum SET Year = 1900 + CAST(substr(PictureID, 3) AS INTEGER)");
        album.execute("INSERT INTO Places (PlaceName) VALUES ('Home')");
        album.execute("INSERT INTO Events (EventName) VALUES ('Wedding')");
        album.execute("INSERT INTO Appearances (AppearancesNames, BirthYear, relationID) VALUES ('Anna', 1950, 0)");
        album.execute("UPDATE PhotoAlbum SET NamesInPhoto = '001,'");
        for (int n = 1; n <= 3; ++n)
            test::writeJpeg(tresko.folder.path(QStringLiteral("Photos/%1.jpg").arg(n, 5, 10, QLatin1Char('0'))), 800, 600);
        // Requeried after the direct SQL writes, so the shared recordsets hold these rows before
        // any window opens.
        tresko.requeryShared();
    }

    void check(QWidget* window, const char* name) {
        ASSERT_TRUE(window) << name;
        // A window with no object name takes the one given, so its offenders say which window they
        // come from.
        if (window->objectName().isEmpty()) window->setObjectName(QString::fromLatin1(name));
        window->grab();  // painted, as the screen shows it
        // Offenders from every window pile up and are reported once at the end of the test.
        offenders << clippedCaptions(window);
    }

    // Opens a modal dialog with the opener and checks it once it is up.
    void checkModal(QAbstractButton* opener, const char* name) {
        // A zero-delay timer fires at the next turn of an event loop, so it finds the dialog the
        // click opens as the active modal widget. Rejecting it ends that dialog's loop and lets
        // the click return.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            check(dialog, name);
            if (auto* modal = qobject_cast<QDialog*>(dialog)) modal->reject();
        });
        QTest::mouseClick(opener, Qt::LeftButton);
    }

    template <typename Dialog>
    void checkShown(std::unique_ptr<Dialog> dialog, const char* name) {
        dialog->show();
        // Checked only once the window is on screen, so its layout has been done at the scale in
        // force.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        check(dialog.get(), name);
        // Hidden before the unique pointer deletes the dialog on return.
        dialog->hide();
    }

    // Declared first, so the scale is in force before the fixture builds any window and lasts
    // until after they are gone.
    test::ScopedScreenScale scale;
    test::MainWindowFixture tresko;
    test::MessageRecorder messages;
    QStringList offenders;
};

TEST_P(CaptionsFitTest, EveryCaptionFitsItsControl) {
    // The start page as it stands when the main window opens.
    check(tresko.window->findChild<Startup*>(), "Startup");

    // Build Album opens the data editor, which the helper then finds among the loaded windows.
    tresko.window->mnuBuildAlbum->trigger();
    DBeditor* editor = loadedDataEditor(tresko.context->windows);
    check(editor, "DBeditor");
    // A name is selected in the list before its button opens the names dialog.
    ASSERT_TRUE(editor->DataList1->selectBoundValue(1));
    checkModal(editor->Command11, "NamesManager");
    // The year wizard is given the editor's own controls, the year 2000 and the editor as parent.
    checkShown(std::make_unique<YearWizard>(
                   *tresko.context, YearWizardCaller{editor->List2, editor->PlacesDrp, editor->EventsDrp, editor->Year, editor, {}},
                   2000, editor),
               "YearWizard");
    checkShown(std::make_unique<PickaPic>(*tresko.context, tresko.window.get()), "PickaPic");
    // BatchEdit is built after the search recordset holds every photo, ordered by id.
    tresko.context->state.rsSearch.open("SELECT * FROM PhotoAlbum ORDER BY PictureID");
    checkShown(std::make_unique<BatchEdit>(*tresko.context, "Wedding, "), "BatchEdit");
    checkShown(std::make_unique<AddSubAlbum>(*tresko.context, tresko.window->mnuEdit, tresko.window->mnuRemove), "AddSubAlbum");
    checkShown(std::make_unique<frmAbout>(tresko.window.get()), "frmAbout");
    // Without a printer, so that the dialog's words for that are checked too, and with the
    // frame it shows while it prints.
    auto print = std::make_unique<frmPrint>(QStringLiteral("Editor"), QStringList(), *editor, tresko.window.get());
    // Frame7 is shown by hand, so its captions are measured as well.
    print->Frame7->show();
    checkShown(std::move(print), "frmPrint");
    {
        // With the status line of a long export in it.
        auto exportDialog = std::make_unique<Export>(*tresko.context, tresko.window.get());
        // Five-digit counts and a long file name make the longest status line the dialog is
        // expected to show.
        exportDialog->Label1->setText(QStringLiteral("99999 of 99999 (now saving file:99999.jpg)"));
        checkShown(std::move(exportDialog), "Export");
    }
    {
        // On its CD tab, where the longest reason there is no disc takes the player's place.
        tresko.context->audioCdDrive = tresko.folder.path(QStringLiteral("no-such-drive"));
        auto audio = std::make_unique<AddAudio>(*tresko.context, QStringLiteral("picture"), nullptr, tresko.window.get());
        audio->show();
        // The CD tab is found by its caption and clicked at the centre of its rectangle, as a user
        // would.
        for (int i = 0; i < audio->TabStrip1->count(); ++i)
            if (audio->TabStrip1->tabText(i) == QLatin1String("Add From CD Player"))
                QTest::mouseClick(audio->TabStrip1, Qt::LeftButton, {}, audio->TabStrip1->tabRect(i).center());
        // There must be some text for the check to measure.
        EXPECT_FALSE(audio->MMControl2->shownText().isEmpty());
        checkShown(std::move(audio), "AddAudio");
    }
    // Edit mode shows every button of the scan window.
    tresko.context->state.gPicPath = tresko.folder.path(QStringLiteral("Photos/00001.jpg"));
    // The scan window is opened on the first photo's file, set as gPicPath just above.
    checkShown(std::make_unique<Scan>(*tresko.context, ScanMode::Edit, tresko.window.get()), "Scan");

    tresko.window->mnuSearch->trigger();
    Search* search = loadedSearch(tresko.context->windows);
    ASSERT_TRUE(search);
    // Command1 changes Command10's caption, which is checked both as text and for fit.
    QTest::mouseClick(search->Command1, Qt::LeftButton);
    EXPECT_EQ(search->Command10->text(), "Add All To Sub-Album");
    check(search, "Search");
    // A click on the first picture and a shift-click on the 24th select 24 pictures, which puts
    // the count into Command14's caption. The window is checked again with these longer captions.
    QTest::mouseClick(search->Image1[0], Qt::LeftButton);
    QTest::mouseClick(search->Image1[23], Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(search->Command14->text(), "Clear Selection (24)");
    check(search, "Search");

    // The Master Album item opens the viewer.
    tresko.window->findChild<QAction*>("mnuSubAlbums(0)")->trigger();
    Viewer* viewer = loadedViewer(tresko.context->windows);
    check(viewer, "Viewer");
    checkModal(viewer->Command9, "frmSendMail");
    // A picture is selected before Command6 opens the zoom window.
    QTest::mouseClick(viewer->Image1[0], Qt::LeftButton);
    QTest::mouseClick(viewer->Command6, Qt::LeftButton);
    check(loadedZoom(tresko.context->windows), "Zoom");

    // Every offender on a line of its own, with the window, the control, the caption and the two
    // widths.
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u'\n').toStdString();
}

// A message box is at least as wide as its title in the title bar's bold face, with the
// window manager's icon and buttons beside it.
TEST_P(CaptionsFitTest, AMessageBoxIsWideEnoughForItsTitle) {
    setMessageAnswerer({});  // the real box, as the user sees it
    const QString title = QStringLiteral("Updating Search Results, Please Wait");
    int width = 0;
    int needed = 0;
    // The box's width is read once it is up, then it is accepted so that showMessage returns.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        QFont bold = box->font();
        bold.setBold(true);
        // Four title-bar heights stand for the window manager's icon and buttons beside the title.
        needed = QFontMetrics(bold).horizontalAdvance(title) + 4 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        width = box->width();
        box->accept();
    });
    showMessage(tresko.window.get(), QStringLiteral("Done."), title);
    EXPECT_GE(width, needed);
}

// Each test of the suite runs once at each of the two scales.
INSTANTIATE_TEST_SUITE_P(Scales, CaptionsFitTest, ::testing::Values(1.0, test::kFullHdScale));

}  // namespace
