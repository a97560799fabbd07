// A one-line text box bound to one field of a recordset.
#pragma once

#include <QLineEdit>

#include "platform/bound/text_field_binding.h"

namespace tresko::db {

class BoundTextBox : public QLineEdit {
    Q_OBJECT

public:
    explicit BoundTextBox(QWidget* parent = nullptr);

    void bind(Recordset* dataSource, const QString& dataField) { binding_->bind(dataSource, dataField); }
    bool dataChanged() const { return binding_->dataChanged(); }
    // Marking it unchanged keeps the text from being written into the row.
    void setDataChanged(bool changed) { binding_->setDataChanged(changed); }
    void showCurrentValue() { binding_->showCurrentValue(); }
    void writeChange() { binding_->writeChange(); }

private:
    TextFieldBinding* binding_;
};

}  // namespace tresko::db
