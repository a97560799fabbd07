/*
 * Wraps each write to a names recordset so that namesChanged is emitted only after the write went
 * through; a thrown DbError skips the signal. postNewRow puts the fill between addNew and update,
 * and on failure cancels the pending row before passing the error on.
 */
#include "album/name_rows.h"

#include <functional>

#include "album/album_data.h"
#include "album/album_queries.h"
#include "platform/db/criteria.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

namespace tresko {

namespace {

// Posts the new row of names; a refused row is given up, so the recordset stays usable.
void postNewRow(db::Recordset& names, const std::function<void()>& fill) {
    try {
        names.addNew();
        fill();
        names.update();
    } catch (const db::DbError&) {
        names.cancelUpdate();
        throw;
    }
}

}  // namespace

void addNameRow(AlbumData& data, NameKind kind, db::Recordset& names, const QString& nameField, const QString& name) {
    postNewRow(names, [&] { names.setValue(nameField, name); });
    names.requery();
    emit data.notifier.namesChanged(kind);
}

void deleteNameRow(AlbumData& data, NameKind kind, db::Recordset& names, const QString& idField, const QVariant& id) {
    db::Transaction transaction(data.AlbumDB);
    queries::clearNameFromPhotos(data.AlbumDB, kind, id);
    // The cursor goes to the first row before find, so the search starts at the top of the list;
    // an id absent from the list deletes no row, though the photos were still cleared.
    names.moveFirst();
    if (names.find(db::Criteria::equals(idField, id))) names.deleteCurrent();
    transaction.commit();
    emit data.notifier.namesChanged(kind);
}

int addPersonRow(AlbumData& data, const QString& screenName) {
    db::Recordset& people = data.rsAppearances;
    postNewRow(people, [&] {
        people.setValue(QStringLiteral("AppearancesNames"), screenName);
        people.setValue(QStringLiteral("relationID"), 0);
    });
    // Read after update with no requery, from the row the recordset stands on once the new row is
    // posted.
    const int personId = people.value(QStringLiteral("AppearancesID")).toInt();
    emit data.notifier.namesChanged(NameKind::People);
    return personId;
}

}  // namespace tresko
