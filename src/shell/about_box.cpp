/*
 * Builds the about dialog in its constructor: a fixed-size window with the program icon on a blue
 * tile, the title, the version line, a description, an etched double rule, a disclaimer and an OK
 * button that accepts the dialog. Each control is placed in twips through setTwipsGeometry, so the
 * whole layout grows with the screen scale. paintEvent adds a yellow quarter circle in the
 * top-left corner, under the child widgets.
 */
#include "shell/about_box.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include "platform/twips.h"

namespace tresko {

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + QStringLiteral("Tresko"));
    // The fixed size goes through the screen scale: at scale 1, 5730 twips are 382 pixels wide and
    // 3465 twips are 231 pixels high.
    setFixedSize(twipsToPixels(5730), twipsToPixels(3765 - 300));

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setAutoFillBackground(true);
    QPalette blue = picIcon->palette();
    blue.setColor(QPalette::Window, QColor(198, 217, 234));
    picIcon->setPalette(blue);
    picIcon->setAlignment(Qt::AlignCenter);
    // The icon is taken at 32 by 32 pixels whatever the scale, and is centred in its tile, which
    // is 36 pixels square at scale 1.
    picIcon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    setTwipsGeometry(picIcon, QRectF(240, 240, 540, 540));

    lblTitle = new QLabel(QStringLiteral("Quillon Software's Tresko"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont title(QStringLiteral("Liberation Serif"));
    // The point size scales as the geometry does, so the title fills its 4500 by 480 twip box on a
    // larger screen as it does on the drawn-for one.
    title.setPointSizeF(shownPoints(15.75));
    title.setBold(true);
    lblTitle->setFont(title);
    setTwipsGeometry(lblTitle, QRectF(1050, 240, 4500, 480));

    lblVersion = new QLabel(versionLine(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    setTwipsGeometry(lblVersion, QRectF(1050, 780, 4500, 225));

    lblDescription = new QLabel(
        QStringLiteral("Tresko keeps your family's photos with their years, events, places and the people in them. "
                       "Choose Help > Getting Started for a tour of the program."),
        this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    setTwipsGeometry(lblDescription, QRectF(1050, 1125, 4500, 900));

    // Two one-pixel lines, 15 twips (one pixel at scale 1) apart, grey above white, draw an etched
    // rule.
    for (int i = 0; i < 2; ++i) {
        Line1[i] = new QFrame(this);
        Line1[i]->setObjectName(QStringLiteral("Line1(%1)").arg(i));
        Line1[i]->setFrameShape(QFrame::HLine);
        Line1[i]->setStyleSheet(i == 0 ? QStringLiteral("color: rgb(128,128,128)") : QStringLiteral("color: white"));
        setTwipsGeometry(Line1[i], QRectF(90, 2070 + 15 * i, 5310, 15));
    }

    lblDisclaimer = new QLabel(
        QStringLiteral("This program is provided as is, without warranty of any kind. Your photos and their "
                       "descriptions remain yours; keep a copy of the program folder somewhere safe."),
        this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);
    QFont small = lblDisclaimer->font();
    // Scaled from the label's own font: a 10-point default becomes 9 points.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    lblDisclaimer->setFont(small);
    setTwipsGeometry(lblDisclaimer, QRectF(255, 2200, 3870, 1000));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    // With default and auto-default both set, Enter anywhere in the dialog presses OK and closes
    // it through accept.
    cmdOK->setAutoDefault(true);
    setTwipsGeometry(cmdOK, QRectF(4245, 2625, 1260, 345));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

QString frmAbout::versionLine() {
    // The three numbers come from macros: for example 2, 1 and 0 give "Version 2.1.0".
    return QStringLiteral("Version %1.%2.%3").arg(TRESKO_VERSION_MAJOR).arg(TRESKO_VERSION_MINOR).arg(TRESKO_VERSION_PATCH);
}

void frmAbout::paintEvent(QPaintEvent* event) {
    // The base paint runs first, so the circle lies over the dialog's own background; the child
    // widgets then paint on top of it.
    QDialog::paintEvent(event);
    // The light yellow circle reaching in from the upper-left corner (Shape1).
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 192));
    // The circle is centred on the corner, so only the quarter inside the window shows; its radius
    // of 1400 twips is 93 pixels at scale 1.
    painter.drawEllipse(QPoint(0, 0), twipsToPixels(1400), twipsToPixels(1400));
}

}  // namespace tresko
