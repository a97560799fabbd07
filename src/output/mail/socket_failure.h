// What the user is told of a socket's failure. Qt reports its own kind of error, and most
// kinds gather several system errors, so a number is told only where the kind stands for
// one: a refused connection is the system's ECONNREFUSED. Every other failure is told in
// words that say what happened.
#pragma once

#include <QAbstractSocket>
#include <QString>

#include <optional>

namespace tresko {

struct SocketFailure {
    std::optional<int> number;  // the system's error number, where it gave one
    QString description;        // the system's description of that number, or what happened
};

// The failure the socket reports now: ECONNREFUSED (111 on Linux) with the system's words for
// a refused connection, otherwise no number and Qt's own description ("Host not found", "The
// remote host closed the connection", "Network unreachable", ...).
SocketFailure socketFailure(const QAbstractSocket& socket);

}  // namespace tresko
