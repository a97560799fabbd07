/*
 * Checks that systemFailure turns each Qt socket error into the number and description the system
 * gives for it.
 */
#include <gtest/gtest.h>

#include "output/mail/socket_failure.h"

using namespace tresko;

// Each kind of socket error the mail dialogue meets, as the system numbers and words it on Linux.
TEST(SocketFailure, IsTheSystemsNumberAndDescription) {
    // Even host-not-found and unknown errors have a number and a description here, so every error
    // listed gets both.
    const struct Case {
        QAbstractSocket::SocketError error;
        int number;
        QString description;
    } cases[] = {
        {QAbstractSocket::ConnectionRefusedError, 111, "Connection refused"},
        {QAbstractSocket::SocketTimeoutError, 110, "Connection timed out"},
        {QAbstractSocket::RemoteHostClosedError, 104, "Connection reset by peer"},
        {QAbstractSocket::NetworkError, 101, "Network is unreachable"},
        {QAbstractSocket::HostNotFoundError, 1, "Unknown host"},
        {QAbstractSocket::UnknownSocketError, 5, "Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description.toStdString());
        // SCOPED_TRACE labels the case with its description, so a failed check shows which error
        // it came from.
        const SocketFailure failure = systemFailure(c.error);
        EXPECT_EQ(failure.number, c.number);
        EXPECT_EQ(failure.description, c.description);
    }
}
