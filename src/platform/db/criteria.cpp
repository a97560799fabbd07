/*
 * Builds one-condition criteria, either a field equal to a value or a field among a set of texts,
 * and tests rows against them. A Criteria keeps its condition by field name. compile copies that
 * node, resolves the name to a column through the caller's lookup, and returns a Compiled that
 * reads each row's cells through the caller's accessor. Criteria with no condition compile to a
 * Compiled that matches every row.
 */
#include "platform/db/criteria.h"

#include <QSet>

#include "platform/db/db_error.h"

namespace tresko::db {

struct Criteria::Node {
    enum class Kind { Equal, In } kind = Kind::Equal;
    // Lowered once when built, so evaluate lowers only the cell's text before the set lookup.
    QSet<QString> members;  // In: lower-case texts
    QString field;
    int column = -1;
    QVariant value;  // Equal
};

namespace {

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::Long:
        return true;
    default:
        return false;
    }
}

bool isNull(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

bool evaluate(const Criteria::Node& node, const Criteria::Cell& cell) {
    const QVariant value = cell(node.column);
    if (node.kind == Criteria::Node::Kind::Equal) return criteriaMatch(value, node.value);
    // A Null cell never belongs to the set, even one holding an empty text.
    return !isNull(value) && node.members.contains(value.toString().toLower());
}

}  // namespace

bool criteriaMatch(const QVariant& cell, const QVariant& value) {
    const bool cellNull = isNull(cell);
    const bool valueNull = isNull(value);
    if (cellNull || valueNull) return cellNull && valueNull;
    // One numeric side is enough to compare by value: cell text "3.0" and value 3 both parse,
    // giving 3 and 3, so they match.
    if (isNumber(cell) || isNumber(value)) {
        bool cellOk = false;
        bool valueOk = false;
        const double a = cell.toString().trimmed().toDouble(&cellOk);
        const double b = value.toString().trimmed().toDouble(&valueOk);
        // A text that is not a number never equals a number.
        return cellOk && valueOk && !(a < b) && !(a > b);
    }
    return cell.toString().compare(value.toString(), Qt::CaseInsensitive) == 0;
}

Criteria Criteria::equals(const QString& field, const QVariant& value) {
    auto node = std::make_shared<Node>();
    node->field = field;
    node->value = value;
    Criteria criteria;
    criteria.root_ = node;
    return criteria;
}

Criteria Criteria::in(const QString& field, const QStringList& values) {
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::In;
    node->field = field;
    for (const QString& value : values) node->members.insert(value.toLower());
    Criteria criteria;
    criteria.root_ = node;
    return criteria;
}

Criteria::Compiled Criteria::compile(const FieldIndex& fieldIndex) const {
    Compiled compiled;
    if (!root_) return compiled;
    // A copy, so the stored node keeps column -1 and the same criteria can be compiled again for
    // rows with other columns.
    auto resolved = std::make_shared<Node>(*root_);
    resolved->column = fieldIndex(resolved->field);
    if (resolved->column < 0) throw DbError(QStringLiteral("Unknown field \"%1\" in criteria").arg(resolved->field));
    compiled.root_ = resolved;
    return compiled;
}

bool Criteria::Compiled::matches(const Cell& cell) const {
    return !root_ || evaluate(*root_, cell);
}

}  // namespace tresko::db
