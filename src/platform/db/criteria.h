// Find and Filter criteria, built from values (a field equal to a value, a field that
// is one of a set of texts) so that text typed by the user never has to be quoted.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace tresko::db {

class Criteria {
public:
    Criteria() = default;  // matches every row

    // Field = value, value taken as it is (an invalid QVariant means Null).
    static Criteria equals(const QString& field, const QVariant& value);
    // Field is one of the texts (compared without regard to case), for sets of any size.
    static Criteria in(const QString& field, const QStringList& values);

    bool isEmpty() const { return !root_; }

    struct Node;

    // Evaluates against one row; fieldIndex maps a name to a column, cell reads it.
    using FieldIndex = std::function<int(const QString&)>;
    using Cell = std::function<QVariant(int)>;
    class Compiled {
    public:
        bool matches(const Cell& cell) const;

    private:
        friend class Criteria;
        std::shared_ptr<const Node> root_;
    };
    // Resolves field names; throws DbError for a field the row does not have.
    Compiled compile(const FieldIndex& fieldIndex) const;

private:
    std::shared_ptr<const Node> root_;
};

// How criteria compare one cell with one value: numbers by value, texts without
// regard to case, Null only equal to Null.
bool criteriaMatch(const QVariant& cell, const QVariant& value);

}  // namespace tresko::db
