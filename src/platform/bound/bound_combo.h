// A data-bound combo: its entries come from a row source recordset (list field shown,
// bound column kept), and its choice is bound to a field of a data source recordset.
#pragma once

#include <QComboBox>
#include <QPointer>
#include <QVariant>

#include <vector>

#include "platform/db/bound_list_items.h"

namespace tresko::db {

class Recordset;

class BoundCombo : public QComboBox {
    Q_OBJECT

public:
    explicit BoundCombo(QWidget* parent = nullptr);

    // The entries; refilled whenever the row source's rows are reset.
    void setRowSource(Recordset* rowSource, const QString& listField, const QString& boundColumn);
    // The field the choice is written to; optional.
    void bind(Recordset* dataSource, const QString& dataField);

    // Rebuilds the entries from the row source, keeping the choice when it still exists.
    void refill();
    // Chooses the entry with this bound value; an unknown value or Null clears the choice.
    void setBoundValue(const QVariant& value);
    // The bound column of the chosen entry, Null when none is chosen.
    QVariant boundValue() const;
    QString boundText() const { return boundValue().toString(); }

    bool dataChanged() const { return dataChanged_; }
    void setDataChanged(bool changed) { dataChanged_ = changed; }
    void showCurrentValue();
    void writeChange();

private:
    QPointer<Recordset> rowSource_;
    QPointer<Recordset> dataSource_;
    QString listField_;
    QString boundColumn_;
    QString dataField_;
    std::vector<ListItem> items_;
    bool dataChanged_ = false;
    bool loading_ = false;
};

}  // namespace tresko::db
