#include "shell/help_window.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPlainTextEdit>

#include "platform/twips.h"

namespace tresko {

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Help"));
    setWindowTitle(QStringLiteral("Help"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(224, 224, 224));
    grey.setColor(QPalette::Base, QColor(224, 224, 224));
    setPalette(grey);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    QFont bold = Frame1->font();
    bold.setBold(true);
    Frame1->setFont(bold);
    setTwipsGeometry(Frame1, QRectF(120, 75, 4200, 1380));

    Text1 = new QPlainTextEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setFocusPolicy(Qt::NoFocus);
    QFont plain = Text1->font();
    plain.setBold(false);
    Text1->setFont(plain);
    setTwipsGeometry(Text1, QRectF(60, 225, 4080, 1095));
    setFixedSize(twipsToPixels(4515), twipsToPixels(1860 - 300));
}

void HelpWindow::showTopic(const QString& caption, const QString& text) {
    Frame1->setTitle(caption);
    Text1->setPlainText(text);
}

void HelpWindow::closeEvent(QCloseEvent* event) {
    emit closing();
    event->accept();
}

}  // namespace tresko
