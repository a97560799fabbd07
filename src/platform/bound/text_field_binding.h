// What a bound text control does, whatever its kind: shows a field of the current row
// and writes its changed text back when the recordset leaves the row.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "platform/db/recordset.h"

namespace tresko::db {


class TextFieldBinding : public QObject {
    Q_OBJECT

public:
    TextFieldBinding(QObject* owner, std::function<QString()> text, std::function<void(const QString&)> setText);

    void bind(Recordset* dataSource, const QString& dataField);
    Recordset* dataSource() const { return dataSource_; }
    QString dataField() const { return dataField_; }

    // Called by the control whenever its text changes.
    void textChanged() {
        if (!loading_) dataChanged_ = true;
    }
    bool dataChanged() const { return dataChanged_; }
    void setDataChanged(bool changed) { dataChanged_ = changed; }

    void showCurrentValue();
    // Writes the text into the current row when it changed; the empty text is Null.
    void writeChange();

private:
    std::function<QString()> text_;
    std::function<void(const QString&)> setText_;
    QPointer<Recordset> dataSource_;
    QString dataField_;
    bool dataChanged_ = false;
    bool loading_ = false;
};

}  // namespace tresko::db
