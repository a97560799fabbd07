#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

#include "album/sub_album_rows.h"
#include "platform/db/db_error.h"
#include "support/album_fixture.h"

using namespace tresko;

namespace {

// Four photos of a sub-album, stored out of every other order; one has no event, one no
// place, one is a real year, and one membership names a photo the album no longer holds.
class SubAlbumRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        album.addPhotos({"HD00001", "HD00002", "HD00003"});
        album.connection.execute(QStringLiteral(
            "INSERT INTO Events (EventID, EventName) VALUES (1, 'Zoo trip'), (2, 'Anna''s wedding');"
            "INSERT INTO Places (PlaceID, PlaceName) VALUES (1, 'Bled'), (2, 'Ohrid');"
            "UPDATE PhotoAlbum SET Year = 1994, EventID = 1, PlaceID = 2 WHERE PictureID = 'HD00001';"
            "UPDATE PhotoAlbum SET Year = 1987, EventID = NULL, PlaceID = 1 WHERE PictureID = 'HD00002';"
            "UPDATE PhotoAlbum SET Year = 2001.5, EventID = 2, PlaceID = NULL WHERE PictureID = 'HD00003';"
            "INSERT INTO SubAlbums (AlbumID, AlbumName) VALUES (7, 'Summers'), (8, 'Other');"
            "INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES "
            "(7, 'HD00003', 0), (7, 'HD00009', 1), (7, 'HD00001', 2), (7, 'HD00002', 3), (8, 'HD00002', 0)"));
    }

    test::AlbumFixture album;
};

QStringList tags(const std::vector<SubAlbumPhoto>& photos) {
    QStringList out;
    for (const SubAlbumPhoto& photo : photos) out << photo.tag;
    return out;
}

TEST_F(SubAlbumRowsTest, ReadsTheGridsTextsInEachOrder) {
    struct Case {
        SubAlbumOrder order;
        QStringList tags;
    };
    const Case cases[] = {
        {SubAlbumOrder::Stored, {"HD00003", "HD00009", "HD00001", "HD00002"}},
        // The photo the album no longer holds has no year, event, place or number of its
        // own: it sorts first in every order but the stored one.
        {SubAlbumOrder::ByYear, {"HD00009", "HD00002", "HD00001", "HD00003"}},
        {SubAlbumOrder::ByEvent, {"HD00009", "HD00002", "HD00003", "HD00001"}},
        {SubAlbumOrder::ByPlace, {"HD00009", "HD00003", "HD00002", "HD00001"}},
        {SubAlbumOrder::ByScanOrder, {"HD00009", "HD00001", "HD00002", "HD00003"}},
    };
    for (const Case& c : cases) {
        const std::vector<SubAlbumPhoto> photos = readSubAlbumPhotos(album.connection, 7, c.order);
        EXPECT_EQ(tags(photos), c.tags) << int(c.order);
    }
}

TEST_F(SubAlbumRowsTest, MissingPartsLeaveNoSeparatorsAndNumbersReadAsWritten) {
    const std::vector<SubAlbumPhoto> photos = readSubAlbumPhotos(album.connection, 7, SubAlbumOrder::Stored);
    ASSERT_EQ(photos.size(), 4u);
    EXPECT_EQ(photos[0].toolTip, "2001.5, Anna's wedding");
    EXPECT_EQ(photos[1].toolTip, "");
    EXPECT_EQ(photos[2].toolTip, "1994, Zoo trip in Ohrid");
    EXPECT_EQ(photos[3].toolTip, "1987, Bled");
}

TEST_F(SubAlbumRowsTest, AnEmptyOrUnknownAlbumHasNoPhotos) {
    EXPECT_TRUE(readSubAlbumPhotos(album.connection, 99, SubAlbumOrder::Stored).empty());
    album.connection.execute(QStringLiteral("DELETE FROM SubAlbumPhotos WHERE AlbumID = 8"));
    EXPECT_TRUE(readSubAlbumPhotos(album.connection, 8, SubAlbumOrder::ByYear).empty());
}

TEST_F(SubAlbumRowsTest, AClosedAlbumIsAnError) {
    album.connection.close();
    EXPECT_THROW(readSubAlbumPhotos(album.connection, 7, SubAlbumOrder::Stored), db::DbError);
}

}  // namespace
