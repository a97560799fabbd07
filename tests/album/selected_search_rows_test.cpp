/*
 * Checks shiftClickRun, which lists the photos between a selection anchor and the clicked row of
 * the search results. The fixture rebuilds six photos, HD00001 to HD00006, and reopens the results
 * in key order. It can then change the album and requery the results, to show that the run is
 * given only while the anchor's photo still stands at its recorded row.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "album/program_state.h"
#include "album/selected_search_rows.h"
#include "platform/db/recordset.h"
#include "support/album_fixture.h"

using namespace tresko;

namespace {

// Results HD00001 to HD00006 in key order, read as the search reads them.
class ShiftClickRunTest : public ::testing::Test {
protected:
    // Rows are read on demand from the fixture's connection, as the search reads them.
    ShiftClickRunTest() {
        results.setRowReading(db::RowReading::OnDemand);
        results.setConnection(&album.connection);
    }

    // Each case starts from the same six photos, with the recordset closed and opened again over
    // them.
    void readResults() {
        album.connection.execute(QStringLiteral("DELETE FROM PhotoAlbum"));
        album.addPhotos({"HD00001", "HD00002", "HD00003", "HD00004", "HD00005", "HD00006"});
        results.close();
        results.open(QStringLiteral("SELECT * FROM PhotoAlbum ORDER BY PictureID"));
    }

    test::AlbumFixture album;
    db::Recordset results;
};

TEST_F(ShiftClickRunTest, TheRunReachesFromTheAnchorsPhotoOnlyWhileItStandsWhereItWasClicked) {
    struct Case {
        const char* what;
        const char* changeBeneath;  // run on the album, the results then read again
        SelectionAnchor anchor;
        int clicked;
        QStringList run;
    };
    // An anchor is a photo and the 1-based row where it was clicked; HD00002 stands at row 2.
    // After HD00001 is deleted, HD00003 moves to row 2, so its anchor at row 3 no longer holds and
    // the run is empty.
    const Case cases[] = {
        {"forward", nullptr, {"HD00002", 2}, 5, {"HD00002", "HD00003", "HD00004", "HD00005"}},
        {"backward, in the order of the results", nullptr, {"HD00005", 5}, 3, {"HD00003", "HD00004", "HD00005"}},
        {"on the anchor itself", nullptr, {"HD00004", 4}, 4, {"HD00004"}},
        {"no anchor", nullptr, {}, 3, {}},
        {"a photo before the anchor went", "DELETE FROM PhotoAlbum WHERE PictureID = 'HD00001'", {"HD00003", 3}, 1, {}},
        {"the anchor's photo went", "DELETE FROM PhotoAlbum WHERE PictureID = 'HD00003'", {"HD00003", 3}, 1, {}},
        {"the anchor's place is past the results now", "DELETE FROM PhotoAlbum WHERE PictureID > 'HD00002'",
         {"HD00006", 6}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        readResults();
        if (c.changeBeneath) {
            album.connection.execute(QString::fromLatin1(c.changeBeneath));
            // The results are read again, so the rows are shifted as the album now stands.
            results.requery();
        }
        EXPECT_EQ(shiftClickRun(results, c.anchor, c.clicked), c.run);
    }
}

}  // namespace
