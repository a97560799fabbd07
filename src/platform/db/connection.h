// A connection to one SQLite database file, with the album's collation and functions.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <set>

struct sqlite3;

namespace tresko::db {

class Recordset;

class Connection {
public:
    enum class Mode { ReadWrite, ReadOnly, Create };

    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the file; Create also makes it when missing. Throws DbError.
    void open(const QString& path, Mode mode = Mode::ReadWrite);
    // Closes every recordset that runs over this connection, then the file.
    void close();
    bool isOpen() const { return handle_ != nullptr; }
    QString path() const { return path_; }
    sqlite3* handle() const { return handle_; }

    // Runs statements that return no rows. With parameters only one statement is allowed.
    void execute(const QString& sql);
    void execute(const QString& sql, const QVariantList& params);
    // First column of the first row, or an invalid QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    int changes() const;
    qint64 lastInsertRowId() const;

    // Throws DbError with the connection's last message when rc is an error code.
    void check(int rc, const QString& what) const;

private:
    friend class Recordset;
    void attach(Recordset* recordset) { recordsets_.insert(recordset); }
    void detach(Recordset* recordset) { recordsets_.erase(recordset); }

    sqlite3* handle_ = nullptr;
    QString path_;
    std::set<Recordset*> recordsets_;
};

}  // namespace tresko::db
