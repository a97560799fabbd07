// A multi-line text box bound to one field of a recordset.
#pragma once

#include <QPlainTextEdit>

#include "platform/bound/text_field_binding.h"

namespace tresko::db {

class BoundTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit BoundTextEdit(QWidget* parent = nullptr);

    void bind(Recordset* dataSource, const QString& dataField) { binding_->bind(dataSource, dataField); }
    bool dataChanged() const { return binding_->dataChanged(); }
    void setDataChanged(bool changed) { binding_->setDataChanged(changed); }
    void showCurrentValue() { binding_->showCurrentValue(); }
    void writeChange() { binding_->writeChange(); }

private:
    TextFieldBinding* binding_;
};

}  // namespace tresko::db
