// Rows found by their key and read again by key: the same few reads wherever the row stands
// among however many rows, through filters and clones, after rows went and came.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "support/album_fixture.h"

using namespace tresko;
using namespace tresko::db;

namespace {

QString photoId(int n) {
    return QStringLiteral("HD%1").arg(n, 5, 10, QLatin1Char('0'));
}

// More photos than the rows read on demand keep in memory.
constexpr int kPhotos = 600;

// The album's own statement and a sub-album's join, whose rows are written back through
// the key rather than the rowid, each read whole and on demand.
struct Source {
    const char* name;
    const char* sql;
    RowReading reading;
};

const Source kSources[] = {
    {"AlbumWhole", "SELECT * FROM PhotoAlbum ORDER BY PictureID", RowReading::Whole},
    {"AlbumOnDemand", "SELECT * FROM PhotoAlbum ORDER BY PictureID", RowReading::OnDemand},
    {"SubAlbumJoin",
     "SELECT PhotoAlbum.* FROM PhotoAlbum, SubAlbumPhotos WHERE PhotoAlbum.PictureID = SubAlbumPhotos.PhotoID AND "
     "SubAlbumPhotos.AlbumID = 1 ORDER BY SubAlbumPhotos.\"Index\"",
     RowReading::Whole},  // a join is read whole whatever is asked
};

class RecordsetKeysTest : public ::testing::TestWithParam<Source> {
protected:
    void SetUp() override {
        QStringList ids;
        for (int n = 1; n <= kPhotos; ++n) ids << photoId(n);
        album.addPhotos(ids);
        album.connection.execute(QStringLiteral("UPDATE PhotoAlbum SET Year = 1900 + CAST(substr(PictureID, 3) AS INTEGER)"));
        // Every photo in sub-album 1, in the photos' order.
        album.connection.execute(QStringLiteral("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") "
                                                "SELECT 1, PictureID, rowid FROM PhotoAlbum"));
        rs.setConnection(&album.connection);
        rs.setRowReading(GetParam().reading);
        rs.open(QString::fromLatin1(GetParam().sql));
        ASSERT_EQ(rs.recordCount(), kPhotos);
    }

    QString id() const { return rs.value("PictureID").toString(); }

    test::AlbumFixture album;
    Recordset rs;
};

TEST_P(RecordsetKeysTest, FindsAPhotoByItsKeyWhereverItStands) {
    struct Case {
        QVariant key;
        int index;  // -1: not found
    };
    const Case cases[] = {
        {photoId(1), 0},
        {photoId(kPhotos), kPhotos - 1},
        {photoId(300), 299},
        {photoId(kPhotos).toLower(), kPhotos - 1},  // as criteria compare texts
        {QStringLiteral("HD99999"), -1},
        {QVariant(), -1},
        {QString(), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rs.indexOfKey("PictureID", c.key), c.index) << c.key.toString().toStdString();
        // Not found, the cursor stays where it was.
        rs.setAbsolutePosition(5);
        EXPECT_EQ(rs.findKey("pictureid", c.key), c.index >= 0) << c.key.toString().toStdString();
        EXPECT_EQ(rs.absolutePosition(), c.index >= 0 ? c.index + 1 : 5) << c.key.toString().toStdString();
    }
    // Only the table's key finds rows so.
    EXPECT_THROW(rs.indexOfKey("Year", 1901), DbError);
    EXPECT_THROW(rs.findKey("NoSuchField", 1), DbError);
}

TEST_P(RecordsetKeysTest, KeysAreFoundThroughFiltersAndClones) {
    // Every tenth photo: HD00010, HD00020, ...
    std::vector<Bookmark> tenths;
    for (int index = 9; index < kPhotos; index += 10) tenths.push_back(rs.bookmarkAt(index));
    auto clone = rs.clone();
    clone->setFilter(tenths);
    EXPECT_EQ(clone->indexOfKey("PictureID", photoId(kPhotos)), kPhotos / 10 - 1);
    EXPECT_EQ(clone->indexOfKey("PictureID", photoId(20)), 1);
    EXPECT_EQ(clone->indexOfKey("PictureID", photoId(21)), -1);  // filtered out
    rs.setAbsolutePosition(3);
    EXPECT_TRUE(clone->findKey("PictureID", photoId(kPhotos)));
    EXPECT_EQ(clone->absolutePosition(), kPhotos / 10);
    EXPECT_EQ(rs.absolutePosition(), 3);  // the original keeps its own place
    EXPECT_EQ(rs.indexOfKey("PictureID", photoId(21)), 20);

    rs.setFilter(Criteria::equals("Year", 1900 + kPhotos - 1));
    EXPECT_EQ(rs.indexOfKey("PictureID", photoId(kPhotos - 1)), 0);
    EXPECT_EQ(rs.indexOfKey("PictureID", photoId(kPhotos)), -1);
}

TEST_P(RecordsetKeysTest, DeletedRowsAreNotFoundAndAddedOnesAre) {
    auto clone = rs.clone();
    // Deleted through a clone sharing the rows, and behind the rows' back.
    ASSERT_TRUE(clone->findKey("PictureID", photoId(kPhotos)));
    clone->deleteCurrent();
    album.connection.execute(QStringLiteral("DELETE FROM PhotoAlbum WHERE PictureID = ?"), {photoId(1)});
    EXPECT_EQ(rs.indexOfKey("PictureID", photoId(kPhotos)), -1);
    if (GetParam().reading == RowReading::OnDemand) {
        EXPECT_EQ(rs.indexOfKey("PictureID", photoId(1)), -1);  // read again: the table no longer holds it
    }
    EXPECT_EQ(rs.indexOfKey("PictureID", photoId(kPhotos - 1)), kPhotos - 2);

    if (QString::fromLatin1(GetParam().sql).contains("SubAlbumPhotos")) return;  // rows are added to the album, not a join
    clone->addNew();
    clone->setValue("PictureID", photoId(9000));
    clone->update();
    EXPECT_EQ(rs.indexOfKey("PictureID", photoId(9000)), rs.recordCount() - 1);
    // A key changed through the rows is found under its new value only.
    ASSERT_TRUE(rs.findKey("PictureID", photoId(2)));
    rs.setValue("PictureID", photoId(9001));
    rs.update();
    EXPECT_EQ(clone->indexOfKey("PictureID", photoId(2)), -1);
    EXPECT_EQ(clone->indexOfKey("PictureID", photoId(9001)), rs.absolutePosition() - 1);
}

TEST_P(RecordsetKeysTest, ReadingKeysAgainFollowsTheTableForThoseRowsOnly) {
    const bool join = QString::fromLatin1(GetParam().sql).contains("SubAlbumPhotos");
    auto clone = rs.clone();
    ASSERT_TRUE(rs.findKey("PictureID", photoId(kPhotos)));
    for (int index = 0; index < 3; ++index) rs.valueAt(index, "Description");
    // Behind the rows' back: one photo changed, one deleted, one added (to the sub-album too),
    // one that is not named changed.
    album.connection.execute(QStringLiteral("UPDATE PhotoAlbum SET Description = 'changed' WHERE PictureID IN (?, ?)"),
                             {photoId(2), photoId(3)});
    album.connection.execute(QStringLiteral("DELETE FROM PhotoAlbum WHERE PictureID = ?"), {photoId(kPhotos)});
    album.connection.execute(QStringLiteral("INSERT INTO PhotoAlbum (PictureID, Year) VALUES ('HD09000', 1990)"));
    album.connection.execute(QStringLiteral("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (1, 'HD09000', 0)"));
    QSignalSpy reset(&rs, &Recordset::rowsReset);

    rs.refreshKeys("PictureID", {photoId(2), photoId(kPhotos), QStringLiteral("HD09000"), QStringLiteral("HD99999")});
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(rs.recordCount(), kPhotos);
    EXPECT_EQ(rs.valueAt(1, "Description").toString(), "changed");
    if (GetParam().reading == RowReading::Whole) {
        EXPECT_EQ(rs.valueAt(2, "Description").toString(), "");  // not named
    }
    // The added photo joins last, whatever the statement's order; the deleted one leaves its gap.
    EXPECT_EQ(rs.indexOfKey("PictureID", QStringLiteral("HD09000")), kPhotos - 1);
    EXPECT_EQ(rs.valueAt(kPhotos - 1, "Year").toInt(), 1990);
    EXPECT_EQ(rs.indexOfKey("PictureID", photoId(kPhotos)), -1);
    EXPECT_EQ(rs.absolutePosition(), kPositionUnknown);
    EXPECT_THROW(rs.value("PictureID"), DbError);
    // The clone shares the rows: it sees them as they are now.
    EXPECT_EQ(clone->recordCount(), kPhotos);
    EXPECT_EQ(clone->valueAt(kPhotos - 1, "PictureID").toString(), "HD09000");

    // A photo taken out of the sub-album no longer matches the join: it leaves the rows.
    if (!join) return;
    album.connection.execute(QStringLiteral("DELETE FROM SubAlbumPhotos WHERE PhotoID = ?"), {photoId(5)});
    rs.refreshKeys("PictureID", {photoId(5)});
    EXPECT_EQ(rs.indexOfKey("PictureID", photoId(5)), -1);
    EXPECT_EQ(rs.recordCount(), kPhotos - 1);
}

// What a filter lets through follows the rows read again; a bookmark filter stays.
TEST_P(RecordsetKeysTest, ReadingKeysAgainKeepsTheFilters) {
    rs.setFilter(Criteria::equals("Year", 1990));
    EXPECT_EQ(rs.recordCount(), 1);
    album.connection.execute(QStringLiteral("UPDATE PhotoAlbum SET Year = 1990 WHERE PictureID = ?"), {photoId(200)});
    rs.refreshKeys("PictureID", {photoId(200)});
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.indexOfKey("PictureID", photoId(200)), 1);

    auto clone = rs.clone();
    clone->setFilter(std::vector<Bookmark>{rs.bookmarkAt(0), rs.bookmarkAt(1)});
    clone->refreshKeys("PictureID", {photoId(90)});
    EXPECT_EQ(clone->recordCount(), 2);
    EXPECT_TRUE(clone->filtered());
}

// A photo that joins the rows as one recordset reads keys again reaches every recordset sharing
// them: a clone's criteria filter lets it through, and a clone that stood past the last row
// stays there, the new row before it.
TEST_P(RecordsetKeysTest, ARowThatJoinsOnReadingKeysAgainReachesTheClones) {
    auto ofTheYear = rs.clone();
    ofTheYear->setFilter(Criteria::equals("Year", 1990));
    ASSERT_EQ(ofTheYear->recordCount(), 1);  // HD00090
    auto pastTheEnd = rs.clone();
    pastTheEnd->moveLast();
    pastTheEnd->moveNext();
    ASSERT_TRUE(pastTheEnd->eof());
    album.connection.execute(QStringLiteral("INSERT INTO PhotoAlbum (PictureID, Year) VALUES ('HD09000', 1990)"));
    album.connection.execute(QStringLiteral("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (1, 'HD09000', 0)"));

    rs.refreshKeys("PictureID", {QStringLiteral("HD09000")});
    EXPECT_EQ(pastTheEnd->recordCount(), kPhotos + 1);
    EXPECT_TRUE(pastTheEnd->eof());
    pastTheEnd->movePrevious();
    EXPECT_EQ(pastTheEnd->value("PictureID").toString(), "HD09000");
    EXPECT_EQ(ofTheYear->recordCount(), 2);
    EXPECT_EQ(ofTheYear->indexOfKey("PictureID", QStringLiteral("HD09000")), 1);
    ofTheYear->moveNext();
    ASSERT_FALSE(ofTheYear->eof());
    EXPECT_EQ(ofTheYear->value("PictureID").toString(), "HD09000");
}

// The PictureIDs a recordset lets through, in its order.
QStringList shownIds(const Recordset& rs) {
    QStringList ids;
    for (int index = 0; index < rs.recordCount(); ++index) ids << rs.valueAt(index, "PictureID").toString();
    return ids;
}

QStringList photoIds(std::initializer_list<int> numbers) {
    QStringList ids;
    for (int n : numbers) ids << photoId(n);
    return ids;
}

// Every tenth photo (HD00010, HD00020, ...) described "kept", the others "other"; the
// recordset filtered to the kept ones and standing on HD00300.
class RecordsetKeysFilterTest : public RecordsetKeysTest {
protected:
    void SetUp() override {
        RecordsetKeysTest::SetUp();
        album.connection.execute(QStringLiteral("UPDATE PhotoAlbum SET Description = CASE WHEN CAST(substr(PictureID, 3) AS "
                                                "INTEGER) % 10 = 0 THEN 'kept' ELSE 'other' END"));
        rs.requery();
        rs.setFilter(Criteria::equals("Description", "kept"));
        ASSERT_EQ(rs.recordCount(), kPhotos / 10);
        ASSERT_TRUE(rs.findKey("PictureID", photoId(300)));
    }

    // A photo the album did not hold, added behind the rows' back (last in the sub-album too).
    void addPhoto(const QString& id, const QString& description) {
        album.connection.execute(QStringLiteral("INSERT INTO PhotoAlbum (PictureID, Year, Description) VALUES (?, 1990, ?)"),
                                 {id, description});
        album.connection.execute(QStringLiteral("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (1, ?, 9999)"), {id});
    }

    void describe(const QStringList& ids, const QString& description) {
        for (const QString& id : ids)
            album.connection.execute(QStringLiteral("UPDATE PhotoAlbum SET Description = ? WHERE PictureID = ?"), {description, id});
    }

    // The kept photos (every tenth) with these changes, in the rows' order.
    static QStringList keptWith(std::initializer_list<int> joined, std::initializer_list<int> left) {
        std::vector<int> numbers;
        for (int n = 10; n <= kPhotos; n += 10) numbers.push_back(n);
        numbers.insert(numbers.end(), joined);
        std::sort(numbers.begin(), numbers.end());
        QStringList ids;
        for (int n : numbers)
            if (std::find(left.begin(), left.end(), n) == left.end()) ids << photoId(n);
        return ids;
    }
};

// The rows read again are asked again: one that now matches joins where it stands among the
// rows, one that no longer matches or went leaves, one added that matches joins last. The
// filter is asked about no other row, and the cursor stays on its own.
TEST_P(RecordsetKeysFilterTest, ReadingKeysAgainMovesThoseRowsAloneInAndOutOfACriteriaFilter) {
    describe(photoIds({15}), "kept");
    describe(photoIds({20, 100}), "other");  // HD00100 is not read again
    album.connection.execute(QStringLiteral("DELETE FROM PhotoAlbum WHERE PictureID = ?"), {photoId(590)});
    album.connection.execute(QStringLiteral("UPDATE PhotoAlbum SET Year = 1 WHERE PictureID = ?"), {photoId(400)});
    addPhoto(QStringLiteral("HD09000"), "kept");
    addPhoto(QStringLiteral("HD09001"), "other");

    rs.refreshKeys("PictureID", photoIds({15, 20, 590, 400, 25}) + QStringList{"HD09000", "HD09001"});
    QStringList expected = keptWith({15}, {20, 590});
    expected << "HD09000";
    EXPECT_EQ(shownIds(rs), expected);
    EXPECT_EQ(rs.value("PictureID").toString(), photoId(300));
    EXPECT_EQ(rs.absolutePosition(), expected.indexOf(photoId(300)) + 1);
    EXPECT_EQ(rs.valueAt(expected.indexOf(photoId(400)), "Year").toInt(), 1);
    EXPECT_EQ(rs.indexOfKey("PictureID", photoId(15)), 1);
    // Read again by a requery, the whole filter is asked again.
    rs.requery();
    EXPECT_EQ(rs.indexOfKey("PictureID", photoId(100)), -1);
    EXPECT_EQ(rs.recordCount(), expected.size() - 1);
}

// The cursor's row leaving, with a row before it: the cursor stands on the gap it left, and the
// next row is the one that followed it.
TEST_P(RecordsetKeysFilterTest, TheCursorsRowLeavingAFilterLeavesItBeforeTheRowThatFollowed) {
    struct Case {
        const char* what;
        std::function<void(const QStringList&)> leave;
    };
    const Case cases[] = {
        {"no longer matching", [&](const QStringList& ids) { describe(ids, "other"); }},
        {"deleted",
         [&](const QStringList& ids) {
             for (const QString& id : ids) album.connection.execute(QStringLiteral("DELETE FROM PhotoAlbum WHERE PictureID = ?"), {id});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rs.requery();
        ASSERT_TRUE(rs.findKey("PictureID", photoId(300)));
        const QStringList leaving = photoIds({20, 300});
        c.leave(leaving);
        rs.refreshKeys("PictureID", leaving);
        EXPECT_EQ(rs.absolutePosition(), kPositionUnknown);
        EXPECT_THROW(rs.value("PictureID"), DbError);
        rs.moveNext();
        EXPECT_EQ(id(), photoId(310));
        rs.movePrevious();
        EXPECT_EQ(id(), photoId(290));
        EXPECT_EQ(rs.recordCount(), kPhotos / 10 - 2);
        // Put back for the next case.
        for (const QString& gone : leaving)
            album.connection.execute(QStringLiteral("INSERT OR IGNORE INTO PhotoAlbum (PictureID) VALUES (?)"), {gone});
        describe(leaving, "kept");
    }
}

// A key filter lets through the rows of its keys in the rows' order, whatever the keys' order
// and case; read again, a row of its keys added joins, one gone leaves, and others never join.
TEST_P(RecordsetKeysFilterTest, AKeyFilterLetsThroughTheRowsOfItsKeysAndFollowsThemWhenReadAgain) {
    EXPECT_THROW(rs.setFilter("Year", QStringList{"1910"}), DbError);  // only the rows' key
    EXPECT_EQ(rs.recordCount(), kPhotos / 10);  // the criteria filter stayed
    rs.setFilter("pictureid", photoIds({300, 10, 590}) + QStringList{photoId(20).toLower(), "HD09000", "HD99999"});
    EXPECT_TRUE(rs.filtered());
    EXPECT_EQ(shownIds(rs), photoIds({10, 20, 300, 590}));
    EXPECT_EQ(rs.absolutePosition(), 1);
    ASSERT_TRUE(rs.findKey("PictureID", photoId(300)));

    album.connection.execute(QStringLiteral("DELETE FROM PhotoAlbum WHERE PictureID = ?"), {photoId(590)});
    describe(photoIds({10, 15}), "changed");
    addPhoto(QStringLiteral("HD09000"), "kept");
    addPhoto(QStringLiteral("HD09001"), "kept");
    rs.refreshKeys("PictureID", photoIds({590, 10, 15}) + QStringList{"HD09000", "HD09001"});
    EXPECT_EQ(shownIds(rs), photoIds({10, 20, 300}) + QStringList{"HD09000"});
    EXPECT_EQ(rs.value("PictureID").toString(), photoId(300));
    EXPECT_EQ(rs.valueAt(0, "Description").toString(), "changed");

    // Kept by a requery, and by a clone that asks for it; another clone sees every row.
    rs.requery();
    EXPECT_EQ(shownIds(rs), photoIds({10, 20, 300}) + QStringList{"HD09000"});
    auto same = std::make_unique<Recordset>();
    same->cloneFrom(rs, CloneFilter::Same);
    EXPECT_EQ(shownIds(*same), shownIds(rs));
    EXPECT_EQ(same->absolutePosition(), 1);
    EXPECT_EQ(rs.clone()->recordCount(), kPhotos + 1);
}

// Photos of the year 2000 read on demand: the first rows kept in memory, then changed behind
// the recordset's back. A walk to the last rows would push them out, and they would be read
// again with the change.
class RowsInMemory {
public:
    RowsInMemory() {
        for (int n = 1; n <= kPhotos; ++n) ids << photoId(n);
        album.addPhotos(ids);
        album.connection.execute(QStringLiteral("UPDATE PhotoAlbum SET Year = 2000"));
        rs.setConnection(&album.connection);
        rs.setRowReading(RowReading::OnDemand);
        rs.open(QStringLiteral("SELECT * FROM PhotoAlbum ORDER BY PictureID"));
    }

    void keepFirstRowsThenChangeThem() {
        for (int index = 0; index < 10; ++index) rs.valueAt(index, "Description");
        album.connection.execute(QStringLiteral("UPDATE PhotoAlbum SET Description = 'changed'"));
    }

    test::AlbumFixture album;
    QStringList ids;
    Recordset rs;
};

TEST(RecordsetKeys, FindingAKeyReadsNoOtherRow) {
    RowsInMemory rows;
    Recordset& rs = rows.rs;
    rows.keepFirstRowsThenChangeThem();
    for (int n = kPhotos; n > kPhotos - 50; --n) ASSERT_TRUE(rs.findKey("PictureID", photoId(n)));
    EXPECT_EQ(rs.absolutePosition(), kPhotos - 49);
    EXPECT_EQ(rs.valueAt(0, "Description").toString(), "");
    EXPECT_EQ(rs.valueAt(9, "Description").toString(), "");
}

// Rows read on demand, through a filter over every row: the first rows kept in memory, then
// changed behind the recordset's back. A filter asked again about every row would push them
// out, and they would be read again with the change.
TEST(RecordsetKeys, ReadingKeysAgainThroughAFilterReadsNoOtherRow) {
    struct Case {
        const char* what;
        std::function<void(Recordset&, const QStringList&)> filter;
    };
    const Case cases[] = {
        {"criteria", [](Recordset& rs, const QStringList&) { rs.setFilter(Criteria::equals("Year", 2000)); }},
        {"keys", [](Recordset& rs, const QStringList& ids) { rs.setFilter("PictureID", ids); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RowsInMemory rows;
        Recordset& rs = rows.rs;
        c.filter(rs, rows.ids);
        ASSERT_EQ(rs.recordCount(), kPhotos);
        rows.keepFirstRowsThenChangeThem();
        ASSERT_TRUE(rs.findKey("PictureID", photoId(5)));
        rows.album.connection.execute(QStringLiteral("DELETE FROM PhotoAlbum WHERE PictureID = ?"), {photoId(kPhotos)});
        rs.refreshKeys("PictureID", {photoId(kPhotos - 1), photoId(kPhotos)});
        EXPECT_EQ(rs.recordCount(), kPhotos - 1);
        EXPECT_EQ(rs.valueAt(kPhotos - 2, "Description").toString(), "changed");
        EXPECT_EQ(rs.valueAt(0, "Description").toString(), "");
        EXPECT_EQ(rs.valueAt(9, "Description").toString(), "");
        EXPECT_EQ(rs.absolutePosition(), 5);
    }
}

// A key filter finds its rows by their keys: the rows kept in memory stay there.
TEST(RecordsetKeys, AKeyFilterReadsOnlyTheRowsOfItsKeys) {
    RowsInMemory rows;
    Recordset& rs = rows.rs;
    rows.keepFirstRowsThenChangeThem();
    const auto selection = rs.clone();
    selection->setFilter("PictureID", {photoId(kPhotos), photoId(kPhotos - 300)});
    EXPECT_EQ(selection->recordCount(), 2);
    EXPECT_EQ(selection->valueAt(1, "Description").toString(), "changed");
    EXPECT_EQ(rs.valueAt(0, "Description").toString(), "");
    EXPECT_EQ(rs.valueAt(9, "Description").toString(), "");
}

TEST(RecordsetKeys, StatementsWithBoundValuesAreReadAgainWithThem) {
    test::AlbumFixture album;
    album.addPhotos({"HD00001", "HD00002", "HD00003"});
    album.connection.execute(QStringLiteral("UPDATE PhotoAlbum SET Year = 2000"));
    Recordset rs;
    rs.setConnection(&album.connection);
    rs.setRowReading(RowReading::OnDemand);
    rs.open(QStringLiteral("SELECT * FROM PhotoAlbum WHERE Year = ? ORDER BY PictureID"), {2000});
    album.connection.execute(QStringLiteral("UPDATE PhotoAlbum SET Year = 2001 WHERE PictureID = 'HD00002'"));
    rs.refreshKeys("PictureID", {"HD00002", "HD00003"});
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.indexOfKey("PictureID", "HD00003"), 1);
}

TEST(RecordsetKeys, RowsWithoutTheirTablesKeyAreNotFoundByKey) {
    test::AlbumFixture album;
    album.addPhotos({"HD00001"});
    album.connection.execute(QStringLiteral("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (1, 'HD00001', 0)"));
    const char* keyless[] = {
        "SELECT * FROM SubAlbumPhotos",                              // a table without a one-column key
        "SELECT Year, Description FROM PhotoAlbum",                  // the key not among the columns
        "SELECT PictureID || '' AS PictureID FROM PhotoAlbum",       // an expression
    };
    for (const char* sql : keyless) {
        Recordset rs;
        rs.setConnection(&album.connection);
        rs.open(QString::fromLatin1(sql));
        const QString field = rs.hasField("PhotoID") ? QStringLiteral("PhotoID") : QStringLiteral("PictureID");
        EXPECT_THROW(rs.indexOfKey(field, "HD00001"), DbError) << sql;
        EXPECT_THROW(rs.refreshKeys(field, {"HD00001"}), DbError) << sql;
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, RecordsetKeysTest, ::testing::ValuesIn(kSources),
                         [](const ::testing::TestParamInfo<Source>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Sources, RecordsetKeysFilterTest, ::testing::ValuesIn(kSources),
                         [](const ::testing::TestParamInfo<Source>& info) { return std::string(info.param.name); });

}  // namespace
