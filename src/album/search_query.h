// The search statement: the chosen events, places and people, a year range, a word of
// the description and a sort order, turned into one SELECT on PhotoAlbum. Everything the
// user typed travels as a bound parameter.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace tresko {

struct ChosenEntry {
    int id = 0;
    QString name;
};

struct SearchCriteria {
    QList<ChosenEntry> events;
    QList<ChosenEntry> places;
    QList<ChosenEntry> people;
    QString fromYear;
    QString toYear;
    QString description;
    QString sortBy = QStringLiteral("Year");  // "Place", "Event", "Year" or "No Sort"
};

struct SearchStatement {
    QString sql;
    QVariantList params;
    QString tag;  // the readable criteria: events, places, people, "From y ", "To y"
};

// The sort orders offered, in the order the list shows them.
QStringList searchSortKeys();

// Years must be 1 to 4 digits; returns the message for the user when one is not.
std::optional<QString> yearProblem(const SearchCriteria& criteria);

SearchStatement buildSearchStatement(const SearchCriteria& criteria);

}  // namespace tresko
