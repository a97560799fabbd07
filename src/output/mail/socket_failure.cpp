#include "output/mail/socket_failure.h"

#include <cerrno>
#include <cstring>

namespace tresko {

SocketFailure socketFailure(const QAbstractSocket& socket) {
    // Qt gives this kind for a connection the system refused, and for nothing else the mail
    // dialogue meets.
    if (socket.error() == QAbstractSocket::ConnectionRefusedError)
        return {ECONNREFUSED, QString::fromLocal8Bit(std::strerror(ECONNREFUSED))};
    return {std::nullopt, socket.errorString()};
}

}  // namespace tresko
