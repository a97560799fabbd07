#include "output/mail/smtp_client.h"

#include <algorithm>
#include <utility>

namespace tresko {

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
// A server that sends this much without ending a reply is not speaking SMTP.
constexpr qsizetype kLongestReply = 64 * 1024;

bool isDigits(const QByteArray& text) {
    return std::all_of(text.cbegin(), text.cend(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<MailServer> parseMailServer(const QString& text) {
    const QString server = text.trimmed();
    if (holdsControlCharacter(server)) return std::nullopt;
    const qsizetype colon = server.indexOf(u':');
    MailServer parsed{colon < 0 ? server : server.left(colon), 25};
    if (colon >= 0) {
        bool number = false;
        const int port = server.mid(colon + 1).toInt(&number);
        if (!number || port < 1 || port > 65535) return std::nullopt;
        parsed.port = static_cast<quint16>(port);
    }
    if (parsed.host.isEmpty()) return std::nullopt;
    return parsed;
}

SmtpClient::SmtpClient(QObject* parent) : QObject(parent) {
    connect(&socket_, &QTcpSocket::readyRead, this, &SmtpClient::readReplies);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &SmtpClient::socketFailed);
    // A server that closes without an error of the socket's own still ends the dialogue.
    connect(&socket_, &QTcpSocket::disconnected, this, &SmtpClient::socketFailed);
}

bool SmtpClient::isSending() const {
    return step_ != Step::Idle && step_ != Step::Quit;
}

void SmtpClient::send(const MailServer& server, const MailMessage& message) {
    end();
    message_ = message;
    step_ = Step::Greeting;
    emit progressed(0);
    socket_.connectToHost(server.host, server.port);
}

void SmtpClient::cancel() {
    end();
}

void SmtpClient::end() {
    step_ = Step::Idle;
    buffer_.clear();
    socket_.abort();
}

void SmtpClient::readReplies() {
    buffer_ += socket_.readAll();
    while (step_ != Step::Idle) {
        const std::optional<QByteArray> reply = takeReply();
        if (!reply) return;
        answer(*reply);
    }
}

std::optional<QByteArray> SmtpClient::takeReply() {
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = buffer_.indexOf('\n', from);
        if (end < 0) break;
        const QByteArray line = buffer_.mid(from, end - from);
        from = end + 1;
        // "250-..." announces another line of the same reply; "250 ..." or "250" is its last.
        const bool more = line.size() >= 4 && line[3] == '-' && isDigits(line.left(3));
        if (!more) {
            QByteArray reply = buffer_.left(from);
            buffer_.remove(0, from);
            return reply;
        }
    }
    if (buffer_.size() <= kLongestReply) return std::nullopt;
    return std::exchange(buffer_, {});
}

void SmtpClient::answer(const QByteArray& reply) {
    const QByteArray code = reply.left(3);
    const auto accepted = [&](const char* success) { return code == success; };
    switch (step_) {
    case Step::Greeting:
        if (!accepted("220")) break;
        return command("HELO " + message_.senderAddress.trimmed().section(u'@', 0, 0).toUtf8(), Step::Helo, 50);
    case Step::Helo:
        if (!accepted("250")) break;
        return command("MAIL FROM:" + message_.senderAddress.trimmed().toUtf8(), Step::MailFrom, 25);
    case Step::MailFrom:
        if (!accepted("250")) break;
        return command("RCPT TO:" + message_.recipientAddress.trimmed().toUtf8(), Step::RcptTo, 60);
    case Step::RcptTo:
        if (!accepted("250") && !accepted("251")) break;
        return command("DATA", Step::Data, 25);
    case Step::Data:
        if (!accepted("354")) break;
        socket_.write(messageData(message_));
        step_ = Step::Message;
        emit progressed(80);
        return;
    case Step::Message:
        if (!accepted("250")) break;
        command("QUIT", Step::Quit, 100);
        emit sent();
        return;
    case Step::Quit:
    case Step::Idle:
        // Whatever the server says to QUIT, the dialogue is over.
        end();
        return;
    }
    command("QUIT", Step::Quit, 100);
    emit refused(QString::fromUtf8(reply));
}

void SmtpClient::command(const QByteArray& line, Step next, int percent) {
    socket_.write(line + kLineEnd);
    step_ = next;
    emit progressed(percent);
}

void SmtpClient::socketFailed() {
    // Ended already: this is the close that ending it caused.
    if (step_ == Step::Idle) return;
    const bool answered = step_ == Step::Quit;
    const QAbstractSocket::SocketError error = socket_.error();
    const QString description = socket_.errorString();
    end();
    // After the outcome is known the server may close as it likes; before it, a close is a
    // failure like any other.
    if (!answered) emit failed(static_cast<int>(error), description);
}

}  // namespace tresko
