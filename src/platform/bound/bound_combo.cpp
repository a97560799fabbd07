/*
 * Keeps a combo's entries in step with a row source recordset, and its choice in step with a field
 * of a data source recordset. refill and showCurrentValue change the index with loading_ raised,
 * so only the user's changes set dataChanged_. writeChange runs when the data source is about to
 * leave a row and stores the chosen bound value.
 */
#include "platform/bound/bound_combo.h"

#include "platform/db/recordset.h"

namespace tresko::db {

BoundCombo::BoundCombo(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_) dataChanged_ = true;
    });
}

void BoundCombo::setRowSource(Recordset* rowSource, const QString& listField, const QString& boundColumn) {
    // Drops the old row source's connections so it no longer triggers refills.
    if (rowSource_) disconnect(rowSource_, nullptr, this, nullptr);
    rowSource_ = rowSource;
    listField_ = listField;
    boundColumn_ = boundColumn;
    if (rowSource_) connect(rowSource_, &Recordset::rowsReset, this, &BoundCombo::refill);
    refill();
}

void BoundCombo::bind(Recordset* dataSource, const QString& dataField) {
    if (dataSource_) disconnect(dataSource_, nullptr, this, nullptr);
    dataSource_ = dataSource;
    dataField_ = dataField;
    if (dataSource_) {
        connect(dataSource_, &Recordset::aboutToLeaveRow, this, &BoundCombo::writeChange);
        connect(dataSource_, &Recordset::currentRowChanged, this, &BoundCombo::showCurrentValue);
        connect(dataSource_, &Recordset::closed, this, &BoundCombo::showCurrentValue);
    }
    showCurrentValue();
}

void BoundCombo::refill() {
    const QVariant chosen = boundValue();
    // The choice and the flag are saved first because clearing resets the index; an unsaved user
    // choice stays pending for writeChange.
    const bool changed = dataChanged_;
    loading_ = true;
    clear();
    items_ = rowSource_ && rowSource_->isOpen() ? readListItems(*rowSource_, listField_, boundColumn_)
                                                : std::vector<ListItem>{};
    for (const ListItem& item : items_) addItem(item.text);
    loading_ = false;
    setBoundValue(chosen);
    // setBoundValue ran without loading_, so the flag it may have set is put back.
    dataChanged_ = changed;
}

void BoundCombo::setBoundValue(const QVariant& value) {
    int found = -1;
    if (value.isValid() && !value.isNull()) {
        for (size_t i = 0; i < items_.size(); ++i) {
            if (sameBoundValue(items_[i].bound, value)) {
                found = static_cast<int>(i);
                break;
            }
        }
    }
    setCurrentIndex(found);
}

QVariant BoundCombo::boundValue() const {
    const int index = currentIndex();
    if (index < 0 || index >= static_cast<int>(items_.size())) return {};
    return items_[index].bound;
}

void BoundCombo::showCurrentValue() {
    QVariant value;
    // With no open recordset or no current row (a position at or below 0), the combo shows no
    // choice.
    if (dataSource_ && dataSource_->isOpen() && dataSource_->absolutePosition() > 0)
        value = dataSource_->value(dataField_);
    loading_ = true;
    setBoundValue(value);
    loading_ = false;
    dataChanged_ = false;
}

void BoundCombo::writeChange() {
    if (!dataChanged_ || !dataSource_ || !dataSource_->isOpen()) return;
    // A row being added is written even when no position is current.
    if (dataSource_->editMode() != EditMode::AddNew && dataSource_->absolutePosition() <= 0) return;
    dataChanged_ = false;
    dataSource_->setValue(dataField_, boundValue());
}

}  // namespace tresko::db
