#include "platform/db/criteria.h"

#include <QRegularExpression>
#include <QSet>

#include "platform/db/db_error.h"

namespace tresko::db {

struct Criteria::Node {
    enum class Kind { Compare, And, Or, In } kind = Kind::Compare;
    QSet<QString> members;  // In: lower-case texts
    QString field;
    int column = -1;
    Op op = Op::Equal;
    QVariant value;
    std::vector<std::shared_ptr<const Node>> children;
};

namespace {

using NodePtr = std::shared_ptr<const Criteria::Node>;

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

// Case-insensitive match with * or % for any run of characters and ? or _ for one.
bool likeMatch(const QString& text, const QString& pattern) {
    QString expression;
    for (const QChar c : pattern) {
        if (c == u'*' || c == u'%') expression += QStringLiteral(".*");
        else if (c == u'?' || c == u'_') expression += u'.';
        else expression += QRegularExpression::escape(QString(c));
    }
    const QRegularExpression re(QRegularExpression::anchoredPattern(expression),
                                QRegularExpression::CaseInsensitiveOption |
                                    QRegularExpression::DotMatchesEverythingOption);
    return re.match(text).hasMatch();
}

int orderOf(int comparison, Criteria::Op op) {
    switch (op) {
    case Criteria::Op::Equal: return comparison == 0;
    case Criteria::Op::NotEqual: return comparison != 0;
    case Criteria::Op::Less: return comparison < 0;
    case Criteria::Op::Greater: return comparison > 0;
    case Criteria::Op::LessOrEqual: return comparison <= 0;
    case Criteria::Op::GreaterOrEqual: return comparison >= 0;
    case Criteria::Op::Like: return false;
    }
    return false;
}

class Parser {
public:
    explicit Parser(const QString& text) : text_(text) {}

    NodePtr parse() {
        NodePtr node = parseOr();
        skipBlanks();
        if (pos_ < text_.size()) fail(QStringLiteral("unexpected text"));
        return node;
    }

private:
    [[noreturn]] void fail(const QString& why) const {
        throw DbError(QStringLiteral("Bad criteria \"%1\": %2 at %3").arg(text_, why).arg(pos_ + 1));
    }

    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_].isSpace()) ++pos_;
    }

    bool keyword(const QString& word) {
        skipBlanks();
        if (text_.mid(pos_, word.size()).compare(word, Qt::CaseInsensitive) != 0) return false;
        const qsizetype end = pos_ + word.size();
        if (end < text_.size() && (text_[end].isLetterOrNumber() || text_[end] == u'_')) return false;
        pos_ = end;
        return true;
    }

    NodePtr parseOr() {
        std::vector<NodePtr> parts{parseAnd()};
        while (keyword(QStringLiteral("OR"))) parts.push_back(parseAnd());
        return combine(Criteria::Node::Kind::Or, std::move(parts));
    }

    NodePtr parseAnd() {
        std::vector<NodePtr> parts{parseFactor()};
        while (keyword(QStringLiteral("AND"))) parts.push_back(parseFactor());
        return combine(Criteria::Node::Kind::And, std::move(parts));
    }

    static NodePtr combine(Criteria::Node::Kind kind, std::vector<NodePtr> parts) {
        if (parts.size() == 1) return parts.front();
        auto node = std::make_shared<Criteria::Node>();
        node->kind = kind;
        node->children = std::move(parts);
        return node;
    }

    NodePtr parseFactor() {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == u'(') {
            ++pos_;
            NodePtr inner = parseOr();
            skipBlanks();
            if (pos_ >= text_.size() || text_[pos_] != u')') fail(QStringLiteral("missing )"));
            ++pos_;
            return inner;
        }
        auto node = std::make_shared<Criteria::Node>();
        node->field = parseField();
        node->op = parseOp();
        node->value = parseValue();
        return node;
    }

    QString parseField() {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == u'[') {
            const qsizetype end = text_.indexOf(u']', pos_);
            if (end < 0) fail(QStringLiteral("missing ]"));
            QString name = text_.mid(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
            return name;
        }
        const qsizetype start = pos_;
        while (pos_ < text_.size() && (text_[pos_].isLetterOrNumber() || text_[pos_] == u'_')) ++pos_;
        if (pos_ == start) fail(QStringLiteral("field name expected"));
        return text_.mid(start, pos_ - start);
    }

    Criteria::Op parseOp() {
        skipBlanks();
        static const std::pair<const char*, Criteria::Op> ops[] = {
            {"<>", Criteria::Op::NotEqual}, {"<=", Criteria::Op::LessOrEqual},
            {">=", Criteria::Op::GreaterOrEqual}, {"=", Criteria::Op::Equal},
            {"<", Criteria::Op::Less}, {">", Criteria::Op::Greater}};
        for (const auto& [symbol, op] : ops) {
            const QString s = QString::fromLatin1(symbol);
            if (text_.mid(pos_, s.size()) == s) {
                pos_ += s.size();
                return op;
            }
        }
        if (keyword(QStringLiteral("LIKE"))) return Criteria::Op::Like;
        fail(QStringLiteral("comparison expected"));
    }

    QVariant parseValue() {
        skipBlanks();
        if (pos_ >= text_.size()) fail(QStringLiteral("value expected"));
        const QChar quote = text_[pos_];
        if (quote == u'\'' || quote == u'#') {
            QString value;
            ++pos_;
            while (true) {
                if (pos_ >= text_.size()) fail(QStringLiteral("unterminated text"));
                if (text_[pos_] == quote) {
                    if (quote == u'\'' && pos_ + 1 < text_.size() && text_[pos_ + 1] == quote) {
                        value += quote;
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                value += text_[pos_++];
            }
            return value;
        }
        if (keyword(QStringLiteral("Null"))) return {};
        const qsizetype start = pos_;
        if (text_[pos_] == u'-' || text_[pos_] == u'+') ++pos_;
        while (pos_ < text_.size() && (text_[pos_].isDigit() || text_[pos_] == u'.')) ++pos_;
        bool ok = false;
        const QString number = text_.mid(start, pos_ - start);
        if (!number.contains(u'.')) {
            const qlonglong whole = number.toLongLong(&ok);
            if (ok) return whole;
        }
        const double real = number.toDouble(&ok);
        if (!ok) fail(QStringLiteral("value expected"));
        return real;
    }

    QString text_;
    qsizetype pos_ = 0;
};

bool evaluate(const Criteria::Node& node, const Criteria::Cell& cell) {
    switch (node.kind) {
    case Criteria::Node::Kind::And:
        for (const auto& child : node.children)
            if (!evaluate(*child, cell)) return false;
        return true;
    case Criteria::Node::Kind::Or:
        for (const auto& child : node.children)
            if (evaluate(*child, cell)) return true;
        return false;
    case Criteria::Node::Kind::Compare:
        return criteriaMatch(cell(node.column), node.op, node.value);
    case Criteria::Node::Kind::In: {
        const QVariant value = cell(node.column);
        return value.isValid() && !value.isNull() && node.members.contains(value.toString().toLower());
    }
    }
    return false;
}

NodePtr resolve(const NodePtr& node, const Criteria::FieldIndex& fieldIndex) {
    auto copy = std::make_shared<Criteria::Node>(*node);
    if (copy->kind == Criteria::Node::Kind::Compare || copy->kind == Criteria::Node::Kind::In) {
        copy->column = fieldIndex(copy->field);
        if (copy->column < 0) throw DbError(QStringLiteral("Unknown field \"%1\" in criteria").arg(copy->field));
    } else {
        for (auto& child : copy->children) child = resolve(child, fieldIndex);
    }
    return copy;
}

}  // namespace

bool criteriaMatch(const QVariant& cell, Criteria::Op op, const QVariant& value) {
    const bool cellNull = isNull(cell);
    const bool valueNull = isNull(value);
    if (cellNull || valueNull) {
        if (op == Criteria::Op::Equal) return cellNull && valueNull;
        if (op == Criteria::Op::NotEqual) return cellNull != valueNull;
        return false;
    }
    if (op == Criteria::Op::Like) return likeMatch(cell.toString(), value.toString());
    if (isNumber(cell) || isNumber(value)) {
        bool cellOk = false;
        bool valueOk = false;
        const double a = cell.toString().trimmed().toDouble(&cellOk);
        const double b = value.toString().trimmed().toDouble(&valueOk);
        if (cellOk && valueOk) return orderOf(a < b ? -1 : (a > b ? 1 : 0), op);
        // A text that is not a number never equals a number.
        if (op == Criteria::Op::NotEqual) return true;
        if (op == Criteria::Op::Equal) return false;
    }
    return orderOf(cell.toString().compare(value.toString(), Qt::CaseInsensitive), op);
}

Criteria Criteria::parse(const QString& text) {
    Criteria criteria;
    if (!text.trimmed().isEmpty()) criteria.root_ = Parser(text).parse();
    return criteria;
}

Criteria Criteria::equals(const QString& field, const QVariant& value) {
    return compare(field, Op::Equal, value);
}

Criteria Criteria::compare(const QString& field, Op op, const QVariant& value) {
    auto node = std::make_shared<Node>();
    node->field = field;
    node->op = op;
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
    if (root_) compiled.root_ = resolve(root_, fieldIndex);
    return compiled;
}

bool Criteria::Compiled::matches(const Cell& cell) const {
    return !root_ || evaluate(*root_, cell);
}

}  // namespace tresko::db
