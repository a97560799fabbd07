/*
 * Checks the caption builders: event and place join with " in ", and a year comes before the rest
 * with a comma. Empty parts drop out together with their separators, down to an empty caption when
 * all three are empty.
 */
#include <gtest/gtest.h>

#include "album/photo_caption.h"

using namespace tresko;

// Whatever a photo lacks leaves no "in", comma or dash behind.
TEST(PhotoCaption, AMissingPartLeavesNoWordOrSeparatorBehind) {
    struct Case {
        const char* year;
        const char* event;
        const char* place;
        const char* eventInPlace;
        const char* yearEventInPlace;
    };
    const Case cases[] = {
        {"2014", "Anniversary", "Ohrid", "Anniversary in Ohrid", "2014, Anniversary in Ohrid"},
        {"2014", "Anniversary", "", "Anniversary", "2014, Anniversary"},
        {"", "Wedding", "", "Wedding", "Wedding"},
        {"2014", "", "Ohrid", "Ohrid", "2014, Ohrid"},
        {"", "", "Ohrid", "Ohrid", "Ohrid"},
        {"", "Wedding", "Ohrid", "Wedding in Ohrid", "Wedding in Ohrid"},
        {"2014", "", "", "", "2014"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + "|" + c.event + "|" + c.place);
        EXPECT_EQ(eventInPlace(c.event, c.place), c.eventInPlace);
        EXPECT_EQ(yearEventInPlace(c.year, c.event, c.place), c.yearEventInPlace);
    }
    // joinPresent skips empty items wherever they stand, so no separator is doubled or left at an
    // end.
    EXPECT_EQ(joinPresent({"", "1998", "", "Birthday", ""}, " - "), "1998 - Birthday");
}
