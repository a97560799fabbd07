// A data-bound list: entries from a row source recordset, each keeping its bound value.
#pragma once

#include <QListWidget>
#include <QPointer>
#include <QVariant>

#include <vector>

#include "platform/db/bound_list_items.h"

namespace tresko::db {

class Recordset;

class DataList : public QListWidget {
    Q_OBJECT

public:
    explicit DataList(QWidget* parent = nullptr);

    // The entries; refilled whenever the row source's rows are reset.
    void setRowSource(Recordset* rowSource, const QString& listField, const QString& boundColumn);
    void refill();

    // The bound value of the selected entry, Null when none is selected.
    QVariant boundValue() const;
    QString boundText() const { return boundValue().toString(); }
    // Selects the entry with this bound value; false when there is none.
    bool selectBoundValue(const QVariant& value);
    QVariant boundValueAt(int row) const;

private:
    QPointer<Recordset> rowSource_;
    QString listField_;
    QString boundColumn_;
    std::vector<ListItem> items_;
};

}  // namespace tresko::db
