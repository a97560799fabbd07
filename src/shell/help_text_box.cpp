/*
 * Builds the read-only help text box shared by the floating Help window and a dialog's help frame:
 * borderless, scroll bar always shown, never taking focus, on a given background.
 */
#include "shell/help_text_box.h"

#include <QPlainTextEdit>

namespace tresko {

QPlainTextEdit* makeHelpTextBox(QWidget* parent, const QColor& background) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QStringLiteral("Text1"));
    box->setReadOnly(true);
    box->setFrameShape(QFrame::NoFrame);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setFocusPolicy(Qt::NoFocus);
    // The font is set back to plain because a child widget takes its parent's font, and the Help
    // window's group box is bold.
    QFont plain = box->font();
    plain.setBold(false);
    box->setFont(plain);
    QPalette colours = box->palette();
    colours.setColor(QPalette::Base, background);
    box->setPalette(colours);
    return box;
}

}  // namespace tresko
