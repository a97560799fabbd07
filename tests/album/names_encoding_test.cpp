/*
 * Tests the text encodings of a photo's people. The names list is three-digit numbers, each ended
 * by a comma. The cords list is fourteen-character marks of number, dash, four-digit x, X,
 * four-digit y and comma. An empty list is an invalid QVariant rather than an empty string.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "album/names_encoding.h"

using namespace tresko;

TEST(NamesInPhoto, ListsPeopleInTheOrderAddedAndNullWhenEmpty) {
    EXPECT_EQ(peopleInPhoto(QString("001,017,")), (QList<int>{1, 17}));
    EXPECT_TRUE(peopleInPhoto(QVariant()).isEmpty());

    QVariant names = addPersonToPhoto(QVariant(), 1);
    names = addPersonToPhoto(names, 17);
    EXPECT_EQ(names.toString(), "001,017,");
    EXPECT_EQ(addPersonToPhoto(names, 17).toString(), "001,017,");  // no duplicates
    EXPECT_TRUE(isPersonListed(names, 17));
    EXPECT_FALSE(isPersonListed(names, 7));  // "017" holds no "7"

    names = removePersonFromPhoto(names, 1);
    EXPECT_EQ(names.toString(), "017,");
    names = removePersonFromPhoto(names, 17);
    EXPECT_FALSE(names.isValid());
    // Three digits hold at most 999, so 1000 throws.
    EXPECT_THROW(addPersonToPhoto(QVariant(), 1000), std::out_of_range);
}

TEST(NamesCords, MarksAreFourteenCharactersReplacedInPlace) {
    // A new person's mark is appended, with 1500 and 20 zero-padded to four digits.
    QVariant cords = markPosition(QString("001-0100X0200,"), 17, 1500, 20);
    EXPECT_EQ(cords.toString(), "001-0100X0200,017-1500X0020,");
    cords = markPosition(cords, 17, 30.4, 5760);
    EXPECT_EQ(cords.toString(), "001-0100X0200,017-0030X5760,");  // same place, rounded
    cords = markPosition(cords, 1, 4000, 10);
    EXPECT_EQ(cords.toString(), "001-4000X0010,017-0030X5760,");

    const auto mark = markedPositionOf(cords, 17);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->x, 30);
    EXPECT_EQ(mark->y, 5760);
    EXPECT_FALSE(markedPositionOf(cords, 2));

    cords = removeMarkedPosition(cords, 1);
    EXPECT_EQ(cords.toString(), "017-0030X5760,");
    EXPECT_FALSE(removeMarkedPosition(cords, 17).isValid());
    // Coordinates are clamped to 0 through 9999: -3 becomes 0000 and 12000 becomes 9999.
    EXPECT_EQ(markPosition(QVariant(), 5, -3, 12000).toString(), "005-0000X9999,");
}
