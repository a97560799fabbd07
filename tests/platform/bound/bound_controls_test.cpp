/*
 * Checks that bound controls show a field of the current recordset row and write user edits back
 * only when that row is left. Each test starts with three events and two photos, and only the
 * first photo has a year and an event. The tests drive a control, move the photo recordset, then
 * read the table directly to see what was written. Lists fed from a row source must refill when
 * that recordset is reopened or filtered.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "platform/bound/bound_combo.h"
#include "platform/bound/bound_text.h"
#include "platform/bound/data_list.h"
#include "platform/db/recordset.h"
#include "support/album_fixture.h"

using namespace tresko;
using namespace tresko::db;

namespace {

class BoundControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        album.addEvents({"Wedding", "Birthday", "Holiday"});
        album.addPhotos({"HD00001", "HD00002"});
        album.connection.execute(QStringLiteral("UPDATE PhotoAlbum SET Year = 1999, EventID = 1 WHERE PictureID = 'HD00001'"));
        photos.setConnection(&album.connection);
        photos.open(QStringLiteral("SELECT * FROM PhotoAlbum ORDER BY PictureID"));
        events.setConnection(&album.connection);
        // Ordering by name makes the list order Birthday, Holiday, Wedding, unlike the ID order
        // Wedding=1, Birthday=2, Holiday=3.
        events.open(QStringLiteral("Select * From Events Order By EventName"));
    }

    // Reads the table directly rather than through the recordset, so it sees only what has already
    // been written.
    QVariant stored(const QString& field, const QString& id) {
        return album.connection.scalar(QStringLiteral("SELECT %1 FROM PhotoAlbum WHERE PictureID = ?").arg(field), {id});
    }

    test::AlbumFixture album;
    Recordset photos;
    Recordset events;
};

TEST_F(BoundControlsTest, TextBoxShowsTheRowAndWritesTypedTextWhenTheRowIsLeft) {
    BoundTextBox year;
    year.bind(&photos, QStringLiteral("Year"));
    EXPECT_EQ(year.text(), "1999");
    EXPECT_FALSE(year.dataChanged());

    // Selecting first makes the typed "1987" replace "1999" instead of adding to it.
    year.selectAll();
    QTest::keyClicks(&year, "1987");
    EXPECT_TRUE(year.dataChanged());
    // Leaving the row is what writes the edit, so the stored value is checked only after the move.
    photos.moveNext();
    EXPECT_EQ(year.text(), "");  // the second photo has no year
    EXPECT_EQ(stored("Year", "HD00001").toInt(), 1987);

    // Emptied text is stored as Null.
    photos.moveFirst();
    year.clear();
    photos.moveNext();
    EXPECT_FALSE(stored("Year", "HD00001").isValid());
}

TEST_F(BoundControlsTest, TextBoxMarkedUnchangedWritesNothing) {
    BoundTextBox description;
    description.bind(&photos, QStringLiteral("Description"));
    QTest::keyClicks(&description, "not wanted");
    // Clearing the flag makes the row move skip the typed text, so the description stays Null.
    description.setDataChanged(false);
    photos.moveNext();
    EXPECT_FALSE(stored("Description", "HD00001").isValid());
}

TEST_F(BoundControlsTest, ComboShowsTheNameOfTheBoundKeyAndWritesTheChosenKey) {
    BoundCombo combo;
    combo.setRowSource(&events, QStringLiteral("EventName"), QStringLiteral("EventID"));
    combo.bind(&photos, QStringLiteral("EventID"));
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "Birthday");
    EXPECT_EQ(combo.currentText(), "Wedding");

    // Holiday is EventID 3, so 3 is what gets stored, not the list index 1.
    combo.setCurrentIndex(combo.findText("Holiday"));
    photos.moveNext();
    EXPECT_EQ(combo.currentIndex(), -1);  // no event on the second photo
    EXPECT_EQ(stored("EventID", "HD00001").toInt(), 3);
}

TEST_F(BoundControlsTest, ListsAreRefilledAfterTheRowSourceIsReopenedOrFiltered) {
    BoundCombo combo;
    combo.setRowSource(&events, QStringLiteral("EventName"), QStringLiteral("EventID"));
    DataList list;
    list.setRowSource(&events, QStringLiteral("EventName"), QStringLiteral("EventID"));
    // EventID 2 is Birthday.
    ASSERT_TRUE(list.selectBoundValue(2));
    EXPECT_EQ(list.currentItem()->text(), "Birthday");

    album.addEvents({"Graduation"});
    events.close();
    events.open(QStringLiteral("Select * From Events Order By EventName"));
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.boundValue().toInt(), 2);  // the choice survives the refill

    // The filter keeps only Holiday and Graduation, so the bound Birthday choice is lost.
    events.setFilter(db::Criteria::in("EventName", {QStringLiteral("Holiday"), QStringLiteral("Graduation")}));
    EXPECT_EQ(list.count(), 2);
    EXPECT_FALSE(list.boundValue().isValid());
}

}  // namespace
