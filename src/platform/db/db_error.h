// The one exception type the database layer throws: carries SQLite's message.
#pragma once

#include <QString>
#include <stdexcept>

namespace tresko::db {

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), message_(message), code_(code) {}

    QString message() const { return message_; }
    // SQLite's primary result code, 0 when the error did not come from SQLite.
    int code() const { return code_; }

private:
    QString message_;
    int code_;
};

}  // namespace tresko::db
