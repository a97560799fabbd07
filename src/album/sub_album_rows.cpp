/*
 * Reads a sub-album's photos and writes its memberships and album rows through the album
 * connection and the rsSubAlbums recordset held in AlbumData. The order, add and remove writes run
 * plain statements and announce the album's photos through data.notifier only when a row really
 * changed. The create, save and delete writes go through or refresh rsSubAlbums and then emit
 * subAlbumsChanged. readSubAlbumPhotos runs the statement that subAlbumQuery builds.
 */
#include "album/sub_album_rows.h"

#include "album/album_data.h"
#include "album/photo_caption.h"

#include <QSet>

#include "platform/db/connection.h"
#include "platform/db/criteria.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace tresko {

// The album id is written into the text, not bound, and each order ends on a tie-breaker so the
// result is fixed; Stored falls back on rowid. For album 7 and ByYear the tail reads WHERE
// SubAlbumPhotos.AlbumID = 7 ORDER BY PhotoAlbum.Year, PhotoAlbum.PictureID.
QString subAlbumQuery(int albumId, SubAlbumOrder order) {
    QString orderBy;
    switch (order) {
    case SubAlbumOrder::Stored: orderBy = QStringLiteral("SubAlbumPhotos.\"Index\", SubAlbumPhotos.rowid"); break;
    case SubAlbumOrder::ByYear: orderBy = QStringLiteral("PhotoAlbum.Year, PhotoAlbum.PictureID"); break;
    case SubAlbumOrder::ByEvent: orderBy = QStringLiteral("Events.EventName COLLATE NAMES, PhotoAlbum.PictureID"); break;
    case SubAlbumOrder::ByPlace: orderBy = QStringLiteral("Places.PlaceName COLLATE NAMES, PhotoAlbum.PictureID"); break;
    case SubAlbumOrder::ByScanOrder: orderBy = QStringLiteral("PhotoAlbum.PictureID"); break;
    }
    // The LEFT JOINs keep a membership whose photo, event or place row is missing; its Year,
    // EventName and PlaceName then come back Null.
    return QStringLiteral(
               "SELECT SubAlbumPhotos.*, PhotoAlbum.Year, Events.EventName, Places.PlaceName FROM ((SubAlbumPhotos "
               "LEFT JOIN PhotoAlbum ON SubAlbumPhotos.PhotoID = PhotoAlbum.PictureID) "
               "LEFT JOIN Events ON PhotoAlbum.EventID = Events.EventID) "
               "LEFT JOIN Places ON PhotoAlbum.PlaceID = Places.PlaceID "
               "WHERE SubAlbumPhotos.AlbumID = %1 ORDER BY %2")
        .arg(albumId)
        .arg(orderBy);
}

std::vector<SubAlbumPhoto> readSubAlbumPhotos(const db::Connection& album, int albumId, SubAlbumOrder order) {
    db::Statement rows(album, subAlbumQuery(albumId, order));
    // Column positions are looked up by name once, before the first step, so the loop does no name
    // lookups per row.
    const int photoId = rows.columnIndex(QStringLiteral("PhotoID"));
    const int year = rows.columnIndex(QStringLiteral("Year"));
    const int event = rows.columnIndex(QStringLiteral("EventName"));
    const int place = rows.columnIndex(QStringLiteral("PlaceName"));
    std::vector<SubAlbumPhoto> photos;
    while (rows.step()) {
        photos.push_back({rows.text(photoId), yearEventInPlace(rows.text(year), rows.text(event), rows.text(place))});
    }
    return photos;
}

void writeSubAlbumOrder(AlbumData& data, int albumId, const QStringList& photoIds) {
    db::Connection& album = data.AlbumDB;
    db::Transaction transaction(album);
    int moved = 0;
    {
        // IS NOT also matches a Null Index and skips rows already in place, so changes() counts
        // only rows that really moved; an id the album does not hold matches nothing. For [a, b,
        // c] with b already at 1, only a and c are written.
        db::Statement update(album, QStringLiteral("UPDATE SubAlbumPhotos SET \"Index\" = ? WHERE AlbumID = ? AND PhotoID = ? "
                                                   "AND \"Index\" IS NOT ?"));
        for (int i = 0; i < photoIds.size(); ++i) {
            update.bindAll({i, albumId, photoIds[i], i});
            update.step();
            // reset lets the one prepared statement be bound and run again for the next photo.
            update.reset();
            moved += album.changes();
        }
    }
    transaction.commit();
    // Nothing is announced when the order given was already the stored one.
    if (moved > 0) data.notifier.announceSubAlbumPhotos(albumId);
}

int addPhotosToSubAlbum(AlbumData& data, int albumId, const QStringList& photoIds) {
    db::Connection& album = data.AlbumDB;
    db::Transaction transaction(album);
    int added = 0;
    {
        QSet<QString> held;
        db::Statement members(album, QStringLiteral("SELECT PhotoID FROM SubAlbumPhotos WHERE AlbumID = ?"));
        members.bind(1, albumId);
        while (members.step()) held.insert(members.column(0).toString());
        // After the last photo, not after the count: removals leave gaps until the
        // editor writes the order again.
        const QVariant last = album.scalar(QStringLiteral("SELECT MAX(\"Index\") FROM SubAlbumPhotos WHERE AlbumID = ?"), {albumId});
        // MAX is Null for an album without photos, so the first photo added gets 0; for indices 0,
        // 1 and 4, next starts at 5.
        int next = last.isValid() && !last.isNull() ? last.toInt() + 1 : 0;
        db::Statement insert(album, QStringLiteral("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (?, ?, ?)"));
        for (const QString& photoId : photoIds) {
            // held also takes each newly added id, so an id given twice is added once: [x, y, x]
            // with y already held adds only x.
            if (held.contains(photoId)) continue;
            insert.bindAll({albumId, photoId, next++});
            insert.step();
            insert.reset();
            held.insert(photoId);
            ++added;
        }
    }
    transaction.commit();
    if (added > 0) data.notifier.announceSubAlbumPhotos(albumId);
    return added;
}

void removePhotoFromSubAlbum(AlbumData& data, int albumId, const QString& photoId) {
    data.AlbumDB.execute(QStringLiteral("DELETE FROM SubAlbumPhotos WHERE AlbumID = ? AND PhotoID = ?"), {albumId, photoId});
    // changes() counts the DELETE just run, so a photo the album did not hold announces nothing.
    if (data.AlbumDB.changes() > 0) data.notifier.announceSubAlbumPhotos(albumId);
}

int createSubAlbum(AlbumData& data, const QString& name) {
    db::Recordset& albums = data.rsSubAlbums;
    int albumId = 0;
    try {
        albums.addNew();
        albums.setValue(QStringLiteral("albumName"), name);
        albums.setValue(QStringLiteral("Description"), QVariant());
        albums.update();
        // The new row's AlbumID is read from the recordset once update has written it, before
        // requery moves the cursor.
        albumId = albums.value(QStringLiteral("AlbumID")).toInt();
    } catch (const db::DbError&) {
        // cancelUpdate drops the half-made new row from the recordset before the error goes on to
        // the caller.
        albums.cancelUpdate();
        throw;
    }
    albums.requery();
    emit data.notifier.subAlbumsChanged();
    return albumId;
}

void saveSubAlbum(AlbumData& data) {
    db::Recordset& albums = data.rsSubAlbums;
    // The id is taken before update and requery, which can move the cursor; find then puts the
    // cursor back on this album.
    const int albumId = albums.value(QStringLiteral("AlbumID")).toInt();
    albums.update();
    albums.requery();
    albums.find(db::Criteria::equals(QStringLiteral("AlbumID"), albumId));
    emit data.notifier.subAlbumsChanged();
}

QString deleteSubAlbum(AlbumData& data, int albumId) {
    db::Connection& album = data.AlbumDB;
    {
        db::Transaction transaction(album);
        // The memberships and the album row go in one commit, before any recordset is read again.
        album.execute(QStringLiteral("DELETE FROM SubAlbumPhotos WHERE AlbumID = ?"), {albumId});
        album.execute(QStringLiteral("DELETE FROM SubAlbums WHERE AlbumID = ?"), {albumId});
        transaction.commit();
    }
    QString refreshError;
    // The deletion is committed by now, so a failed refresh comes back as text instead of a throw,
    // and the announcements still go out.
    try {
        data.rsSubAlbums.requery();
        // rsSubAlbumPhotos is read again only while it is open.
        if (data.rsSubAlbumPhotos.isOpen()) data.rsSubAlbumPhotos.requery();
    } catch (const db::DbError& error) {
        refreshError = error.message();
    }
    data.notifier.announceSubAlbumPhotos(albumId);
    emit data.notifier.subAlbumsChanged();
    return refreshError;
}

}  // namespace tresko
