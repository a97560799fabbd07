#include "album/sub_album_rows.h"

#include <QSet>
#include <QStringBuilder>

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace tresko {

QString subAlbumQuery(int albumId, SubAlbumOrder order) {
    QString orderBy;
    switch (order) {
    case SubAlbumOrder::Stored: orderBy = QStringLiteral("SubAlbumPhotos.\"Index\", SubAlbumPhotos.rowid"); break;
    case SubAlbumOrder::ByYear: orderBy = QStringLiteral("PhotoAlbum.Year, PhotoAlbum.PictureID"); break;
    case SubAlbumOrder::ByEvent: orderBy = QStringLiteral("Events.EventName COLLATE NAMES, PhotoAlbum.PictureID"); break;
    case SubAlbumOrder::ByPlace: orderBy = QStringLiteral("Places.PlaceName COLLATE NAMES, PhotoAlbum.PictureID"); break;
    case SubAlbumOrder::ByScanOrder: orderBy = QStringLiteral("PhotoAlbum.PictureID"); break;
    }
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
    const int photoId = rows.columnIndex(QStringLiteral("PhotoID"));
    const int year = rows.columnIndex(QStringLiteral("Year"));
    const int event = rows.columnIndex(QStringLiteral("EventName"));
    const int place = rows.columnIndex(QStringLiteral("PlaceName"));
    std::vector<SubAlbumPhoto> photos;
    while (rows.step()) {
        // A missing part leaves its separators standing.
        photos.push_back({rows.text(photoId), rows.text(year) % u", " % rows.text(event) % u" in " % rows.text(place)});
    }
    return photos;
}

void writeSubAlbumOrder(db::Connection& album, int albumId, const QStringList& photoIds) {
    db::Transaction transaction(album);
    {
        db::Statement update(album, QStringLiteral("UPDATE SubAlbumPhotos SET \"Index\" = ? WHERE AlbumID = ? AND PhotoID = ?"));
        for (int i = 0; i < photoIds.size(); ++i) {
            update.bind(1, i);
            update.bind(2, albumId);
            update.bind(3, photoIds[i]);
            update.step();
            update.reset();
        }
    }
    transaction.commit();
}

int addPhotosToSubAlbum(db::Connection& album, int albumId, const QStringList& photoIds) {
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
        int next = last.isValid() && !last.isNull() ? last.toInt() + 1 : 0;
        db::Statement insert(album, QStringLiteral("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (?, ?, ?)"));
        for (const QString& photoId : photoIds) {
            if (held.contains(photoId)) continue;
            insert.bindAll({albumId, photoId, next++});
            insert.step();
            insert.reset();
            held.insert(photoId);
            ++added;
        }
    }
    transaction.commit();
    return added;
}

void removePhotoFromSubAlbum(db::Connection& album, int albumId, const QString& photoId) {
    album.execute(QStringLiteral("DELETE FROM SubAlbumPhotos WHERE AlbumID = ? AND PhotoID = ?"), {albumId, photoId});
}

void deleteSubAlbumRows(db::Connection& album, int albumId) {
    db::Transaction transaction(album);
    album.execute(QStringLiteral("DELETE FROM SubAlbumPhotos WHERE AlbumID = ?"), {albumId});
    album.execute(QStringLiteral("DELETE FROM SubAlbums WHERE AlbumID = ?"), {albumId});
    transaction.commit();
}

}  // namespace tresko
