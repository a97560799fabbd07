/*
 * Does the same wiring for the multi-line box: the binding, parented to the edit, reads and sets
 * its plain text and hears each change.
 */
#include "platform/bound/bound_text_edit.h"

namespace tresko::db {

BoundTextEdit::BoundTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    binding_ = new TextFieldBinding(
        this, [this] { return toPlainText(); }, [this](const QString& value) { setPlainText(value); });
    connect(this, &QPlainTextEdit::textChanged, binding_, &TextFieldBinding::textChanged);
}

}  // namespace tresko::db
