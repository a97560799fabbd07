/*
 * Reads, in one statement, the fields the web export writes for each photo of a sub-album, in the
 * album's stored order.
 */
#include "album/web_album_rows.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace tresko {

std::vector<WebAlbumPhoto> readWebAlbumPhotos(db::Connection& album, int albumId) {
    // The INNER JOIN drops memberships without a photo row; the LEFT JOINs keep a photo that has
    // no event or place, with those fields Null.
    db::Statement rows(album, QStringLiteral(
        "SELECT PhotoAlbum.PictureID, PhotoAlbum.Year, Events.EventName, Places.PlaceName, PhotoAlbum.NamesInPhoto, "
        "PhotoAlbum.NamesCords, PhotoAlbum.Description "
        "FROM SubAlbumPhotos INNER JOIN ((PhotoAlbum LEFT JOIN Places ON PhotoAlbum.PlaceID = Places.PlaceID) "
        "LEFT JOIN Events ON PhotoAlbum.EventID = Events.EventID) ON SubAlbumPhotos.PhotoID = PhotoAlbum.PictureID "
        "WHERE SubAlbumPhotos.AlbumID = ? ORDER BY SubAlbumPhotos.\"Index\", PhotoAlbum.PictureID"));
    rows.bind(1, albumId);
    std::vector<WebAlbumPhoto> photos;
    // Only the id is turned into text; the other fields stay QVariant so Null survives.
    while (rows.step())
        photos.push_back({rows.column(0).toString(), rows.column(1), rows.column(2), rows.column(3), rows.column(4),
                          rows.column(5), rows.column(6)});
    return photos;
}

}  // namespace tresko
