#include "shell/modal_help_frame.h"

#include <QPlainTextEdit>

#include "shell/context_help.h"

namespace tresko {

ModalHelpFrame::ModalHelpFrame(db::Recordset& rsHelp, QWidget* parent)
    : QGroupBox(QStringLiteral("Help"), parent), rsHelp_(rsHelp) {
    setObjectName(QStringLiteral("Help"));
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setFocusPolicy(Qt::NoFocus);
    QPalette grey = Text1->palette();
    grey.setColor(QPalette::Base, QColor(192, 192, 192));
    Text1->setPalette(grey);
}

void ModalHelpFrame::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    Text1->setGeometry(contentsRect().adjusted(4, 2, -4, -4));
}

void ModalHelpFrame::modalHelp(const QString& key) {
    if (key == tag_) return;
    const HelpTopic topic = lookupHelpTopic(rsHelp_, key);
    setTitle(topic.caption);
    Text1->setPlainText(topic.text);
    tag_ = key;
}

void ModalHelpFrame::attach(QWidget* control, const QString& key) {
    attachHelpKey(control, key, [this](const QString& helpKey) { modalHelp(helpKey); });
}

}  // namespace tresko
