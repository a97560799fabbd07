// A scoped transaction: commits when commit() is called, rolls back otherwise.
#pragma once

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/logging.h"

namespace tresko::db {

class Transaction {
public:
    explicit Transaction(Connection& connection) : connection_(connection) {
        connection_.execute(QStringLiteral("BEGIN IMMEDIATE"));
    }
    ~Transaction() {
        if (!done_) {
            try {
                connection_.execute(QStringLiteral("ROLLBACK"));
            } catch (const DbError& error) {
                // The block's own error is what the user is told; SQLite rolls the
                // transaction back itself when the connection closes.
                qCWarning(logPlatform).noquote() << "A transaction could not be rolled back:" << error.message();
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit() {
        connection_.execute(QStringLiteral("COMMIT"));
        done_ = true;
    }

private:
    Connection& connection_;
    bool done_ = false;
};

}  // namespace tresko::db
