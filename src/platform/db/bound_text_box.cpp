/*
 * Binds a line edit directly to a recordset field. bind wires the recordset so that leaving a row
 * writes back a changed text, and moving to another row or closing shows the field again.
 * showCurrentValue sets the text with loading_ raised, so only the user's edits set dataChanged_,
 * and it clears the flag afterwards.
 */
#include "platform/db/bound_text_box.h"

#include "platform/db/bound_list_items.h"
#include "platform/db/recordset.h"

namespace tresko::db {

BoundTextBox::BoundTextBox(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!loading_) dataChanged_ = true;
    });
}

void BoundTextBox::bind(Recordset* dataSource, const QString& dataField) {
    if (dataSource_) disconnect(dataSource_, nullptr, this, nullptr);
    dataSource_ = dataSource;
    dataField_ = dataField;
    if (dataSource_) {
        connect(dataSource_, &Recordset::aboutToLeaveRow, this, &BoundTextBox::writeChange);
        connect(dataSource_, &Recordset::currentRowChanged, this, &BoundTextBox::showCurrentValue);
        connect(dataSource_, &Recordset::closed, this, &BoundTextBox::showCurrentValue);
    }
    showCurrentValue();
}

void BoundTextBox::showCurrentValue() {
    QString shown;
    // Before the first row, after the last row, or with no positive position, the box shows empty
    // text.
    if (dataSource_ && dataSource_->isOpen() && !dataSource_->bof() && !dataSource_->eof() &&
        dataSource_->absolutePosition() > 0)
        shown = db::displayText(dataSource_->value(dataField_));
    loading_ = true;
    setText(shown);
    loading_ = false;
    dataChanged_ = false;
}

void BoundTextBox::writeChange() {
    if (!dataChanged_ || !dataSource_ || !dataSource_->isOpen()) return;
    // A row being added can be written even without a positive position.
    if (dataSource_->editMode() != EditMode::AddNew && dataSource_->absolutePosition() <= 0) return;
    dataChanged_ = false;
    dataSource_->setValue(dataField_, text().isEmpty() ? QVariant() : QVariant(text()));
}

}  // namespace tresko::db
