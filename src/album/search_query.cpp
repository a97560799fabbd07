/*
 * Turns search criteria into one SELECT on PhotoAlbum, with its bound parameters and a readable
 * tag. Each chosen list becomes an OR group of ID tests. The year bounds and the description
 * become tests on parameters. All groups are joined with AND, each in parentheses, so each group's
 * ORs stay inside it. The chosen sort picks the ORDER BY, which always ends in PictureID. toInt
 * turns text that is no number into 0, so yearProblem's check comes before building.
 */
#include "album/search_query.h"

#include <QRegularExpression>

#include <functional>

#include "album/names_encoding.h"

namespace tresko {

namespace {

// For places 3 and 7 this gives "PhotoAlbum.PlaceID = 3 OR PhotoAlbum.PlaceID = 7"; callers pass
// only non-empty lists.
QString anyOf(const QList<ChosenEntry>& chosen, const std::function<QString(const ChosenEntry&)>& term) {
    QStringList terms;
    for (const ChosenEntry& entry : chosen) terms << term(entry);
    return terms.join(QStringLiteral(" OR "));
}

}  // namespace

QStringList searchSortKeys() {
    return {QStringLiteral("Place"), QStringLiteral("Event"), QStringLiteral("Year"), QStringLiteral("No Sort")};
}

std::optional<QString> yearProblem(const SearchCriteria& criteria) {
    // An empty field means no bound and is let through; anything typed must be 1 to 4 digits in
    // all.
    static const QRegularExpression year(QStringLiteral("^[0-9]{1,4}$"));
    for (const QString& typed : {criteria.fromYear, criteria.toYear}) {
        if (!typed.isEmpty() && !year.match(typed).hasMatch())
            return QStringLiteral("Please type a year of 1 to 4 digits (for example 1977).");
    }
    return std::nullopt;
}

SearchStatement buildSearchStatement(const SearchCriteria& criteria) {
    SearchStatement statement;
    // The tag lists events, then places, then people, each name followed by ", ".
    for (const ChosenEntry& event : criteria.events) statement.tag += event.name + QStringLiteral(", ");
    for (const ChosenEntry& place : criteria.places) statement.tag += place.name + QStringLiteral(", ");
    for (const ChosenEntry& person : criteria.people) statement.tag += person.name + QStringLiteral(", ");

    QStringList parts;
    if (!criteria.places.isEmpty())
        parts << anyOf(criteria.places, [](const ChosenEntry& e) { return QStringLiteral("PhotoAlbum.PlaceID = %1").arg(e.id); });
    if (!criteria.events.isEmpty())
        parts << anyOf(criteria.events, [](const ChosenEntry& e) { return QStringLiteral("PhotoAlbum.EventID = %1").arg(e.id); });
    if (!criteria.people.isEmpty())
        parts << anyOf(criteria.people, [](const ChosenEntry& e) {
            // arg puts the person's code in place of %1; the outer % signs are LIKE wildcards, so
            // the code may stand anywhere in NamesInPhoto.
            return QStringLiteral("NamesInPhoto LIKE '%%1%'").arg(personCode(e.id));
        });
    if (!criteria.fromYear.isEmpty()) {
        // Parts and params are appended in the same order, so each ? meets its own value:
        // from-year, to-year, then description.
        parts << QStringLiteral("Year >= ?");
        statement.params << criteria.fromYear.toInt();
        statement.tag += QStringLiteral("From ") + criteria.fromYear + u' ';
    }
    if (!criteria.toYear.isEmpty()) {
        parts << QStringLiteral("Year <= ?");
        statement.params << criteria.toYear.toInt();
        statement.tag += QStringLiteral("To ") + criteria.toYear;
    }
    if (!criteria.description.isEmpty()) {
        // The typed text is matched as it stands: no wildcards, no regard to case.
        parts << QStringLiteral("contains(Description, ?)");
        statement.params << criteria.description;
    }
    statement.sql = QStringLiteral("SELECT * FROM PhotoAlbum");
    // With a place and a from-year this gives " WHERE (PhotoAlbum.PlaceID = 3) AND (Year >= ?)";
    // with no criteria there is no WHERE.
    for (int i = 0; i < parts.size(); ++i) statement.sql += (i == 0 ? QStringLiteral(" WHERE (") : QStringLiteral(" AND (")) + parts[i] + u')';

    // The unary plus keeps SQLite from walking the whole table through the sort key's
    // index when the criteria pick a few photos; the order is the same. Photos of equal
    // keys, and all of them without a sort, follow their numbers.
    const QString key = criteria.sortBy == QLatin1String("Place")     ? QStringLiteral("+PlaceID, ")
                        : criteria.sortBy == QLatin1String("Event")   ? QStringLiteral("+EventID, ")
                        : criteria.sortBy == QLatin1String("No Sort") ? QString()
                                                                      : QStringLiteral("+Year, ");
    // Any sortBy other than the three names sorts by year; "No Sort" leaves "ORDER BY PictureID".
    statement.sql += QStringLiteral(" ORDER BY %1PictureID").arg(key);
    return statement;
}

}  // namespace tresko
