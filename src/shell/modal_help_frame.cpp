/*
 * A dialog's help frame: attach links a control's hover to modalHelp through attachHelpKey, and
 * modalHelp looks the key up in the help recordset and shows its caption and text. tag_ keeps the
 * key shown, so repeated hovers over the same control skip the look-up.
 */
#include "shell/modal_help_frame.h"

#include <QPlainTextEdit>

#include "shell/context_help.h"
#include "shell/help_text_box.h"

namespace tresko {

ModalHelpFrame::ModalHelpFrame(db::Recordset& rsHelp, QWidget* parent)
    : QGroupBox(QStringLiteral("Help"), parent), rsHelp_(rsHelp) {
    setObjectName(QStringLiteral("Help"));
    Text1 = makeHelpTextBox(this, QColor(192, 192, 192));
}

void ModalHelpFrame::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    // The text box follows the contents rect, inset to clear the group box border.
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
