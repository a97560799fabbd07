#include "output/mail/socket_failure.h"

#include <netdb.h>

#include <cerrno>
#include <cstring>

namespace tresko {

namespace {

// The errno each kind stands for. A kind that gathers several causes takes the one the user
// can best act on: NetworkError, a connection that found no way to the server's network (or
// to the server, or that timed out), says the network is unreachable.
int systemNumber(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return ECONNREFUSED;
    case QAbstractSocket::RemoteHostClosedError: return ECONNRESET;
    case QAbstractSocket::SocketAccessError: return EACCES;
    case QAbstractSocket::SocketResourceError: return EMFILE;
    case QAbstractSocket::SocketTimeoutError: return ETIMEDOUT;
    case QAbstractSocket::DatagramTooLargeError: return EMSGSIZE;
    case QAbstractSocket::NetworkError: return ENETUNREACH;
    case QAbstractSocket::AddressInUseError: return EADDRINUSE;
    case QAbstractSocket::SocketAddressNotAvailableError: return EADDRNOTAVAIL;
    case QAbstractSocket::UnsupportedSocketOperationError: return EOPNOTSUPP;
    case QAbstractSocket::TemporaryError: return EAGAIN;
    default: return EIO;  // a kind the mail dialogue does not meet (a proxy, TLS) or none known
    }
}

}  // namespace

SocketFailure systemFailure(QAbstractSocket::SocketError error) {
    if (error == QAbstractSocket::HostNotFoundError)
        return {HOST_NOT_FOUND, QString::fromLocal8Bit(hstrerror(HOST_NOT_FOUND))};
    const int number = systemNumber(error);
    return {number, QString::fromLocal8Bit(std::strerror(number))};
}

}  // namespace tresko
