/*
 * Holds the binding logic shared by bound text controls, which reach the control only through the
 * text and setText callbacks. bind wires the data source: leaving a row writes a changed text, and
 * moving to another row or closing shows the new value. showCurrentValue sets the text with
 * loading_ raised, so textChanged does not mark it as edited.
 */
#include "platform/bound/text_field_binding.h"

#include "platform/db/bound_list_items.h"
#include "platform/db/recordset.h"

namespace tresko::db {

TextFieldBinding::TextFieldBinding(QObject* owner, std::function<QString()> text,
                                   std::function<void(const QString&)> setText)
    : QObject(owner), text_(std::move(text)), setText_(std::move(setText)) {}

void TextFieldBinding::bind(Recordset* dataSource, const QString& dataField) {
    if (dataSource_) disconnect(dataSource_, nullptr, this, nullptr);
    dataSource_ = dataSource;
    dataField_ = dataField;
    if (dataSource_) {
        connect(dataSource_, &Recordset::aboutToLeaveRow, this, &TextFieldBinding::writeChange);
        connect(dataSource_, &Recordset::currentRowChanged, this, &TextFieldBinding::showCurrentValue);
        connect(dataSource_, &Recordset::closed, this, &TextFieldBinding::showCurrentValue);
    }
    showCurrentValue();
}

void TextFieldBinding::showCurrentValue() {
    QString shown;
    if (dataSource_ && dataSource_->isOpen() && dataSource_->absolutePosition() > 0)
        shown = displayText(dataSource_->value(dataField_));
    loading_ = true;
    setText_(shown);
    loading_ = false;
    dataChanged_ = false;
}

void TextFieldBinding::writeChange() {
    if (!dataChanged_ || !dataSource_ || !dataSource_->isOpen()) return;
    if (dataSource_->editMode() != EditMode::AddNew && dataSource_->absolutePosition() <= 0) return;
    dataChanged_ = false;
    const QString text = text_();
    // Empty text is stored as Null, so clearing a box writes Null rather than an empty string.
    dataSource_->setValue(dataField_, text.isEmpty() ? QVariant() : QVariant(text));
}

}  // namespace tresko::db
