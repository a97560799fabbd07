/*
 * Checks how the next photo number follows from the album's highest key and which texts parse as a
 * picture key.
 */
#include <gtest/gtest.h>

#include "album/picture_id.h"

using namespace tresko;

TEST(PictureId, NextNumberFollowsTheLastKey) {
    struct Case {
        QVariant last;
        std::optional<int> next;
        QString newId;
    };
    // For example, HD00041 gives 42 and the key HD00042, and a CD key is followed the same way but
    // gives an HD key. After HD99999, five digits have no room left. A key of the wrong length or
    // prefix gives no number but a problem text.
    const std::vector<Case> cases = {
        {QString("HD00041"), 42, "HD00042"},
        {QVariant(), 1, "HD00001"},  // empty album
        {QString("HD09999"), 10000, "HD10000"},
        {QString("HD10000"), 10001, "HD10001"},
        {QString("CD00417"), 418, "HD00418"},  // only CD photos: follow the highest
        {QString("HD32767"), 32768, "HD32768"},
        {QString("HD99998"), 99999, "HD99999"},
        {QString("HD99999"), std::nullopt, ""},
        {QString("HD0001"), std::nullopt, ""},
        {QString("XY00001"), std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const NextPhotoNumber next = nextPhotoNumber(c.last);
        EXPECT_EQ(next.number, c.next) << c.last.toString().toStdString();
        if (next.number) EXPECT_EQ(newPictureId(*next.number), c.newId);
        else EXPECT_FALSE(next.problem.isEmpty());
    }
}

TEST(PictureId, OnlyHdOrCdAndFiveDigitsBecomeAKey) {
    const std::vector<std::pair<QString, bool>> cases = {
        {"HD00001", true}, {"CD12345", true}, {"hd00001", false}, {"HD0000A", false},
        {"HD000001", false}, {"../0001", false}, {"HD/0001", false}, {"", false},
    };
    // Only upper-case HD or CD followed by exactly five digits parses; lower case, letters, six
    // digits and path separators are refused.
    for (const auto& [text, valid] : cases) EXPECT_EQ(PictureId::parse(text).has_value(), valid) << text.toStdString();
    const auto cd = PictureId::parse("CD00042");
    ASSERT_TRUE(cd);
    EXPECT_TRUE(cd->onCd());
    EXPECT_EQ(cd->fileStem(), "00042");
    EXPECT_EQ(cd->text(), "CD00042");
}
