/*
 * Tests Recordset over the album fixture's photos: cursor moves and the positions reported off the
 * rows, field lookup and Null, bookmarks, clones, find, filters, edits written to the database,
 * requery, closing, and which rows on-demand reading keeps in memory. Every RecordsetTest case
 * runs once with rows read whole and once read on demand, and both must agree except where a case
 * checks rows read again from the table. Clones share rows and edits with their source while
 * keeping their own cursor and filter, so a change made through one shows in the others.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>

#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "support/album_fixture.h"

using namespace tresko;
using namespace tresko::db;

namespace {

// Every case runs with the rows read whole and read on demand: the two must not differ.
class RecordsetTest : public ::testing::TestWithParam<RowReading> {
protected:
    // The photos go in out of order so the statement's ORDER BY decides the rows. Year becomes
    // 1990 plus the photo's number (HD00003 gives 1993) and EventID the number modulo 2. So
    // HD00001, HD00003 and HD00005 have EventID 1, and HD00002 and HD00004 have 0.
    void SetUp() override {
        album.addPhotos({"HD00003", "HD00001", "HD00002", "HD00005", "HD00004"});
        album.connection.execute(QStringLiteral("UPDATE PhotoAlbum SET Year = 1990 + CAST(substr(PictureID, 3) AS INTEGER), "
                                                "EventID = CAST(substr(PictureID, 3) AS INTEGER) % 2"));
        rs.setConnection(&album.connection);
        // Set before open, so the parameter decides how this open reads the rows.
        rs.setRowReading(GetParam());
        rs.open(QStringLiteral("SELECT * FROM PhotoAlbum ORDER BY PictureID"));
    }

    // Reads PictureID at the cursor; it throws DbError when the cursor stands on no row.
    QString id() const { return rs.value("PictureID").toString(); }

    test::AlbumFixture album;
    Recordset rs;
};

TEST_P(RecordsetTest, OpensOnTheFirstRowInTheStatementsOrder) {
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_EQ(rs.absolutePosition(), 1);
    EXPECT_FALSE(rs.bof());
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(id(), "HD00001");
    // The statement text comes back exactly as it was given to open.
    EXPECT_EQ(rs.source(), "SELECT * FROM PhotoAlbum ORDER BY PictureID");
}

TEST_P(RecordsetTest, MovesAndReportsPositionsOffTheRows) {
    struct Step {
        const char* what;
        std::function<void(Recordset&)> move;
        int position;
        bool bof;
        bool eof;
    };
    // Each step starts where the one before left the cursor. Positions count from 1, and off the
    // rows the cursor reports kPositionBOF or kPositionEOF instead of clamping. For example,
    // move(20) from position 2 goes past the last of 5 rows to EOF, and movePrevious from EOF
    // comes back to row 5.
    const std::vector<Step> steps = {
        {"last", [](Recordset& r) { r.moveLast(); }, 5, false, false},
        {"past the last", [](Recordset& r) { r.moveNext(); }, kPositionEOF, false, true},
        {"next again stays past", [](Recordset& r) { r.moveNext(); }, kPositionEOF, false, true},
        {"back from past the last", [](Recordset& r) { r.movePrevious(); }, 5, false, false},
        {"first", [](Recordset& r) { r.moveFirst(); }, 1, false, false},
        {"before the first", [](Recordset& r) { r.movePrevious(); }, kPositionBOF, true, false},
        {"forward from before the first", [](Recordset& r) { r.moveNext(); }, 1, false, false},
        {"3 from the first", [](Recordset& r) { r.move(3, MoveStart::First); }, 4, false, false},
        {"-2 relative", [](Recordset& r) { r.move(-2); }, 2, false, false},
        {"20 relative", [](Recordset& r) { r.move(20); }, kPositionEOF, false, true},
        {"-1 from the last", [](Recordset& r) { r.move(-1, MoveStart::Last); }, 4, false, false},
        {"-20 relative", [](Recordset& r) { r.move(-20); }, kPositionBOF, true, false},
        {"absolute 3", [](Recordset& r) { r.setAbsolutePosition(3); }, 3, false, false},
    };
    for (const Step& step : steps) {
        step.move(rs);
        EXPECT_EQ(rs.absolutePosition(), step.position) << step.what;
        EXPECT_EQ(rs.bof(), step.bof) << step.what;
        EXPECT_EQ(rs.eof(), step.eof) << step.what;
    }
    // The full-screen window counts on "past the last" being below 2.
    rs.moveLast();
    rs.moveNext();
    EXPECT_LT(rs.absolutePosition(), 2);
    // Before the first row and past the last must stay two distinct positions.
    EXPECT_NE(kPositionBOF, kPositionEOF);
}

// With no rows the recordset is at both ends at once. moveFirst finds no row, and reading a field
// throws rather than giving Null.
TEST_P(RecordsetTest, EmptyRecordsetIsBothBofAndEof) {
    rs.open(QStringLiteral("SELECT * FROM PhotoAlbum WHERE Year > 3000"));
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_TRUE(rs.bof());
    EXPECT_TRUE(rs.eof());
    rs.moveFirst();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.value("PictureID"), DbError);
}

TEST_P(RecordsetTest, FieldNamesMatchWithoutRegardToCaseAndNullIsNotEmpty) {
    EXPECT_EQ(rs.value("pictureid").toString(), "HD00001");
    EXPECT_EQ(rs.value("YEAR").toInt(), 1991);
    // A Null Description reads as an invalid QVariant.
    EXPECT_FALSE(rs.value("Description").isValid());
    rs.setValue("Description", QString(""));
    rs.update();
    // An empty string written is kept apart from Null through update and requery, while the next
    // row still holds Null.
    EXPECT_TRUE(rs.value("Description").isValid());
    EXPECT_EQ(rs.value("Description").toString(), "");
    rs.requery();
    EXPECT_TRUE(rs.value("Description").isValid());
    rs.moveNext();
    EXPECT_FALSE(rs.value("Description").isValid());
    // An unknown field throws instead of giving Null.
    EXPECT_THROW(rs.value("NoSuchField"), DbError);
}

TEST_P(RecordsetTest, BookmarkReturnsToTheSameRow) {
    // move(2, MoveStart::First) lands on index 2, position 3: HD00003.
    rs.move(2, MoveStart::First);
    const Bookmark mark = rs.bookmark();
    rs.moveLast();
    rs.setBookmark(mark);
    EXPECT_EQ(id(), "HD00003");
}

TEST_P(RecordsetTest, CloneSharesRowsAndEditsButKeepsItsOwnPositionAndFilter) {
    rs.moveLast();
    auto clone = rs.clone();
    // A clone starts on the first row, not on the original's position 5.
    EXPECT_EQ(clone->absolutePosition(), 1);
    EXPECT_EQ(rs.absolutePosition(), 5);
    EXPECT_EQ(clone->value("PictureID").toString(), "HD00001");

    clone->setValue("Description", QStringLiteral("Beach"));
    clone->update();
    rs.moveFirst();
    // The edit made through the clone is seen through rs.
    EXPECT_EQ(rs.value("Description").toString(), "Beach");

    clone->setFilter(Criteria::equals("EventID", 1));
    // EventID 1 lets through HD00001, HD00003 and HD00005; the original keeps all 5.
    EXPECT_EQ(clone->recordCount(), 3);
    EXPECT_EQ(rs.recordCount(), 5);

    // A bookmark of one is a bookmark of the other.
    rs.move(4, MoveStart::First);
    clone->clearFilter();
    // A bookmark taken in rs moves the clone to the same row, HD00005.
    clone->setBookmark(rs.bookmark());
    EXPECT_EQ(clone->value("PictureID").toString(), "HD00005");
}

TEST_P(RecordsetTest, FindSearchesForwardFromTheCurrentRow) {
    struct Case {
        const char* field;
        QVariant value;
        int from;
        int skip;
        int found;  // position, or EOF
    };
    // from is the starting position, and skip rows are passed over before the search. So EventID 1
    // from position 1 with skip 1 passes HD00001 and finds HD00003 at 3. The search begins on the
    // current row itself (the Null Description at 2) and runs forward only. HD00002 from position
    // 3 is therefore not found, and the cursor is left at EOF.
    const std::vector<Case> cases = {
        {"PictureID", QStringLiteral("HD00004"), 1, 0, 4},
        {"PictureID", QStringLiteral("hd00004"), 1, 0, 4},  // texts compare without regard to case
        {"PictureID", QStringLiteral("HD00002"), 3, 0, kPositionEOF},  // forward only
        {"EventID", QStringLiteral("1"), 1, 0, 1},  // a number compared with a number's text, by value
        {"EventID", 1, 1, 1, 3},
        {"Description", QVariant(), 2, 0, 2},  // Null equals Null
    };
    for (const Case& c : cases) {
        rs.setAbsolutePosition(c.from);
        const QString what = QStringLiteral("%1 = %2").arg(QString::fromLatin1(c.field), c.value.toString());
        const bool found = rs.find(Criteria::equals(QString::fromLatin1(c.field), c.value), c.skip);
        EXPECT_EQ(found, c.found != kPositionEOF) << what.toStdString();
        EXPECT_EQ(rs.absolutePosition(), c.found) << what.toStdString();
    }
}

TEST_P(RecordsetTest, FindWithTypedCriteriaTakesAnyText) {
    rs.moveFirst();
    rs.setValue("Description", QStringLiteral("Grandma's 50% cake"));
    rs.update();
    // The find starts from row 1, and the quote and % in the value are matched as text, without
    // regard to case.
    rs.moveLast();
    rs.moveFirst();
    EXPECT_TRUE(rs.find(Criteria::equals("Description", QStringLiteral("grandma's 50% CAKE"))));
    EXPECT_EQ(rs.absolutePosition(), 1);
}

TEST_P(RecordsetTest, FilterByCriteriaBookmarksAndNone) {
    // hd00002 matches HD00002 without regard to case, and the cursor goes to the first row let
    // through.
    rs.setFilter(Criteria::in("PictureID", {QStringLiteral("hd00002"), QStringLiteral("HD00001")}));
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(id(), "HD00001");

    rs.clearFilter();
    std::vector<Bookmark> marks;
    rs.moveLast();
    marks.push_back(rs.bookmark());
    rs.move(1, MoveStart::First);
    marks.push_back(rs.bookmark());
    // The bookmarks were taken last row first, yet the filter gives the rows in the recordset's
    // order.
    rs.setFilter(marks);
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(id(), "HD00002");  // rows keep the recordset's order
    rs.moveNext();
    EXPECT_EQ(id(), "HD00005");

    rs.clearFilter();
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_FALSE(rs.filtered());
}

// A bookmark filter lets through only the chosen rows the recordsets still hold: a row deleted
// through another recordset sharing the rows, or by another writer and then read again by its
// key, leaves it.
TEST_P(RecordsetTest, ABookmarkFilterLosesTheRowsDeletedSince) {
    struct Case {
        const char* how;
        QString pictureId;
        std::function<void(const QString&)> remove;
        QStringList left;
    };
    const auto throughTheSharedRows = [this](const QString& pictureId) {
        // findKey moves rs onto the row, and deleteCurrent removes it from the table and from the
        // rows the clone shares.
        ASSERT_TRUE(rs.findKey("PictureID", pictureId));
        rs.deleteCurrent();
    };
    const auto byAnotherWriter = [this](const QString& pictureId) {
        album.connection.execute(QStringLiteral("DELETE FROM PhotoAlbum WHERE PictureID = ?"), {pictureId});
        // A delete made on the connection alone is not seen until refreshKeys reads that key
        // again.
        rs.refreshKeys("PictureID", {pictureId});
    };
    const Case cases[] = {
        {"deleted through a recordset sharing the rows", "HD00003", throughTheSharedRows, {"HD00002", "HD00004", "HD00005"}},
        {"deleted by another writer, read again by its key", "HD00005", byAnotherWriter, {"HD00002", "HD00004"}},
    };
    // HD00002 to HD00005 chosen.
    std::vector<Bookmark> marks;
    // bookmarkAt takes indexes 1 to 4, HD00002 to HD00005, without moving the cursor.
    for (int index = 1; index < 5; ++index) marks.push_back(rs.bookmarkAt(index));
    auto chosen = rs.clone();
    chosen->setFilter(marks);
    ASSERT_EQ(chosen->recordCount(), 4);
    // The cases run in turn on the same chosen clone, so each expected list also lacks the rows
    // that earlier cases removed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.remove(c.pictureId);
        EXPECT_EQ(chosen->recordCount(), c.left.size());
        QStringList walked;
        for (chosen->moveFirst(); !chosen->eof(); chosen->moveNext()) walked << chosen->value("PictureID").toString();
        EXPECT_EQ(walked, c.left);
        EXPECT_TRUE(chosen->filtered());
    }
}

TEST_P(RecordsetTest, LeavingAnEditedRowSavesIt) {
    // setValue alone starts an Edit, and moving off the row writes it to the table without
    // update().
    rs.setValue("Year", 1950);
    EXPECT_EQ(rs.editMode(), EditMode::Edit);
    rs.moveNext();
    EXPECT_EQ(rs.editMode(), EditMode::None);
    EXPECT_EQ(album.connection.scalar(QStringLiteral("SELECT Year FROM PhotoAlbum WHERE PictureID = 'HD00001'")).toInt(), 1950);
}

TEST_P(RecordsetTest, CancelUpdateDropsTheEdit) {
    rs.setValue("Year", 1950);
    EXPECT_EQ(rs.value("Year").toInt(), 1950);
    // cancelUpdate restores the value read, 1991, and moving afterwards writes nothing.
    rs.cancelUpdate();
    EXPECT_EQ(rs.value("Year").toInt(), 1991);
    rs.moveNext();
    EXPECT_EQ(album.connection.scalar(QStringLiteral("SELECT Year FROM PhotoAlbum WHERE PictureID = 'HD00001'")).toInt(), 1991);
}

TEST_P(RecordsetTest, AddNewPostsTheRowAndShowsGeneratedKeysAtOnce) {
    Recordset events;
    events.setConnection(&album.connection);
    events.setRowReading(GetParam());
    // The fixture added no events, so the row added below is the only one, and its EventID comes
    // from the database.
    events.open(QStringLiteral("Select * From Events Order By EventName"));
    events.addNew();
    events.setValue("EventName", QStringLiteral("Wedding"));
    events.update();
    EXPECT_EQ(events.recordCount(), 1);
    EXPECT_EQ(events.value("EventName").toString(), "Wedding");
    const qlonglong key = events.value("EventID").toLongLong();
    // The key the database gave the row is readable at once, without a requery.
    EXPECT_GT(key, 0);
    EXPECT_EQ(album.connection.scalar(QStringLiteral("SELECT EventName FROM Events WHERE EventID = ?"), {key}).toString(),
              "Wedding");

    // The database's refusal leaves the edit in place to be corrected.
    events.addNew();
    events.setValue("EventName", QStringLiteral("WEDDING"));
    // "WEDDING" duplicates "Wedding" when event names are compared without case. The throw leaves
    // the row in AddNew for correction.
    EXPECT_THROW(events.update(), DbError);
    EXPECT_EQ(events.editMode(), EditMode::AddNew);
    events.cancelUpdate();
    // cancelUpdate drops the refused row, leaving the one saved.
    EXPECT_EQ(events.recordCount(), 1);
}

TEST_P(RecordsetTest, DeleteLeavesTheCursorOnTheGapAndClonesFollow) {
    auto clone = rs.clone();
    // The clone stands on the same row that rs is about to delete.
    clone->move(2, MoveStart::First);  // HD00003
    rs.move(2, MoveStart::First);
    rs.deleteCurrent();
    EXPECT_EQ(rs.recordCount(), 4);
    // After the delete the cursor stands on the gap, with no current row to read.
    EXPECT_THROW(rs.value("PictureID"), DbError);
    rs.moveNext();
    EXPECT_EQ(id(), "HD00004");  // the row that followed, not one further
    EXPECT_EQ(clone->recordCount(), 4);
    clone->moveNext();
    // The clone also stood on the deleted row, and its next row is HD00004 too.
    EXPECT_EQ(clone->value("PictureID").toString(), "HD00004");
    EXPECT_EQ(album.connection.scalar(QStringLiteral("SELECT count(*) FROM PhotoAlbum")).toInt(), 4);

    rs.moveLast();
    rs.deleteCurrent();
    // With the last row deleted, movePrevious from the gap lands on the new last row.
    rs.movePrevious();
    EXPECT_EQ(id(), "HD00004");
}

TEST_P(RecordsetTest, DeleteFilteredRemovesOnlyThoseRows) {
    rs.setFilter(Criteria::equals("EventID", 0));
    // EventID 0 is HD00002 and HD00004; only those rows go, and they are removed from the table
    // too.
    rs.deleteFiltered();
    rs.clearFilter();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(album.connection.scalar(QStringLiteral("SELECT group_concat(PictureID) FROM PhotoAlbum ORDER BY PictureID")).toString(),
              "HD00001,HD00003,HD00005");
}

TEST_P(RecordsetTest, RequeryReadsChangesMadeElsewhereAndKeepsTheFilter) {
    rs.setFilter(Criteria::in("PictureID", {QStringLiteral("HD00001"), QStringLiteral("HD00002"), QStringLiteral("HD00003"),
                                            QStringLiteral("HD00004"), QStringLiteral("HD00005"), QStringLiteral("HD00006")}));
    // These rows are inserted on the connection only, so the rows do not see them until requery.
    album.connection.execute(QStringLiteral("INSERT INTO PhotoAlbum (PictureID, Year) VALUES ('HD00006', 1996)"));
    album.connection.execute(QStringLiteral("INSERT INTO PhotoAlbum (PictureID, Year) VALUES ('HD00007', 1900)"));
    EXPECT_EQ(rs.recordCount(), 5);
    rs.requery();
    // requery lets HD00006 through the kept filter, while HD00007 is outside it; the cursor
    // returns to position 1.
    EXPECT_EQ(rs.recordCount(), 6);
    EXPECT_EQ(rs.absolutePosition(), 1);
}

TEST_P(RecordsetTest, CloseAndOpenWithOtherSqlOnTheSameObject) {
    // rowsReset fires once across the close and the new open.
    QSignalSpy reset(&rs, &Recordset::rowsReset);
    rs.close();
    EXPECT_FALSE(rs.isOpen());
    rs.open(QStringLiteral("SELECT PictureID FROM PhotoAlbum WHERE Year = 1994"));
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(id(), "HD00004");
    EXPECT_EQ(reset.count(), 1);
}

TEST_P(RecordsetTest, ActionStatementRunsAndLeavesTheRecordsetClosed) {
    // A statement that returns no rows is run at once, and HD00002's Year becomes Null.
    rs.open(QStringLiteral("UPDATE PhotoAlbum SET Year = NULL WHERE PictureID = 'HD00002'"));
    EXPECT_FALSE(rs.isOpen());
    EXPECT_FALSE(album.connection.scalar(QStringLiteral("SELECT Year FROM PhotoAlbum WHERE PictureID = 'HD00002'")).isValid());
}

// Two rows share PhotoID HD00001, so a write going by PhotoID would touch both. The "0,1,7" shows
// that only the AlbumID 2 row was changed.
TEST_P(RecordsetTest, KeylessTableUpdatesAndDeletesByRowid) {
    album.connection.execute(QStringLiteral("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES "
                                            "(1, 'HD00001', 0), (1, 'HD00002', 1), (2, 'HD00001', 0)"));
    Recordset photos;
    photos.setConnection(&album.connection);
    photos.setRowReading(GetParam());
    photos.open(QStringLiteral("SubAlbumPhotos"), CommandType::Table);
    photos.setFilter(Criteria::equals("AlbumID", 2));
    photos.setValue("Index", 7);
    photos.update();
    EXPECT_EQ(album.connection.scalar(QStringLiteral("SELECT group_concat(\"Index\") FROM SubAlbumPhotos ORDER BY rowid")).toString(),
              "0,1,7");
    photos.clearFilter();
    // move(1, First) is the second row, the only one holding HD00002.
    photos.move(1, MoveStart::First);
    photos.deleteCurrent();
    EXPECT_EQ(album.connection.scalar(QStringLiteral("SELECT count(*) FROM SubAlbumPhotos WHERE PhotoID = 'HD00002'")).toInt(), 0);
    EXPECT_EQ(album.connection.scalar(QStringLiteral("SELECT count(*) FROM SubAlbumPhotos")).toInt(), 2);
}

// The rows come from a join, yet the edit reaches PhotoAlbum through PictureID.
TEST_P(RecordsetTest, JoinedRowsWriteBackThroughTheKey) {
    album.connection.execute(QStringLiteral("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (1, 'HD00004', 0)"));
    Recordset viewer;
    viewer.setConnection(&album.connection);
    viewer.setRowReading(GetParam());
    viewer.open(QStringLiteral("SELECT PhotoAlbum.* FROM PhotoAlbum, SubAlbumPhotos WHERE PhotoAlbum.PictureID = "
                               "SubAlbumPhotos.PhotoID AND SubAlbumPhotos.AlbumID = 1 ORDER BY SubAlbumPhotos.\"Index\""));
    ASSERT_EQ(viewer.recordCount(), 1);
    viewer.setValue("Description", QStringLiteral("joined"));
    viewer.update();
    EXPECT_EQ(album.connection.scalar(QStringLiteral("SELECT Description FROM PhotoAlbum WHERE PictureID = 'HD00004'")).toString(),
              "joined");
}

TEST_P(RecordsetTest, ClosingTheConnectionClosesItsRecordsets) {
    auto clone = rs.clone();
    QSignalSpy closed(clone.get(), &Recordset::closed);
    rs.setValue("Year", 2001);  // a pending edit is saved on the way out
    // Closing the connection closes rs and its clone, and the clone's closed signal fires once.
    album.connection.close();
    EXPECT_FALSE(rs.isOpen());
    EXPECT_FALSE(clone->isOpen());
    EXPECT_EQ(closed.count(), 1);
    // The file is opened again to show that the pending edit reached it.
    album.connection.open(album.folder.path(QStringLiteral("Data/Photo_Album.db")));
    EXPECT_EQ(album.connection.scalar(QStringLiteral("SELECT Year FROM PhotoAlbum WHERE PictureID = 'HD00001'")).toInt(), 2001);
}

TEST_P(RecordsetTest, ValueAtReadsRowsWithoutMovingTheCursor) {
    // valueAt takes a 0-based index while positions start at 1. Index 4 is HD00005, and index 5 is
    // past the 5 rows.
    rs.setAbsolutePosition(2);
    EXPECT_EQ(rs.valueAt(4, "PictureID").toString(), "HD00005");
    EXPECT_EQ(rs.absolutePosition(), 2);
    EXPECT_THROW(rs.valueAt(5, "PictureID"), DbError);
}

// Rows read on demand keep only the rows last used: one read long ago is read again from
// the table, one read just now is not.
TEST_P(RecordsetTest, RowsReadOnDemandKeepOnlyTheRowsLastUsed) {
    QStringList ids;
    // 1000 more photos, HD00010 to HD01009, make 1005 rows. Reading each in order leaves row 0 the
    // one read longest ago.
    for (int n = 10; n < 1010; ++n) ids << QStringLiteral("HD%1").arg(n, 5, 10, QLatin1Char('0'));
    album.addPhotos(ids);
    rs.requery();
    ASSERT_EQ(rs.recordCount(), 1005);
    for (int index = 0; index < rs.recordCount(); ++index) ASSERT_FALSE(rs.valueAt(index, "PictureID").isNull());
    album.connection.execute(QStringLiteral("UPDATE PhotoAlbum SET Description = 'changed'"));
    const bool onDemand = GetParam() == RowReading::OnDemand;
    // Read on demand, row 0 was pushed out and comes again from the table with the change, while
    // row 1004, read last, is still held. Read whole, no row is read again.
    EXPECT_EQ(rs.valueAt(0, "Description").toString(), onDemand ? "changed" : "");
    EXPECT_EQ(rs.valueAt(1004, "Description").toString(), "");

    // A row the table no longer holds reads as Null on demand; the whole reading still has it.
    album.connection.execute(QStringLiteral("DELETE FROM PhotoAlbum WHERE PictureID = 'HD00002'"));
    rs.moveLast();  // passes no row: HD00002 stays out of memory
    // Reading 400 more rows pushes the early rows out, so row 1 is looked up in the table again,
    // where HD00002 is gone.
    for (int index = 100; index < 500; ++index) rs.valueAt(index, "Year");
    EXPECT_EQ(rs.valueAt(1, "PictureID").isNull(), onDemand);
}

// A row written while its old place among the kept rows is the oldest is read back and
// kept: its own read never pushes it out. A change made behind the recordset's back shows
// whether the row was kept (read whole or kept: the value written) or read once more.
TEST_P(RecordsetTest, ARowWrittenAndReadAgainIsKeptWhenItWasTheOldestKept) {
    QStringList ids;
    // 252 more photos make 257 rows, and reading the first 256 in order leaves HD00001 the oldest
    // kept.
    for (int n = 10; n < 262; ++n) ids << QStringLiteral("HD%1").arg(n, 5, 10, QLatin1Char('0'));
    album.addPhotos(ids);
    rs.requery();
    ASSERT_EQ(rs.recordCount(), 257);
    // Rows 1 to 256 read, the first one the oldest kept.
    for (int index = 0; index < 256; ++index) ASSERT_FALSE(rs.valueAt(index, "PictureID").isNull());

    rs.moveFirst();
    rs.setValue("Description", QStringLiteral("written"));
    rs.update();
    // Taken before the change behind the recordset's back, this is the row as read back after
    // update.
    const QString readBack = rs.value("Description").toString();
    album.connection.execute(QStringLiteral("UPDATE PhotoAlbum SET Description = 'behind its back'"));
    EXPECT_EQ(readBack, "written");
    // The value is still "written" after the table changed, so the written row was kept, not read
    // once more.
    EXPECT_EQ(rs.value("Description").toString(), "written");
    EXPECT_EQ(rs.value("PictureID").toString(), "HD00001");
}

INSTANTIATE_TEST_SUITE_P(Readings, RecordsetTest, ::testing::Values(RowReading::Whole, RowReading::OnDemand),
                         [](const ::testing::TestParamInfo<RowReading>& info) {
                             // Names the two instantiations Whole and OnDemand in the test names.
                             return info.param == RowReading::Whole ? std::string("Whole") : std::string("OnDemand");
                         });

}  // namespace
