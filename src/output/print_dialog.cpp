/*
 * Builds a fixed-size modal print window from controls placed in twips, fills its printer list and
 * prints the page it is handed. The constructor calls buildControls before loadPrinters, which
 * needs Combo1, lblNoPrinter, Command4 and Combo2 to exist already. The Print button runs print,
 * which shows the progress frame and calls printOnce. printOnce turns the controls into QPrinter
 * settings and PageChoices and hands page_'s content to printPage. It returns the words of the
 * first failure, which print logs before closing the window.
 */
#include "output/print_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

#include "output/printing/copies_text.h"
#include "output/printing/page_printing.h"
#include "output/printing/printable_page.h"
#include "platform/logging.h"
#include "platform/message_box.h"
#include "platform/twips.h"

namespace tresko {

namespace {

// 120 of margin, plus Frame1's 4815 of width, ends at 4935, and 120 more gives 5055.
constexpr double kWidth = 5055;
// The inside of the window: its buttons end at 4935 twips, and the frames keep 120 below them.
constexpr double kHeight = 5055;
// This caps only the scroll bar; a number typed into Text1 goes to copiesFromText without being
// checked against it.
constexpr int kMostCopies = 100;

const QString kTitle = QStringLiteral("Print");
const QString kLetter = QStringLiteral("Letter (8.5 x 11 in.)");
const QString kPhotoPaper = QStringLiteral("Photo Paper (4 x 6 in.)");
const QString kLoadFailure = QStringLiteral(
    "Can not print page. Please make sure your printer is connected and configured, and that you selected a valid "
    "device!");
const QString kPrintFailure = QStringLiteral(
    "Can not print page, printer not responding or not compatible with this action.\r\nPlease make sure your printer "
    "is connected and configured, and that you selected a valid device!");

// Only Editor and Zoom print a single photo, so only these tags get the paper, image size and
// orientation choices.
bool printsOnePhoto(const QString& tag) {
    return tag == QLatin1String("Editor") || tag == QLatin1String("Zoom");
}

// For any other tag, printOnce sets up the printer and returns success without printing anything.
bool hasLayout(const QString& tag) {
    return printsOnePhoto(tag) || tag == QLatin1String("Search") || tag == QLatin1String("Viewer");
}

}  // namespace

frmPrint::frmPrint(const QString& tag, const QStringList& printers, PrintablePage& page, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      tag_(tag),
      page_(page) {
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(kTitle);
    setModal(true);
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight));
    buildControls();
    // When loading fails, the constructor stops after the warning, so the single-photo choices
    // keep their state and the window is not moved.
    loaded_ = loadPrinters(printers);
    if (!loaded_) {
        showMessage(parent, kLoadFailure, kTitle, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // Paper, image size and orientation are choices for a single photo only: a page of
    // thumbnails or of four photos prints landscape on Letter.
    for (QWidget* choice : std::initializer_list<QWidget*>{Option6, Option7, Option9, Option8, Combo2})
        choice->setEnabled(printsOnePhoto(tag_));

    // The window is centred on the parent's screen, or on its own when there is no parent; a null
    // screen leaves the position unchanged.
    if (const QScreen* screen = parent ? parent->screen() : this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmPrint::buildControls() {
    // Each QRectF is x, y, width and height in twips inside the parent widget, so Label1 sits 240
    // by 360 from Frame1's corner.
    Frame1 = makeCaptioned<QGroupBox>(this, "Frame1", QStringLiteral("Printer"), QRectF(120, 120, 4815, 855));
    Label1 = makeCaptioned<QLabel>(Frame1, "Label1", QStringLiteral("Device:"), QRectF(240, 360, 615, 255));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Combo1 = makeControl<QComboBox>(Frame1, "Combo1", QRectF(960, 360, 3615, 315));
    // lblNoPrinter shares Combo1's rectangle, and loadPrinters shows only one of the two.
    lblNoPrinter = makeCaptioned<QLabel>(Frame1, "lblNoPrinter", QStringLiteral("No printer is set up on this computer."),
                                         QRectF(960, 360, 3615, 315));
    lblNoPrinter->hide();

    Frame2 = makeCaptioned<QGroupBox>(this, "Frame2", QStringLiteral("Copies"), QRectF(120, 1080, 3135, 855));
    Label2 = makeCaptioned<QLabel>(Frame2, "Label2", QStringLiteral("Number of copies:"), QRectF(480, 360, 1335, 255));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text1 = makeControl<QLineEdit>(Frame2, "Text1", QRectF(1920, 360, 735, 285));
    Text1->setText(QStringLiteral("1"));
    VScroll2 = makeControl<QScrollBar>(Frame2, "VScroll2", QRectF(2640, 360, 255, 285));
    VScroll2->setOrientation(Qt::Vertical);
    // The bar holds the number of copies negated: 100 copies at its top end, 1 at its bottom,
    // so that its upper arrow counts up and its lower arrow down.
    VScroll2->setRange(-kMostCopies, -1);
    VScroll2->setValue(-1);
    // The bar only writes Text1. Pressing the upper arrow moves -1 to -2, and Text1 shows 2.
    // Typing into Text1 never moves the bar, and printOnce reads only the text.
    connect(VScroll2, &QScrollBar::valueChanged, this, [this](int value) { Text1->setText(QString::number(-value)); });

    Frame3 = makeCaptioned<QGroupBox>(this, "Frame3", QStringLiteral("Color Mode"), QRectF(120, 2040, 3135, 855));
    // Radio buttons are exclusive within their parent widget, so the buttons of each frame form
    // their own group.
    Option1 = makeCaptioned<QRadioButton>(Frame3, "Option1", QStringLiteral("Color"), QRectF(360, 360, 855, 255));
    Option2 = makeCaptioned<QRadioButton>(Frame3, "Option2", QStringLiteral("Monochrome"), QRectF(1440, 360, 1335, 255));
    Option1->setChecked(true);

    Frame4 = makeCaptioned<QGroupBox>(this, "Frame4", QStringLiteral("Quality"), QRectF(3360, 1080, 1575, 1815));
    Option3 = makeCaptioned<QRadioButton>(Frame4, "Option3", QStringLiteral("Best"), QRectF(360, 360, 855, 255));
    Option4 = makeCaptioned<QRadioButton>(Frame4, "Option4", QStringLiteral("Normal"), QRectF(360, 840, 855, 255));
    Option5 = makeCaptioned<QRadioButton>(Frame4, "Option5", QStringLiteral("Draft"), QRectF(360, 1320, 855, 255));
    // Normal stays checked unless the user picks another, which makes 300 dpi the fallback in
    // printOnce.
    Option4->setChecked(true);

    Frame5 = makeCaptioned<QGroupBox>(this, "Frame5", QStringLiteral("Print Size"), QRectF(120, 3000, 3135, 1335));
    Label3 = makeCaptioned<QLabel>(Frame5, "Label3", QStringLiteral("Paper Size:"), QRectF(120, 360, 855, 255));
    Combo2 = makeControl<QComboBox>(Frame5, "Combo2", QRectF(960, 360, 2055, 315));
    Label4 = makeCaptioned<QLabel>(Frame5, "Label4", QStringLiteral("Image Size:"), QRectF(120, 840, 855, 255));
    Option9 = makeCaptioned<QRadioButton>(Frame5, "Option9", QStringLiteral("Fit to page"), QRectF(960, 840, 1095, 255));
    Option8 = makeCaptioned<QRadioButton>(Frame5, "Option8", QStringLiteral("Original"), QRectF(2160, 840, 855, 255));
    // With Original checked, PageChoices gets false for fitting to the page.
    Option8->setChecked(true);

    Frame6 = makeCaptioned<QGroupBox>(this, "Frame6", QStringLiteral("Orientation"), QRectF(3360, 3000, 1575, 1335));
    Option6 = makeCaptioned<QRadioButton>(Frame6, "Option6", QStringLiteral("Landscape"), QRectF(240, 360, 1095, 255));
    Option7 = makeCaptioned<QRadioButton>(Frame6, "Option7", QStringLiteral("Portrait"), QRectF(240, 840, 855, 255));
    Option6->setChecked(true);

    Frame7 = makeCaptioned<QGroupBox>(this, "Frame7", QStringLiteral("Processing Page, Please Wait..."),
                                      QRectF(120, 4440, 2655, 495));
    // The bar spans Frame7's full width below its caption, 240 + 255 = 495 twips high.
    ProgressBar1 = makeControl<QProgressBar>(Frame7, "ProgressBar1", QRectF(0, 240, 2655, 255));
    ProgressBar1->setTextVisible(false);
    // The frame stays hidden until print shows it for the time printOnce runs.
    Frame7->hide();

    Command1 = makeCaptioned<QPushButton>(this, "Command1", QStringLiteral("Close"), QRectF(2880, 4560, 975, 375));
    Command4 = makeCaptioned<QPushButton>(this, "Command4", QStringLiteral("Print"), QRectF(3960, 4560, 975, 375));
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command4, &QPushButton::clicked, this, &frmPrint::print);
}

bool frmPrint::loadPrinters(const QStringList& printers) {
    // Every printer is opened to be offered: one that cannot be (gone from the system since it
    // was listed) fails the loading, as the user could not tell it from the others.
    for (const QString& name : printers) {
        // When a later name fails, the names already added stay in Combo1 and Combo2 stays empty.
        if (QPrinterInfo::printerInfo(name).isNull()) return false;
        Combo1->addItem(name);
    }
    // The last printer listed is the one offered.
    Combo1->setCurrentIndex(Combo1->count() - 1);
    const bool none = printers.isEmpty();
    Combo1->setVisible(!none);
    lblNoPrinter->setVisible(none);
    // Print is disabled with no printer, so the button cannot reach printOnce with index -1 from
    // an empty list.
    Command4->setEnabled(!none);
    // Letter comes first and is current, matching the default that the disabled choices keep for a
    // page of several photos.
    Combo2->addItems({kLetter, kPhotoPaper});
    Combo2->setCurrentIndex(0);
    return true;
}

void frmPrint::print() {
    ProgressBar1->setValue(0);
    Frame7->show();
    // repaint draws the frame at once, because printOnce runs without returning to the event loop
    // and an update would not show until it ended.
    Frame7->repaint();
    const QString failure = printOnce();
    if (!failure.isEmpty()) {
        // Whatever went wrong, the user is asked the same: to check the printer and its choices.
        qCWarning(logOutput) << "Print failed:" << failure;
        showMessage(this, kPrintFailure, kTitle, MessageButtons::Ok, MessageIcon::Warning);
        // A failure closes the window. Success only hides the frame and leaves the window open for
        // another print.
        reject();
        return;
    }
    Frame7->hide();
}

QString frmPrint::printOnce() {
    // Each check returns words instead of throwing; print treats any non-empty string as a failure
    // and an empty one as success.
    if (Combo1->currentIndex() < 0) return QStringLiteral("No printer is chosen.");
    const QPrinterInfo printerInfo = QPrinterInfo::printerInfo(Combo1->currentText());
    if (printerInfo.isNull()) return QStringLiteral("The printer %1 is gone.").arg(Combo1->currentText());
    const std::optional<int> copies = copiesFromText(Text1->text());
    if (!copies) return QStringLiteral("The number of copies \"%1\" is no whole number from 1 to 32767.").arg(Text1->text());

    // HighResolution is overridden a few lines below by the resolution chosen for quality.
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    if (!printer.isValid()) return QStringLiteral("The printer %1 cannot be used.").arg(Combo1->currentText());
    // The printer starts on Qt's paper, not the queue's: photo paper keeps the queue's own.
    if (const QPageSize paper = printerInfo.defaultPageSize(); paper.isValid() && !printer.setPageSize(paper))
        return QStringLiteral("The printer %1 refused its own paper %2.").arg(Combo1->currentText(), paper.name());
    printer.setDocName(QStringLiteral("Tresko ") + tag_);
    // With the full page, the positions printPage uses are counted from the paper's edge, not from
    // the printable area.
    printer.setFullPage(true);
    printer.setCopyCount(*copies);
    printer.setColorMode(Option1->isChecked() ? QPrinter::Color : QPrinter::GrayScale);
    // The three qualities as resolutions: Best 600 dpi, Normal 300 dpi, Draft 150 dpi.
    printer.setResolution(Option3->isChecked() ? 600 : Option5->isChecked() ? 150 : 300);
    // The order is landscape, Letter, fit. For tags other than Editor and Zoom the disabled
    // controls keep Landscape, Letter and Original, so the choices read true, true, false.
    const PageChoices choices{Option6->isChecked(), Combo2->currentText() == kLetter, Option9->isChecked()};
    if (!hasLayout(tag_)) return {};
    // The callback gets each step's value and maximum and repaints the bar at once, for the same
    // reason as print's repaint.
    return tresko::printPage(printer, layOutPage(page_.printContent(), choices), choices, [this](int value, int maximum) {
        ProgressBar1->setMaximum(maximum);
        ProgressBar1->setValue(value);
        ProgressBar1->repaint();
    });
}

}  // namespace tresko
