/*
 * Gives the line edit a TextFieldBinding, parented to it, that reads and sets its text and hears
 * each text change.
 */
#include "platform/bound/bound_text_box.h"

namespace tresko::db {

BoundTextBox::BoundTextBox(QWidget* parent) : QLineEdit(parent) {
    binding_ = new TextFieldBinding(
        this, [this] { return text(); }, [this](const QString& value) { setText(value); });
    connect(this, &QLineEdit::textChanged, binding_, &TextFieldBinding::textChanged);
}

}  // namespace tresko::db
