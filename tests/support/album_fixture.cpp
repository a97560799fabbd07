#include "support/album_fixture.h"

namespace tresko::test {

AlbumFixture::AlbumFixture() {
    connection.open(folder.path(QStringLiteral("Data/Photo_Album.db")));
}

void AlbumFixture::addPhotos(const QStringList& pictureIds) {
    for (const QString& id : pictureIds)
        connection.execute(QStringLiteral("INSERT INTO PhotoAlbum (PictureID) VALUES (?)"), {id});
}

void AlbumFixture::addEvents(const QStringList& names) {
    for (const QString& name : names)
        connection.execute(QStringLiteral("INSERT INTO Events (EventName) VALUES (?)"), {name});
}

}  // namespace tresko::test
