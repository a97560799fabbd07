// A scoped transaction: commits when commit() is called, rolls back otherwise.
#pragma once

#include "platform/db/connection.h"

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
            } catch (...) {
                // The rollback of a failed block must not hide the original error.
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
