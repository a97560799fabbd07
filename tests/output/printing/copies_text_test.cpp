/*
 * Checks case by case how copiesFromText reads the copies field: blanks around the number, a plus
 * sign, leading zeros, a decimal point and an exponent are accepted, the value is rounded half to
 * even, and text that is no finite number, or that rounds outside 1 to 32767, gives no count.
 */
#include <gtest/gtest.h>

#include "output/printing/copies_text.h"

using namespace tresko;

TEST(CopiesText, IsReadAsASixteenBitNumberRoundedHalfToEven) {
    const struct Case {
        const char* typed;
        // std::nullopt where the text must give no count.
        std::optional<int> copies;
    } cases[] = {
        {"2", 2},
        {"2.0", 2},
        {" 2", 2},
        {"2 ", 2},
        {"\t3\t", 3},
        {"+3", 3},
        {"007", 7},
        {"2.5", 2},  // a half goes to the even neighbour
        {"3.5", 4},
        {"2.51", 3},
        {"1.4", 1},
        {"0.5", std::nullopt},  // rounds to 0
        {".5e1", 5},
        {"1e2", 100},
        {"101", 101},
        {"32767", 32767},
        {"32767.4", 32767},
        {"32767.5", std::nullopt},  // rounds past the range
        {"32768", std::nullopt},
        {"0", std::nullopt},
        {"-3", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"two", std::nullopt},
        {"2x", std::nullopt},
        {"2,0", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e400", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(copiesFromText(QString::fromLatin1(c.typed)), c.copies);
    }
}
