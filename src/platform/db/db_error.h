// The one exception type the database layer throws: carries SQLite's message, its result code
// and the system's error number behind it.
#pragma once

#include <QString>
#include <stdexcept>

namespace tresko::db {

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int code = 0, int systemError = 0)
        : std::runtime_error(message.toStdString()), message_(message), code_(code), systemError_(systemError) {}

    QString message() const { return message_; }
    // SQLite's primary result code, 0 when the error did not come from SQLite.
    int code() const { return code_; }
    // The system's error number (errno) when the file system caused the failure, 0 otherwise:
    // a message decides by it (a full disk, a folder that may not be written) rather than by
    // the words of a language the user may not read. Held here, not in a subclass, so that
    // every copy of the error keeps it.
    int systemError() const { return systemError_; }

private:
    QString message_;
    int code_;
    int systemError_;
};

}  // namespace tresko::db
