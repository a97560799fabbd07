// What the system calls a socket's failure: Qt reports its own kind of error, while the user
// is told the number and description the system gives it (errno and strerror), as other
// programs on the machine would.
#pragma once

#include <QAbstractSocket>
#include <QString>

namespace tresko {

struct SocketFailure {
    int number = 0;
    QString description;
};

// The system's number and description for a kind of socket error: a refused connection is
// ECONNREFUSED (111 on Linux), a time-out ETIMEDOUT, a close by the other side ECONNRESET, a
// network error ENETUNREACH, and so on. A host name the resolver does not know has no
// errno: it is given the resolver's own number for it (HOST_NOT_FOUND) and description.
SocketFailure systemFailure(QAbstractSocket::SocketError error);

}  // namespace tresko
