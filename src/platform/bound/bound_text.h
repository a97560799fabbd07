// Text boxes bound to one field of a recordset: the one-line BoundTextBox and the
// multi-line BoundTextEdit are one control over either kind of Qt text box.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

#include <type_traits>

#include "platform/bound/text_field_binding.h"

namespace tresko::db {

template <typename TextBox>
class BoundText : public TextBox {
public:
    explicit BoundText(QWidget* parent = nullptr) : TextBox(parent) {
        binding_ = new TextFieldBinding(
            this, [this] { return shownText(); }, [this](const QString& value) { show(value); });
        QObject::connect(this, &TextBox::textChanged, binding_, &TextFieldBinding::textChanged);
    }

    void bind(Recordset* dataSource, const QString& dataField) { binding_->bind(dataSource, dataField); }
    bool dataChanged() const { return binding_->dataChanged(); }
    // Marking it unchanged keeps the text from being written into the row.
    void setDataChanged(bool changed) { binding_->setDataChanged(changed); }
    void showCurrentValue() { binding_->showCurrentValue(); }
    void writeChange() { binding_->writeChange(); }

private:
    static constexpr bool kMultiLine = std::is_base_of_v<QPlainTextEdit, TextBox>;

    QString shownText() const {
        if constexpr (kMultiLine) return this->toPlainText();
        else return this->text();
    }
    void show(const QString& value) {
        if constexpr (kMultiLine) this->setPlainText(value);
        else this->setText(value);
    }

    TextFieldBinding* binding_;
};

class BoundTextBox : public BoundText<QLineEdit> {
    Q_OBJECT

public:
    using BoundText::BoundText;
};

class BoundTextEdit : public BoundText<QPlainTextEdit> {
    Q_OBJECT

public:
    using BoundText::BoundText;
};

}  // namespace tresko::db
