// A recordset: the rows of one statement held in memory with a cursor over them,
// as every window browses and edits the album. Clones share rows and edits and keep
// their own position and filter.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

#include "platform/db/criteria.h"

namespace tresko::db {

class Connection;
class RowStore;

// A stable row identity, shared by a recordset and its clones.
using Bookmark = int;

// AbsolutePosition values off the rows; real positions count from 1.
inline constexpr int kPositionUnknown = -1;
inline constexpr int kPositionBOF = -2;
inline constexpr int kPositionEOF = -3;

enum class CommandType { Text, Table };
enum class EditMode { None, Edit, AddNew };
enum class MoveStart { Current, First, Last };
// What a clone takes of its original's filter: none, or the same filter and the rows it let
// through as they stand, nothing filtered again.
enum class CloneFilter { None, Same };
// How the rows are held: every cell read at open, or only the rows' identities, each row's
// cells read when it is used (a few hundred kept); the latter only for a table's own rows,
// others are read whole anyway. A recordset over every photo of the album keeps little more
// than the photos' keys so, however large the album.
enum class RowReading { Whole, OnDemand };

class Recordset : public QObject {
    Q_OBJECT

public:
    explicit Recordset(QObject* parent = nullptr);
    ~Recordset() override;

    // The connection used by open() without one.
    void setConnection(Connection* connection) { connection_ = connection; }
    Connection* connection() const { return connection_; }
    // Taken by the next open; a requery keeps the reading of the rows it reads again.
    void setRowReading(RowReading reading) { reading_ = reading; }

    // Opens on SQL text or a table name. A statement that returns no rows (UPDATE,
    // DELETE) is run and leaves the recordset closed. Throws DbError.
    void open(const QString& source, CommandType type = CommandType::Text);
    // Opens on SQL text whose "?" take these values: text the user typed never goes into
    // the statement itself.
    void open(const QString& sql, const QVariantList& params);
    // Opens again on the current source.
    void open();
    // Writes what the current row holds, as leaving it does, then lets the rows go. Throws
    // DbError when the database refuses that edit; the recordset then stays open with it.
    void close();
    bool isOpen() const { return store_ != nullptr; }
    QString source() const { return source_; }
    QVariantList parameters() const { return params_; }
    CommandType commandType() const { return type_; }
    // Makes this recordset a clone of another: same rows, first row, no filter or the original's.
    void cloneFrom(const Recordset& original, CloneFilter filter = CloneFilter::None);
    std::unique_ptr<Recordset> clone() const;
    // True when both hold the same rows (one is a clone of the other), so edits show in both.
    bool sharesRowsWith(const Recordset& other) const { return store_ && store_ == other.store_; }

    int recordCount() const;
    int absolutePosition() const;
    bool bof() const;
    bool eof() const;

    void move(int rows, MoveStart start = MoveStart::Current);
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // Moves to the row at a position counted from 1.
    void setAbsolutePosition(int position);

    Bookmark bookmark() const;
    void setBookmark(Bookmark bookmark);

    // Searches forward from the current row (after skipping rows); stays past the
    // last row when nothing matches. Returns whether a row was found.
    bool find(const Criteria& criteria, int skipRows = 0);

    // The 0-based index, in this recordset's rows as its filter lets them through, of the
    // row whose key field (its table's one-column primary key) equals the key as criteria
    // compare it; -1 when none does. Costs the same few reads however many rows there are
    // and wherever the row stands. Throws DbError when the field is not the rows' key.
    int indexOfKey(const QString& keyField, const QVariant& key) const;
    // Moves to that row and returns true; when there is none, stays where it is.
    bool findKey(const QString& keyField, const QVariant& key);

    void setFilter(const Criteria& criteria);
    void setFilter(const std::vector<Bookmark>& bookmarks);
    // Lets through only the rows whose key field (the rows' key, as for indexOfKey) is one of
    // these keys, in the rows' order: the rows are found by their keys, so the filter costs
    // the keys, however many rows there are. Kept as a criteria filter is. Throws DbError,
    // also when the field is not the rows' key.
    void setFilter(const QString& keyField, const QStringList& keys);
    void clearFilter();
    bool filtered() const { return filterKind_ != FilterKind::None; }

    // Reads the statement again; keeps a criteria or key filter, drops a bookmark filter.
    void requery();
    // Reads again only the rows of these keys (texts of the key field, as the table holds
    // them), in the rows this recordset shares with its clones: a row the statement no longer
    // gives goes (the cursor then stands on its gap, as after a delete), one it now gives joins
    // last, the others show what their table holds now. The cursor and the filter stay; the
    // filter is asked again about those rows only, which join or leave the rows it lets
    // through in the rows' order. Throws DbError, also when the field is not the rows' key.
    void refreshKeys(const QString& keyField, const QStringList& keys);

    // Reads a row of the current view by its 0-based index without moving the cursor.
    QVariant valueAt(int index, int column) const;
    QVariant valueAt(int index, const QString& field) const { return valueAt(index, columnOf(field)); }
    Bookmark bookmarkAt(int index) const;

    bool hasField(const QString& name) const;
    QVariant value(const QString& field) const;
    QVariant value(int column) const;
    void setValue(const QString& field, const QVariant& value);

    EditMode editMode() const { return editMode_; }
    // Writes what bound controls hold into the current row and posts it, as leaving the
    // row does. Throws DbError when the database refuses; the edit then stays pending.
    void saveRow() { leaveRow(); }
    void addNew();
    void update();
    void cancelUpdate();
    // Drops what the current row holds unwritten, bound controls' text included: for a row
    // that is gone from the database.
    void discardRowEdit();
    // Deletes the current row. The cursor stays on the gap until it moves.
    void deleteCurrent();
    // Deletes every row the filter lets through.
    void deleteFiltered();

signals:
    // Bound controls write their changes into the current row on this signal.
    void aboutToLeaveRow();
    void currentRowChanged();
    // The rows were read again or replaced (open, requery, clone, filter).
    void rowsReset();
    void closed();

private:
    friend class Connection;
    // Keys: the criteria of the keys' field being one of the keys, its rows found by key.
    enum class FilterKind { None, Criteria, Keys, Bookmarks };

    void openWith(const QString& source, CommandType type, const QVariantList& params);
    void closeBecauseConnectionCloses();
    void releaseRows();
    void attachTo(Connection* connection);
    void detach();
    void sync() const;
    void rebuildView() const;
    // The filter asked again about these rows alone (read again, added or gone) after the
    // rows changed under it.
    void refilterRows(const std::vector<int>& rows);
    // Takes a filter on, then shows its rows from the first.
    void applyFilter(FilterKind kind, const Criteria& criteria, const QStringList& keys,
                     const std::vector<Bookmark>& bookmarks);
    // The cursor found again on its row, or on the gap its row left, in the view as it is now.
    void placeCursor(bool wasPastEnd) const;
    void leaveRow();
    void goTo(int index);
    void requireStore() const;
    int currentRow() const;  // row id under the cursor, or -1
    int viewIndexOf(int rowId) const;  // its index in view_, or -1
    // Where the row stands in the view, or would stand there: when it is not there, the index
    // of the first row after it.
    int viewPlaceOf(int rowId) const;
    void requireKey(const QString& keyField) const;

public:
    // Column of a field name (any case); throws DbError when there is none.
    int columnOf(const QString& field) const;

private:
    Connection* connection_ = nullptr;
    Connection* attached_ = nullptr;
    QString source_;
    QVariantList params_;
    CommandType type_ = CommandType::Text;
    RowReading reading_ = RowReading::Whole;
    std::shared_ptr<RowStore> store_;

    FilterKind filterKind_ = FilterKind::None;
    Criteria filterCriteria_;
    QStringList filterKeys_;
    std::vector<Bookmark> filterBookmarks_;

    // The row ids this cursor walks over: the store's order itself without a filter, else
    // the rows the filter let through, cached.
    const std::vector<int>& view() const;
    mutable std::vector<int> filteredView_;
    mutable quint64 syncedGeneration_ = 0;
    mutable int syncedSize_ = 0;  // the view's size as the cursor last stood in it
    mutable int index_ = -1;       // -1 before the first row, view_.size() past the last
    mutable int rowId_ = -1;       // row under the cursor
    mutable bool onDeletedRow_ = false;

    EditMode editMode_ = EditMode::None;
    std::map<int, QVariant> pending_;
};

}  // namespace tresko::db
