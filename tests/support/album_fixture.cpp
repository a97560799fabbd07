/*
 * Opens the fixture's album inside its temporary program folder and fills the PhotoAlbum and
 * Events tables, each batch of inserts run inside one db::Transaction that commits after the last
 * row.
 */
#include "support/album_fixture.h"

#include "platform/db/transaction.h"

namespace tresko::test {

// folder is declared before connection, so it already exists when the constructor body opens the
// album inside it.
AlbumFixture::AlbumFixture() {
    connection.open(folder.path(QStringLiteral("Data/Photo_Album.db")));
}

void AlbumFixture::addPhotos(const QStringList& pictureIds) {
    db::Transaction transaction(connection);
    for (const QString& id : pictureIds)
        connection.execute(QStringLiteral("INSERT INTO PhotoAlbum (PictureID) VALUES (?)"), {id});
    transaction.commit();
}

void AlbumFixture::addEvents(const QStringList& names) {
    db::Transaction transaction(connection);
    for (const QString& name : names)
        connection.execute(QStringLiteral("INSERT INTO Events (EventName) VALUES (?)"), {name});
    transaction.commit();
}

}  // namespace tresko::test
