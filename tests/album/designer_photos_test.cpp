// The page designer's photo searches: by person, place or event, by year, a page at a time.
#include <gtest/gtest.h>

#include "album/designer_photos.h"
#include "platform/db/transaction.h"
#include "support/album_fixture.h"

using namespace tresko;

namespace {

// Nine photos of person 17 at place 2 and event 3, in years out of key order; around them
// photos of person 170 and 1, and of other places and events.
class DesignerPhotosTest : public ::testing::Test {
protected:
    // All rows go in under one transaction, committed at the end. For n from 1 to 9 the key is
    // HD0000n and the year is 2000 - n, so HD00001 gets 1999 and HD00009 gets 1991. The expected
    // pages start at HD00009, so results come by year, not by key.
    DesignerPhotosTest() {
        db::Transaction transaction(album.connection);
        album.connection.execute(QStringLiteral("INSERT INTO Places (PlaceName) VALUES ('Rome'), ('Oslo')"));
        album.connection.execute(QStringLiteral("INSERT INTO Events (EventName) VALUES ('Trip'), ('Party'), ('Wedding')"));
        for (int n = 1; n <= 9; ++n)
            add(QStringLiteral("HD%1").arg(n, 5, 10, QLatin1Char('0')), 2000 - n, 2, 3, QStringLiteral("001,017,"));
        // NamesInPhoto "170," holds person 170 only. The cases expect this photo among neither
        // person 17's nine matches nor person 1's ten, so a person number must match whole.
        add(QStringLiteral("HD00010"), 1990, 1, 1, QStringLiteral("170,"));
        // An empty QVariant leaves PlaceID NULL; the tip for this photo is expected as "1989,
        // Party", with no place.
        add(QStringLiteral("HD00011"), 1989, QVariant(), 2, QStringLiteral("001,"));
        transaction.commit();
    }

    void add(const QString& id, const QVariant& year, const QVariant& place, const QVariant& event, const QString& names) {
        album.connection.execute(
            QStringLiteral("INSERT INTO PhotoAlbum (PictureID, Year, PlaceID, EventID, NamesInPhoto) VALUES (?, ?, ?, ?, ?)"),
            {id, year, place, event, names});
    }

    // Reads one page of at most four photos, starting at position first counted from 0, and
    // returns their keys in the order given.
    QStringList page(const DesignerSearch& search, int first) {
        QStringList ids;
        for (const DesignerPhoto& photo : designerPhotoPage(album.connection, search, first, 4)) ids << photo.pictureId;
        return ids;
    }

    test::AlbumFixture album;
};

TEST_F(DesignerPhotosTest, FindsEachCriterionByYearAPageAtATime) {
    struct Case {
        DesignerSearch search;
        int count;
        QStringList firstPage;
        // With 9 matches, position 8 holds only the ninth; with 10 it holds the ninth and tenth;
        // with 1 it holds nothing.
        QStringList lastPage;  // from position 8
    };
    const Case cases[] = {
        {{PhotoCriterion::Person, 17}, 9, {"HD00009", "HD00008", "HD00007", "HD00006"}, {"HD00001"}},
        {{PhotoCriterion::Person, 170}, 1, {"HD00010"}, {}},
        {{PhotoCriterion::Person, 1}, 10, {"HD00011", "HD00009", "HD00008", "HD00007"}, {"HD00002", "HD00001"}},
        {{PhotoCriterion::Place, 2}, 9, {"HD00009", "HD00008", "HD00007", "HD00006"}, {"HD00001"}},
        {{PhotoCriterion::Event, 2}, 1, {"HD00011"}, {}},
        {{PhotoCriterion::Event, 3}, 9, {"HD00009", "HD00008", "HD00007", "HD00006"}, {"HD00001"}},
    };
    for (const Case& c : cases) {
        // Tags each case's failures with one number made from the criterion and the id, so the
        // failing case can be told apart.
        SCOPED_TRACE(static_cast<int>(c.search.criterion) * 1000 + c.search.id);
        EXPECT_EQ(countDesignerPhotos(album.connection, c.search), c.count);
        EXPECT_EQ(page(c.search, 0), c.firstPage);
        EXPECT_EQ(page(c.search, 8), c.lastPage);
    }
}

TEST_F(DesignerPhotosTest, TipNamesYearEventAndPlaceWithMissingOnesLeftOut) {
    const std::vector<DesignerPhoto> party = designerPhotoPage(album.connection, {PhotoCriterion::Event, 2}, 0, 4);
    ASSERT_EQ(party.size(), 1u);
    EXPECT_EQ(designerPhotoTip(party.front()), "1989, Party");
    const std::vector<DesignerPhoto> rome = designerPhotoPage(album.connection, {PhotoCriterion::Place, 1}, 0, 4);
    ASSERT_EQ(rome.size(), 1u);
    // HD00010 is the only photo at place 1 and has event 1, so its tip is expected to read the
    // year, then the event, then "in" and the place.
    EXPECT_EQ(designerPhotoTip(rome.front()), "1990, Trip in Rome");
}

}  // namespace
