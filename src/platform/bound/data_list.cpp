/*
 * Fills a list from a row source recordset and keeps each entry's bound value beside its shown
 * text in items_, so a row maps to its bound value by index. refill runs again whenever the row
 * source resets its rows, and it tries to reselect the previous choice.
 */
#include "platform/bound/data_list.h"

#include "platform/db/recordset.h"

namespace tresko::db {

DataList::DataList(QWidget* parent) : QListWidget(parent) {}

void DataList::setRowSource(Recordset* rowSource, const QString& listField, const QString& boundColumn) {
    if (rowSource_) disconnect(rowSource_, nullptr, this, nullptr);
    rowSource_ = rowSource;
    listField_ = listField;
    boundColumn_ = boundColumn;
    if (rowSource_) connect(rowSource_, &Recordset::rowsReset, this, &DataList::refill);
    refill();
}

void DataList::refill() {
    const QVariant chosen = boundValue();
    clear();
    items_ = rowSource_ && rowSource_->isOpen() ? readListItems(*rowSource_, listField_, boundColumn_)
                                                : std::vector<ListItem>{};
    for (const ListItem& item : items_) addItem(item.text);
    // If the previously chosen value is no longer present, selectBoundValue leaves no row
    // selected.
    if (chosen.isValid()) selectBoundValue(chosen);
}

QVariant DataList::boundValueAt(int row) const {
    // Out-of-range rows, including -1 for no selection, give an invalid QVariant.
    if (row < 0 || row >= static_cast<int>(items_.size())) return {};
    return items_[row].bound;
}

QVariant DataList::boundValue() const {
    return boundValueAt(currentRow());
}

bool DataList::selectBoundValue(const QVariant& value) {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (sameBoundValue(items_[i].bound, value)) {
            setCurrentRow(static_cast<int>(i));
            return true;
        }
    }
    setCurrentRow(-1);
    return false;
}

}  // namespace tresko::db
