#include "output/mail/smtp_client.h"

#include <algorithm>
#include <utility>

#include "platform/logging.h"

namespace tresko {

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
// Long enough for a server under load; a user still waits for the panel to go.
constexpr std::chrono::milliseconds kReplyTimeLimit{60000};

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
    replyTimer_.setSingleShot(true);
    replyTimer_.setInterval(kReplyTimeLimit);
    connect(&replyTimer_, &QTimer::timeout, this, &SmtpClient::replyLate);
    connect(&socket_, &QTcpSocket::readyRead, this, &SmtpClient::readReplies);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &SmtpClient::socketFailed);
    // A server that closes without an error of the socket's own still ends the dialogue.
    connect(&socket_, &QTcpSocket::disconnected, this, &SmtpClient::socketFailed);
    // A long message is still going out: the server's time to answer starts at its end.
    connect(&socket_, &QTcpSocket::bytesWritten, this, [this] {
        if (replyTimer_.isActive()) replyTimer_.start();
    });
}

SmtpClient::~SmtpClient() {
    // Aborting the socket announces its close; nothing of this client may hear it now.
    socket_.disconnect(this);
    replyTimer_.stop();
    socket_.abort();
}

void SmtpClient::setReplyTimeLimit(std::chrono::milliseconds limit) {
    replyTimer_.setInterval(limit);
}

std::chrono::milliseconds SmtpClient::replyTimeLimit() const {
    return replyTimer_.intervalAsDuration();
}

bool SmtpClient::isSending() const {
    return step_ != Step::Idle && step_ != Step::Quit;
}

void SmtpClient::send(const MailServer& server, const MailMessage& message) {
    end();
    message_ = message;
    step_ = Step::Greeting;
    emit progressed(0);
    replyTimer_.start();
    socket_.connectToHost(server.host, server.port);
}

void SmtpClient::cancel() {
    end();
}

void SmtpClient::end() {
    step_ = Step::Idle;
    buffer_.clear();
    replyTimer_.stop();
    socket_.abort();
}

void SmtpClient::readReplies() {
    // Read no further than one reply can reach, so that a flood is never held whole.
    while (step_ != Step::Idle) {
        if (const std::optional<QByteArray> reply = takeReply()) {
            answer(*reply);
            continue;
        }
        if (buffer_.size() > kLongestReply) return replyTooLong();
        const QByteArray more = socket_.read(kLongestReply + 1 - buffer_.size());
        if (more.isEmpty()) return;
        buffer_ += more;
    }
}

std::optional<QByteArray> SmtpClient::takeReply() {
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = buffer_.indexOf('\n', from);
        if (end < 0 || end >= kLongestReply) return std::nullopt;
        const QByteArray line = buffer_.mid(from, end - from);
        from = end + 1;
        // "250-..." announces another line of the same reply; "250 ..." or "250" is its last.
        const bool more = line.size() >= 4 && line[3] == '-' && isDigits(line.left(3));
        if (!more) {
            QByteArray reply = buffer_.left(from);
            buffer_.remove(0, from);
            replyTimer_.stop();
            return reply;
        }
    }
}

void SmtpClient::replyTooLong() {
    const QByteArray head = buffer_.left(kLongestReply);
    const bool answered = step_ == Step::Quit;
    end();
    if (!answered) emit refused(QString::fromUtf8(head));
}

void SmtpClient::replyLate() {
    const auto seconds = replyTimer_.intervalAsDuration().count() / 1000.0;
    // The program's own limit ran out, not the system's: there is no number to tell.
    fail({std::nullopt, QStringLiteral("The server did not answer within %1 seconds").arg(seconds)});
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
        if (!put(messageData(message_))) return;
        step_ = Step::Message;
        emit progressed(80);
        return;
    case Step::Message:
        if (!accepted("250")) break;
        // The outcome is known: a goodbye that cannot be written fails nothing.
        step_ = Step::Quit;
        command("QUIT", Step::Quit, 100);
        emit sent();
        return;
    case Step::Quit:
    case Step::Idle:
        // Whatever the server says to QUIT, the dialogue is over.
        end();
        return;
    }
    step_ = Step::Quit;
    command("QUIT", Step::Quit, 100);
    emit refused(QString::fromUtf8(reply));
}

void SmtpClient::command(const QByteArray& line, Step next, int percent) {
    if (!put(line + kLineEnd)) return;
    step_ = next;
    emit progressed(percent);
}

bool SmtpClient::put(const QByteArray& bytes) {
    if (socket_.write(bytes) == bytes.size()) {
        replyTimer_.start();
        return true;
    }
    const SocketFailure failure = socketFailure(socket_);
    fail({failure.number, QStringLiteral("Could not write to the server: %1").arg(failure.description)});
    return false;
}

void SmtpClient::socketFailed() {
    // Ended already: this is the close that ending it caused.
    if (step_ == Step::Idle) return;
    fail(socketFailure(socket_));
}

void SmtpClient::fail(const SocketFailure& failure) {
    const bool answered = step_ == Step::Quit;
    end();
    // After the outcome is known the server may close or fall silent as it likes, QUIT
    // unanswered; before it, a failure is the outcome.
    if (answered) {
        qCInfo(logOutput) << "The mail server's connection ended after its answer:" << failure.description;
        return;
    }
    emit failed(failure);
}

}  // namespace tresko
