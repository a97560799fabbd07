// A prepared SQLite statement with bound parameters, finalized when it goes away.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3_stmt;

namespace tresko::db {

class Connection;

class Statement {
public:
    Statement(const Connection& connection, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds by 1-based index. An invalid QVariant binds NULL.
    void bind(int index, const QVariant& value);
    void bindAll(const QVariantList& values);
    // Advances to the next row; false when the statement is done.
    bool step();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    QVariant column(int column) const;
    // A cell as the user reads it: NULL as empty text, numbers as written. Cheaper than
    // column() for texts and whole numbers, which SQLite hands over as UTF-8 already.
    QString text(int column) const;
    // The column of a result name, matched without regard to case; throws DbError when
    // the statement has none.
    int columnIndex(const QString& name) const;
    sqlite3_stmt* handle() const { return stmt_; }

private:
    const Connection& connection_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Reads one result cell as Null, integer, real or text.
QVariant readColumn(sqlite3_stmt* stmt, int column);

}  // namespace tresko::db
