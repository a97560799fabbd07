// Build Album's first photo: the first without a year in the whole album's order, found by a
// query and gone to by its key, wherever it stands among however many photos.
#include <gtest/gtest.h>

#include <vector>

#include "album/album_data.h"
#include "support/album_fixture.h"

using namespace tresko;

namespace {

QString photoId(int n) {
    return QStringLiteral("HD%1").arg(n, 5, 10, QLatin1Char('0'));
}

// More photos than the whole album's rows keep in memory.
constexpr int kPhotos = 600;

TEST(FirstPhotoWithoutYear, IsTheFirstInTheAlbumsOrderAndNoOtherRowIsRead) {
    struct Case {
        const char* what;
        std::vector<int> withoutYear;
        int shown;  // the photo's number, and its place in the album
    };
    const Case cases[] = {
        {"every photo has a year: the first photo", {}, 1},
        {"the first photo", {1}, 1},
        {"the last photo alone", {kPhotos}, kPhotos},
        {"several: the first by number, not the first added", {450, 20, 300}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::AlbumFixture album;
        // Added from the last to the first: the album's order is not the order they were added in.
        QStringList ids;
        for (int n = kPhotos; n >= 1; --n) ids << photoId(n);
        album.addPhotos(ids);
        album.connection.execute(QStringLiteral("UPDATE PhotoAlbum SET Year = 2000"));
        for (int n : c.withoutYear)
            album.connection.execute(QStringLiteral("UPDATE PhotoAlbum SET Year = NULL WHERE PictureID = ?"), {photoId(n)});

        AlbumData data;
        data.AlbumDB.open(album.folder.path(QStringLiteral("Data/Photo_Album.db")));
        data.openWholeAlbum();
        db::Recordset& photos = data.rsPhotoAlbum;
        // The first rows kept in memory, then changed behind the rows' back: a walk over the
        // rows would push them out, and they would be read again with the change.
        for (int index = 0; index < 10; ++index) photos.valueAt(index, "Description");
        album.connection.execute(QStringLiteral("UPDATE PhotoAlbum SET Description = 'changed'"));

        data.moveToFirstPhotoWithoutYear();
        EXPECT_EQ(photos.value("PictureID").toString(), photoId(c.shown));
        EXPECT_EQ(photos.absolutePosition(), c.shown);
        EXPECT_EQ(photos.valueAt(0, "Description").toString(), "");
        EXPECT_EQ(photos.valueAt(9, "Description").toString(), "");
    }
}

}  // namespace
