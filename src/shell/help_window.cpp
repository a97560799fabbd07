/*
 * Builds the floating Help window: a bold group box whose title carries the topic caption, holding
 * the locked text box for the topic text, all placed in twips on a grey background. Callers fill
 * it through showTopic and learn of its closing through the closing signal, emitted from
 * closeEvent before the close is accepted.
 */
#include "shell/help_window.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPlainTextEdit>

#include "platform/twips.h"
#include "shell/help_text_box.h"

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

    Text1 = makeHelpTextBox(Frame1, QColor(224, 224, 224));
    setTwipsGeometry(Text1, QRectF(60, 225, 4080, 1095));
    // The fixed size keeps the user from resizing the window.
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
