#include "platform/db/recordset.h"

#include <algorithm>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/row_store.h"
#include "platform/db/statement.h"
#include "platform/logging.h"

namespace tresko::db {

Recordset::Recordset(QObject* parent) : QObject(parent) {}

Recordset::~Recordset() {
    detach();
}

void Recordset::attachTo(Connection* connection) {
    if (attached_ == connection) return;
    detach();
    attached_ = connection;
    if (attached_) attached_->attach(this);
}

void Recordset::detach() {
    if (attached_) attached_->detach(this);
    attached_ = nullptr;
}

void Recordset::requireStore() const {
    if (!store_) throw DbError(QStringLiteral("The recordset is closed"));
}

void Recordset::open(const QString& source, CommandType type) {
    openWith(source, type, {});
}

void Recordset::open(const QString& sql, const QVariantList& params) {
    openWith(sql, CommandType::Text, params);
}

void Recordset::openWith(const QString& source, CommandType type, const QVariantList& params) {
    if (!connection_ || !connection_->isOpen()) throw DbError(QStringLiteral("The database is not open"));
    if (store_) close();
    const QString sql = type == CommandType::Table
                            ? QStringLiteral("SELECT * FROM \"%1\"").arg(QString(source).replace(u'"', QStringLiteral("\"\"")))
                            : source;
    {
        // Action statements run and leave the recordset closed.
        Statement probe(*connection_, sql);
        if (probe.columnCount() == 0) {
            probe.bindAll(params);
            while (probe.step()) {
            }
            return;
        }
    }
    auto store = std::make_shared<RowStore>(*connection_, sql, params, reading_);
    source_ = source;
    params_ = params;
    type_ = type;
    store_ = std::move(store);
    editMode_ = EditMode::None;
    pending_.clear();
    attachTo(connection_);
    applyFilter(FilterKind::None, {}, {}, {});
}

void Recordset::open() {
    openWith(source_, type_, params_);
}

void Recordset::close() {
    // What the row still holds is written first: one the database refuses keeps the rows
    // open, with the edit, for the caller to tell.
    if (store_) leaveRow();
    releaseRows();
    detach();
}

void Recordset::closeBecauseConnectionCloses() {
    attached_ = nullptr;  // the connection is dropping its list itself
    if (!store_) return;
    try {
        leaveRow();
    } catch (const DbError& error) {
        // The album is going: the windows that could have told it closed before it.
        qCWarning(logPlatform).noquote() << "An edit the database refused was dropped as the album closed:" << error.message();
    }
    releaseRows();
}

void Recordset::releaseRows() {
    if (!store_) return;
    store_.reset();
    filteredView_.clear();
    syncedSize_ = 0;
    index_ = -1;
    rowId_ = -1;
    onDeletedRow_ = false;
    editMode_ = EditMode::None;
    pending_.clear();
    emit closed();
}

void Recordset::cloneFrom(const Recordset& original, CloneFilter filter) {
    if (&original == this) return;
    original.requireStore();
    if (store_) close();
    connection_ = original.connection_;
    source_ = original.source_;
    params_ = original.params_;
    type_ = original.type_;
    store_ = original.store_;
    attachTo(&store_->connection());
    if (filter == CloneFilter::None) {
        applyFilter(FilterKind::None, {}, {}, {});
        return;
    }
    filterKind_ = original.filterKind_;
    filterCriteria_ = original.filterCriteria_;
    filterKeys_ = original.filterKeys_;
    filterBookmarks_ = original.filterBookmarks_;
    // The rows the filter let through, taken as they stand: filtering again would cost as much
    // as the filter did.
    original.sync();
    filteredView_ = original.filteredView_;
    syncedGeneration_ = original.syncedGeneration_;
    syncedSize_ = static_cast<int>(view().size());
    goTo(view().empty() ? -1 : 0);
    emit rowsReset();
    emit currentRowChanged();
}

std::unique_ptr<Recordset> Recordset::clone() const {
    auto copy = std::make_unique<Recordset>();
    copy->cloneFrom(*this);
    return copy;
}

void Recordset::rebuildView() const {
    const std::vector<int>& order = store_->order();
    switch (filterKind_) {
    case FilterKind::None:
        // The rows' own order serves: a clone or a reading again copies nothing.
        filteredView_ = std::vector<int>();
        break;
    case FilterKind::Criteria: {
        const RowStore& store = *store_;
        const auto compiled = filterCriteria_.compile([&](const QString& name) { return store.columnIndex(name); });
        filteredView_.clear();
        for (int id : order)
            if (compiled.matches([&](int column) { return store.cell(id, column); })) filteredView_.push_back(id);
        break;
    }
    case FilterKind::Bookmarks: {
        // Bookmarked rows in the order of the rows, whatever the order of the list: the order's
        // ids ascend, so that is the bookmarks sorted, less those the rows no longer hold.
        std::vector<int>& view = filteredView_;
        view = filterBookmarks_;
        std::sort(view.begin(), view.end());
        view.erase(std::unique(view.begin(), view.end()), view.end());
        view.erase(std::remove_if(view.begin(), view.end(),
                                  [&](int id) { return !std::binary_search(order.begin(), order.end(), id); }),
                   view.end());
        break;
    }
    case FilterKind::Keys: {
        // Each key's rows found through the rows' key index, never by a walk over the rows.
        std::vector<int>& view = filteredView_;
        view.clear();
        for (const QString& key : filterKeys_)
            for (int id : store_->rowsWithKey(key)) view.push_back(id);
        std::sort(view.begin(), view.end());
        view.erase(std::unique(view.begin(), view.end()), view.end());
        break;
    }
    }
    syncedGeneration_ = store_->generation();
    syncedSize_ = static_cast<int>(view().size());
}

const std::vector<int>& Recordset::view() const {
    return filterKind_ == FilterKind::None ? store_->order() : filteredView_;
}

// Another recordset sharing the rows added or deleted some: find the cursor's row again.
void Recordset::sync() const {
    if (!store_ || syncedGeneration_ == store_->generation()) return;
    // The size the cursor stood in: the rows' own order may have changed already.
    const bool wasPastEnd = index_ >= syncedSize_;
    rebuildView();
    placeCursor(wasPastEnd);
}

void Recordset::placeCursor(bool wasPastEnd) const {
    const std::vector<int>& rows = view();
    if (rowId_ < 0) {
        index_ = wasPastEnd ? static_cast<int>(rows.size()) : -1;
        return;
    }
    // A row gone leaves its gap where it stood, before the row that followed it, as a delete
    // through us would.
    index_ = viewPlaceOf(rowId_);
    onDeletedRow_ = index_ == static_cast<int>(rows.size()) || rows[index_] != rowId_;
}

void Recordset::refilterRows(const std::vector<int>& rows) {
    // Unfiltered, the view is the rows' order itself.
    if (filterKind_ == FilterKind::None) return;
    const RowStore& store = *store_;
    const std::vector<int>& order = store.order();
    const auto compiled = filterCriteria_.compile([&](const QString& name) { return store.columnIndex(name); });
    std::vector<int>& view = filteredView_;
    for (int id : rows) {
        const auto place = std::lower_bound(view.begin(), view.end(), id);
        const bool shown = place != view.end() && *place == id;
        bool through = std::binary_search(order.begin(), order.end(), id);
        // Bookmarks let through only the rows they were given: those still there stay.
        if (through) through = filterKind_ == FilterKind::Bookmarks ? shown : compiled.matches([&](int column) { return store.cell(id, column); });
        if (through && !shown) view.insert(place, id);
        else if (!through && shown) view.erase(place);
    }
}

int Recordset::viewPlaceOf(int rowId) const {
    // The view keeps the rows' order, whose ids ascend.
    const std::vector<int>& rows = view();
    return static_cast<int>(std::lower_bound(rows.begin(), rows.end(), rowId) - rows.begin());
}

int Recordset::viewIndexOf(int rowId) const {
    const int place = viewPlaceOf(rowId);
    return place < static_cast<int>(view().size()) && view()[place] == rowId ? place : -1;
}

int Recordset::currentRow() const {
    sync();
    if (!store_ || onDeletedRow_ || index_ < 0 || index_ >= static_cast<int>(view().size())) return -1;
    return view()[index_];
}

void Recordset::goTo(int index) {
    const int size = static_cast<int>(view().size());
    index_ = std::clamp(index, -1, size);
    rowId_ = (index_ >= 0 && index_ < size) ? view()[index_] : -1;
    onDeletedRow_ = false;
}

void Recordset::leaveRow() {
    emit aboutToLeaveRow();
    if (editMode_ != EditMode::None) update();
}

int Recordset::recordCount() const {
    if (!store_) return 0;
    sync();
    return static_cast<int>(view().size());
}

int Recordset::absolutePosition() const {
    if (!store_) return kPositionUnknown;
    sync();
    if (view().empty() || onDeletedRow_) return kPositionUnknown;
    if (index_ < 0) return kPositionBOF;
    if (index_ >= static_cast<int>(view().size())) return kPositionEOF;
    return index_ + 1;
}

bool Recordset::bof() const {
    if (!store_) return true;
    sync();
    return view().empty() || (!onDeletedRow_ && index_ < 0);
}

bool Recordset::eof() const {
    if (!store_) return true;
    sync();
    return view().empty() || (!onDeletedRow_ && index_ >= static_cast<int>(view().size()));
}

void Recordset::move(int rows, MoveStart start) {
    requireStore();
    leaveRow();
    sync();
    int target;
    switch (start) {
    case MoveStart::First: target = rows; break;
    case MoveStart::Last: target = static_cast<int>(view().size()) - 1 + rows; break;
    case MoveStart::Current:
    default:
        // On the gap of a deleted row, the next row already stands at index_.
        target = onDeletedRow_ && rows > 0 ? index_ + rows - 1 : index_ + rows;
        break;
    }
    goTo(target);
    emit currentRowChanged();
}

void Recordset::moveFirst() { move(0, MoveStart::First); }
void Recordset::moveLast() { move(0, MoveStart::Last); }
void Recordset::moveNext() { move(1); }
void Recordset::movePrevious() { move(-1); }

void Recordset::setAbsolutePosition(int position) {
    move(position - 1, MoveStart::First);
}

Bookmark Recordset::bookmark() const {
    const int row = currentRow();
    if (row < 0) throw DbError(QStringLiteral("There is no current row"));
    return row;
}

void Recordset::setBookmark(Bookmark bookmark) {
    requireStore();
    leaveRow();
    sync();
    const int found = viewIndexOf(bookmark);
    if (found < 0) throw DbError(QStringLiteral("The bookmarked row is not in this recordset"));
    goTo(found);
    emit currentRowChanged();
}

void Recordset::requireKey(const QString& keyField) const {
    if (store_->keyColumn() < 0 || columnOf(keyField) != store_->keyColumn())
        throw DbError(QStringLiteral("The rows cannot be found by \"%1\": it is not their table's key").arg(keyField));
}

int Recordset::indexOfKey(const QString& keyField, const QVariant& key) const {
    requireStore();
    requireKey(keyField);
    sync();
    for (int id : store_->rowsWithKey(key))
        if (const int index = viewIndexOf(id); index >= 0) return index;
    return -1;
}

bool Recordset::findKey(const QString& keyField, const QVariant& key) {
    requireStore();
    requireKey(keyField);
    leaveRow();
    const int index = indexOfKey(keyField, key);
    if (index < 0) return false;
    goTo(index);
    emit currentRowChanged();
    return true;
}

bool Recordset::find(const Criteria& criteria, int skipRows) {
    requireStore();
    leaveRow();
    sync();
    const RowStore& store = *store_;
    const auto compiled = criteria.compile([&](const QString& name) { return store.columnIndex(name); });
    int start = std::max(0, (onDeletedRow_ ? index_ : std::max(index_, 0)) + skipRows);
    const int size = static_cast<int>(view().size());
    int found = size;
    for (int i = start; i < size; ++i) {
        const int id = view()[i];
        if (compiled.matches([&](int column) { return store.cell(id, column); })) {
            found = i;
            break;
        }
    }
    goTo(found);
    emit currentRowChanged();
    return found < size;
}

void Recordset::setFilter(const Criteria& criteria) {
    requireStore();
    leaveRow();
    // Compile now so that a bad field name fails before the filter changes.
    criteria.compile([&](const QString& name) { return store_->columnIndex(name); });
    applyFilter(criteria.isEmpty() ? FilterKind::None : FilterKind::Criteria, criteria, {}, {});
}

void Recordset::setFilter(const std::vector<Bookmark>& bookmarks) {
    requireStore();
    leaveRow();
    applyFilter(FilterKind::Bookmarks, {}, {}, bookmarks);
}

void Recordset::setFilter(const QString& keyField, const QStringList& keys) {
    requireStore();
    requireKey(keyField);
    leaveRow();
    // The same filter as criteria, for the rows read again later one by one.
    applyFilter(FilterKind::Keys, Criteria::in(keyField, keys), keys, {});
}

void Recordset::applyFilter(FilterKind kind, const Criteria& criteria, const QStringList& keys,
                            const std::vector<Bookmark>& bookmarks) {
    filterKind_ = kind;
    filterCriteria_ = criteria;
    filterKeys_ = keys;
    filterBookmarks_ = bookmarks;
    rebuildView();
    goTo(view().empty() ? -1 : 0);
    emit rowsReset();
    emit currentRowChanged();
}

void Recordset::clearFilter() {
    setFilter(Criteria());
}

void Recordset::requery() {
    requireStore();
    leaveRow();
    auto store = std::make_shared<RowStore>(store_->connection(), store_->sql(), store_->params(), store_->reading());
    store_ = std::move(store);
    if (filterKind_ == FilterKind::Bookmarks) applyFilter(FilterKind::None, {}, {}, {});
    else applyFilter(filterKind_, filterCriteria_, filterKeys_, {});
}

void Recordset::refreshKeys(const QString& keyField, const QStringList& keys) {
    requireStore();
    requireKey(keyField);
    leaveRow();
    // The view in step with the rows as they were; then only the rows read again are asked
    // about, so that a refresh costs the keys, however many rows the filter walks over.
    sync();
    const bool wasPastEnd = index_ >= syncedSize_;
    refilterRows(store_->refreshKeys(keys));
    syncedGeneration_ = store_->generation();
    syncedSize_ = static_cast<int>(view().size());
    placeCursor(wasPastEnd);
    emit rowsReset();
    emit currentRowChanged();
}

QVariant Recordset::valueAt(int index, int column) const {
    const int row = bookmarkAt(index);
    if (column < 0 || column >= store_->columnCount()) throw DbError(QStringLiteral("Field %1 out of range").arg(column));
    return store_->cell(row, column);
}

Bookmark Recordset::bookmarkAt(int index) const {
    requireStore();
    sync();
    if (index < 0 || index >= static_cast<int>(view().size())) throw DbError(QStringLiteral("Row %1 out of range").arg(index));
    return view()[index];
}

bool Recordset::hasField(const QString& name) const {
    return store_ && store_->columnIndex(name) >= 0;
}

int Recordset::columnOf(const QString& field) const {
    requireStore();
    const int column = store_->columnIndex(field);
    if (column < 0) throw DbError(QStringLiteral("There is no field \"%1\"").arg(field));
    return column;
}

QVariant Recordset::value(const QString& field) const {
    return value(columnOf(field));
}

QVariant Recordset::value(int column) const {
    requireStore();
    if (column < 0 || column >= store_->columnCount()) throw DbError(QStringLiteral("Field %1 out of range").arg(column));
    if (const auto pending = pending_.find(column); pending != pending_.end()) return pending->second;
    if (editMode_ == EditMode::AddNew) return {};
    const int row = currentRow();
    if (row < 0) {
        throw DbError(onDeletedRow_ ? QStringLiteral("The current row was deleted")
                                    : QStringLiteral("There is no current row"));
    }
    return store_->cell(row, column);
}

void Recordset::setValue(const QString& field, const QVariant& value) {
    const int column = columnOf(field);
    if (editMode_ == EditMode::None) {
        if (currentRow() < 0) throw DbError(QStringLiteral("There is no current row to change"));
        editMode_ = EditMode::Edit;
    }
    pending_[column] = value;
}

void Recordset::addNew() {
    requireStore();
    if (!store_->updatable()) throw DbError(QStringLiteral("Rows cannot be added here"));
    leaveRow();
    editMode_ = EditMode::AddNew;
    pending_.clear();
}

void Recordset::update() {
    requireStore();
    if (editMode_ == EditMode::None) return;
    const EditMode mode = editMode_;
    std::map<int, QVariant> changes;
    changes.swap(pending_);
    editMode_ = EditMode::None;
    try {
        if (mode == EditMode::Edit) {
            const int row = currentRow();
            if (row < 0) throw DbError(QStringLiteral("There is no current row to change"));
            store_->update(row, changes);
        } else {
            const int id = store_->insert(changes);
            // Keep our own filtered view showing the row we added.
            sync();
            // The newest row: last in our view, as in the rows' order.
            if (viewIndexOf(id) < 0) {
                filteredView_.push_back(id);
                syncedSize_ = static_cast<int>(filteredView_.size());
            }
            goTo(viewIndexOf(id));
            emit currentRowChanged();
        }
    } catch (...) {
        // Keep the edit so that the caller can correct it or cancel it.
        pending_.swap(changes);
        editMode_ = mode;
        throw;
    }
}

void Recordset::discardRowEdit() {
    // Bound controls hand over what they hold, and it goes with the rest.
    emit aboutToLeaveRow();
    cancelUpdate();
}

void Recordset::cancelUpdate() {
    editMode_ = EditMode::None;
    pending_.clear();
    emit currentRowChanged();
}

void Recordset::deleteCurrent() {
    requireStore();
    if (editMode_ == EditMode::AddNew) {
        cancelUpdate();
        return;
    }
    const int row = currentRow();
    if (row < 0) throw DbError(QStringLiteral("There is no current row to delete"));
    store_->remove({row});
    editMode_ = EditMode::None;
    pending_.clear();
    sync();  // leaves the cursor on the gap of the deleted row
}

void Recordset::deleteFiltered() {
    requireStore();
    cancelUpdate();
    sync();
    const std::vector<int> rows = view();
    store_->remove(rows);
    sync();
    goTo(view().empty() ? -1 : 0);
    emit currentRowChanged();
}

}  // namespace tresko::db
