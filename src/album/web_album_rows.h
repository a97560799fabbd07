// The photos of a sub-album as the web export writes them: what each photo page shows,
// in the album's own order.
#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace tresko {

namespace db {
class Connection;
}  // namespace db

struct WebAlbumPhoto {
    QString pictureId;
    QVariant year;  // Null stays Null in every field
    QVariant eventName;
    QVariant placeName;
    QVariant namesInPhoto;
    QVariant namesCords;
    QVariant description;
};

// The album's photos by their position (Index), ties broken by PictureID. A membership
// whose photo the album no longer holds gives no row. Throws DbError.
std::vector<WebAlbumPhoto> readWebAlbumPhotos(db::Connection& album, int albumId);

}  // namespace tresko
