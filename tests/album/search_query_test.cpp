/*
 * Runs the SQL that buildSearchStatement makes from SearchCriteria against a fixture album of
 * seven photos. It compares the photos found, in order, and the tag text with what each case
 * expects. It also checks that description text is only bound, never written into the SQL, and
 * which year texts yearProblem accepts.
 */
#include <gtest/gtest.h>

#include "album/search_query.h"
#include "platform/db/statement.h"
#include "support/album_fixture.h"

using namespace tresko;

namespace {

// The photos a statement finds in the album, in the order it gives them.
QStringList photosFound(const db::Connection& album, const SearchStatement& statement) {
    // The statement's parameters are bound before stepping, so the SQL runs exactly as the search
    // would run it.
    db::Statement query(album, statement.sql);
    query.bindAll(statement.params);
    QStringList found;
    while (query.step()) found << query.column(0).toString();
    return found;
}

}  // namespace

TEST(SearchQuery, FindsThePhotosThatMeetEveryCriterionInTheOrderChosenAndTagsThem) {
    // Places 3 and 5, events 1 and 2, people 1, 7 and 17 by their three-digit codes.
    test::AlbumFixture album;
    // Names are stored as comma-ended three-digit codes, so person 17 is '017,' and does not match
    // HD00006's '170,'.
    album.connection.execute(
        "INSERT INTO PhotoAlbum (PictureID, Year, EventID, PlaceID, Description, NamesInPhoto) VALUES "
        "('HD00001', 1995, 2, 5, 'Tom''s cake', '001,'), "
        "('HD00002', 1990, 1, 3, 'tom''s boat', '017,007,'), "
        "('HD00003', 1992, 2, 3, '50% off', '007,'), "
        "('HD00004', 2001, 2, 4, 'Tom''s', '001,'), "
        "('HD00005', NULL, 2, 5, NULL, '007,'), "
        "('HD00006', 1993, NULL, NULL, 'Tomorrow', '170,'), "
        "('HD00007', 1998, 2, 3, '50 percent', '007,')");
    struct Case {
        const char* what;
        SearchCriteria criteria;
        QStringList found;
        QString tag;
    };
    SearchCriteria none;
    SearchCriteria placesAndEvent;
    placesAndEvent.places = {{3, "Home"}, {5, "Lake"}};
    placesAndEvent.events = {{2, "Birthday"}};
    SearchCriteria people;
    people.people = {{1, "Anna"}, {17, "Bob"}};
    SearchCriteria yearsAndWords;
    yearsAndWords.fromYear = "1990";
    yearsAndWords.toYear = "1995";
    yearsAndWords.description = "Tom's";
    yearsAndWords.sortBy = "Place";
    SearchCriteria person7;
    person7.people = {{7, "Grandpa"}};
    person7.sortBy = "No Sort";
    SearchCriteria byEvent;
    byEvent.sortBy = "Event";
    SearchCriteria everything = placesAndEvent;
    everything.people = {{7, "Grandpa"}};
    everything.toYear = "2000";
    everything.description = "50%";
    everything.sortBy = "Event";
    // With no sort chosen, photos come in year order: HD00005, with no year, comes first, then
    // 1990, 1992, 1993, 1995, 1998 and 2001. The people case finds HD00002 through '017,' and
    // HD00001 and HD00004 through '001,'.
    const std::vector<Case> cases = {
        // A photo without a year comes first; equal keys keep the order of the photos' numbers.
        {"nothing", none, {"HD00005", "HD00002", "HD00003", "HD00006", "HD00001", "HD00007", "HD00004"}, ""},
        {"places and an event", placesAndEvent, {"HD00005", "HD00003", "HD00001", "HD00007"}, "Birthday, Home, Lake, "},
        {"people", people, {"HD00002", "HD00001", "HD00004"}, "Anna, Bob, "},
        // The words match without regard to case, the quote as it stands.
        {"years and description", yearsAndWords, {"HD00002", "HD00001"}, "From 1990 To 1995"},
        {"person 7", person7, {"HD00002", "HD00003", "HD00005", "HD00007"}, "Grandpa, "},
        {"sorted by event", byEvent, {"HD00006", "HD00002", "HD00001", "HD00003", "HD00004", "HD00005", "HD00007"}, ""},
        // "%" is no wildcard: "50 percent" is not found.
        {"everything", everything, {"HD00003"}, "Birthday, Home, Lake, Grandpa, To 2000"},
    };
    for (const Case& c : cases) {
        const SearchStatement statement = buildSearchStatement(c.criteria);
        EXPECT_EQ(photosFound(album.connection, statement), c.found) << c.what;
        EXPECT_EQ(statement.tag, c.tag) << c.what;
        // The user's text reaches the statement only as a bound value.
        if (!c.criteria.description.isEmpty()) {
            // If the description text appeared in the SQL, it would have been pasted in rather
            // than bound.
            EXPECT_FALSE(statement.sql.contains(c.criteria.description)) << c.what;
        }
    }
}

// Each year may be empty or one to four plain digits. A sign, an exponent, a comma or a fifth
// digit is refused.
TEST(SearchQuery, YearsAreOneToFourDigits) {
    for (const auto& [from, to, fine] : std::vector<std::tuple<QString, QString, bool>>{
             {"1990", "", true}, {"", "5", true}, {"", "", true}, {"19a0", "", false}, {"", "12345", false},
             {"-1", "", false}, {"1e3", "", false}, {"1,990", "", false}}) {
        SearchCriteria criteria;
        criteria.fromYear = from;
        criteria.toYear = to;
        EXPECT_EQ(!yearProblem(criteria).has_value(), fine) << from.toStdString() << "/" << to.toStdString();
    }
}
