// A text box bound to one field of a recordset: shows the current row's value and
// writes a changed text back when the recordset leaves the row.
#pragma once

#include <QLineEdit>
#include <QPointer>

namespace tresko::db {

class Recordset;

class BoundTextBox : public QLineEdit {
    Q_OBJECT

public:
    explicit BoundTextBox(QWidget* parent = nullptr);

    void bind(Recordset* dataSource, const QString& dataField);
    Recordset* dataSource() const { return dataSource_; }
    QString dataField() const { return dataField_; }

    // True when the text changed since the row was shown.
    bool dataChanged() const { return dataChanged_; }
    // Marking it unchanged keeps the text from being written into the row.
    void setDataChanged(bool changed) { dataChanged_ = changed; }

    // Shows the current row's value again.
    void showCurrentValue();
    // Writes the text into the current row when it changed; the empty text is Null.
    void writeChange();

private:
    QPointer<Recordset> dataSource_;
    QString dataField_;
    bool dataChanged_ = false;
    bool loading_ = false;
};

}  // namespace tresko::db
