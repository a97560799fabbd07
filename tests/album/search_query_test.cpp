#include <gtest/gtest.h>

#include "album/search_query.h"

using namespace tresko;

TEST(SearchQuery, BuildsTheStatementWithItsClausesInOrderAndTheTag) {
    struct Case {
        const char* what;
        SearchCriteria criteria;
        QString sql;
        QVariantList params;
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
    SearchCriteria everything = placesAndEvent;
    everything.people = {{7, "Grandpa"}};
    everything.toYear = "2000";
    everything.description = "50%";
    everything.sortBy = "Event";
    const std::vector<Case> cases = {
        {"nothing", none, "SELECT * FROM PhotoAlbum  ORDER BY +Year, PictureID", {}, ""},
        {"places and an event", placesAndEvent,
         "SELECT * FROM PhotoAlbum WHERE (PhotoAlbum.PlaceID = 3 OR PhotoAlbum.PlaceID = 5) AND (PhotoAlbum.EventID = 2) "
         "ORDER BY +Year, PictureID",
         {}, "Birthday, Home, Lake, "},
        {"people", people,
         "SELECT * FROM PhotoAlbum WHERE (NamesInPhoto LIKE '%001%' OR NamesInPhoto LIKE '%017%') ORDER BY +Year, PictureID",
         {}, "Anna, Bob, "},
        {"years and description", yearsAndWords,
         "SELECT * FROM PhotoAlbum WHERE (Year >= ?) AND (Year <= ?) AND (contains(Description, ?)) ORDER BY +PlaceID, PictureID",
         {1990, 1995, "Tom's"}, "From 1990 To 1995"},
        {"person 7", person7, "SELECT * FROM PhotoAlbum WHERE (NamesInPhoto LIKE '%007%') ORDER BY PictureID, PictureID", {},
         "Grandpa, "},
        {"everything", everything,
         "SELECT * FROM PhotoAlbum WHERE (PhotoAlbum.PlaceID = 3 OR PhotoAlbum.PlaceID = 5) AND (PhotoAlbum.EventID = 2) "
         "AND (NamesInPhoto LIKE '%007%') AND (Year <= ?) AND (contains(Description, ?)) ORDER BY +EventID, PictureID",
         {2000, "50%"}, "Birthday, Home, Lake, Grandpa, To 2000"},
    };
    for (const Case& c : cases) {
        const SearchStatement statement = buildSearchStatement(c.criteria);
        EXPECT_EQ(statement.sql, c.sql) << c.what;
        EXPECT_EQ(statement.params, c.params) << c.what;
        EXPECT_EQ(statement.tag, c.tag) << c.what;
    }
}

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
