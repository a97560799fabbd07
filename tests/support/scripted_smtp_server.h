// An SMTP server of the test's own on 127.0.0.1 that follows a script: the greeting, then
// one reply for every command, and for the message once its "." line has come. A reply
// given in pieces goes out piece by piece, each written a pause after the one before, so
// that the client reads it in several packets; a reply of no pieces closes the connection,
// and so does a piece kHangUp at its turn. Past the end of the script the server is silent.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <deque>
#include <vector>

namespace tresko::test {

using ScriptedReply = std::vector<QByteArray>;

// A port on 127.0.0.1 where nothing listens: one a server has just given up.
inline quint16 closedPort() {
    QTcpServer gone;
    gone.listen(QHostAddress::LocalHost);
    return gone.serverPort();
}

// A piece of a reply that is no bytes to write but the server hanging up.
inline const QByteArray kHangUp = QByteArrayLiteral("\x7f<hang up>");

class ScriptedSmtpServer {
public:
    explicit ScriptedSmtpServer(std::vector<ScriptedReply> replies,
                                std::chrono::milliseconds pause = std::chrono::milliseconds(30))
        : replies_(replies.begin(), replies.end()), pause_(pause) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            peer_ = server_.nextPendingConnection();
            clientPort_ = peer_->peerPort();
            QObject::connect(peer_, &QTcpSocket::readyRead, [this] { read(); });
            QObject::connect(peer_, &QTcpSocket::disconnected, [this] { closed = true; });
            reply();
        });
    }

    quint16 port() const { return server_.serverPort(); }

    // The client has closed its end of the connection, as the system has it: its socket is
    // neither connected still nor left open after the server's close. Only then has it heard
    // the whole session, a close of the server's included, and reported all it will.
    bool clientClosed() const {
        if (clientPort_ == 0) return false;
        QFile connections(QStringLiteral("/proc/net/tcp"));
        if (!connections.open(QIODevice::ReadOnly)) return false;
        const auto endingIn = [](quint16 port) { return ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0'); };
        constexpr int kEstablished = 0x01;
        constexpr int kCloseWait = 0x08;
        for (const QByteArray& line : connections.readAll().split('\n')) {
            // "sl local_address rem_address st ...", addresses as hex "0100007F:1F90"
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 4 || !fields[1].endsWith(endingIn(clientPort_)) || !fields[2].endsWith(endingIn(port())))
                continue;
            const int state = fields[3].toInt(nullptr, 16);
            return state != kEstablished && state != kCloseWait;
        }
        return true;  // gone altogether
    }

    QList<QByteArray> commands;  // the lines received outside the message, without CR LF
    QByteArray message;          // what came after DATA's 354, up to the "." line, as sent
    bool closed = false;         // the connection has ended
    int piecesWritten = 0;       // the pieces of replies written so far

private:
    void read() {
        pending_ += peer_->readAll();
        for (;;) {
            if (inMessage_) {
                const qsizetype end = pending_.indexOf("\r\n.\r\n");
                if (end < 0) return;
                message = pending_.left(end + 5);
                pending_.remove(0, end + 5);
                inMessage_ = false;
            } else {
                const qsizetype end = pending_.indexOf("\r\n");
                if (end < 0) return;
                commands << pending_.left(end);
                pending_.remove(0, end + 2);
            }
            reply();
        }
    }

    void reply() {
        if (replies_.empty()) return;
        const ScriptedReply pieces = replies_.front();
        replies_.pop_front();
        if (pieces.empty()) {
            peer_->disconnectFromHost();
            return;
        }
        QByteArray whole;
        for (const QByteArray& piece : pieces) whole += piece;
        inMessage_ = whole.startsWith("354");
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            QTimer::singleShot(pause_ * int(i), peer_, [this, peer = peer_, piece = pieces[i]] {
                if (piece == kHangUp) return peer->disconnectFromHost();
                peer->write(piece);
                peer->flush();
                ++piecesWritten;
            });
        }
    }

    QTcpServer server_;
    QTcpSocket* peer_ = nullptr;
    quint16 clientPort_ = 0;
    std::deque<ScriptedReply> replies_;
    QByteArray pending_;
    bool inMessage_ = false;
    std::chrono::milliseconds pause_;
};

}  // namespace tresko::test
