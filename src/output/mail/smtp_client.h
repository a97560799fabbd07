// The SMTP dialogue of the e-mail window, spoken over a TCP socket without blocking: the
// greeting, HELO, MAIL FROM, RCPT TO, DATA with the message, QUIT. Replies are read whole
// (lines buffered, a multi-line reply followed to its last line) and each step goes on only
// on its own success reply. Every reply must come within a time limit and a size limit.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <optional>

#include "output/mail/mail_message.h"
#include "output/mail/socket_failure.h"

namespace tresko {

struct MailServer {
    QString host;
    quint16 port = 25;
};

// The server from its text: a host name, optionally followed by ":" and a port from 1 to
// 65535 (25 when none is given), the blanks around the text removed. nullopt for an empty
// host, a port that is no such number, or a control character anywhere.
std::optional<MailServer> parseMailServer(const QString& text);

class SmtpClient : public QObject {
    Q_OBJECT

public:
    // A reply longer than this is no SMTP reply: the dialogue ends with what came of it.
    static constexpr qsizetype kLongestReply = 64 * 1024;

    explicit SmtpClient(QObject* parent = nullptr);
    // Ends the connection without a word to the window.
    ~SmtpClient() override;

    // Connects and sends the message; any dialogue still open is ended first. The outcome
    // comes as sent, refused or failed.
    void send(const MailServer& server, const MailMessage& message);
    // Ends the dialogue and the connection at once; nothing more is reported.
    void cancel();
    // True from send until the outcome is known.
    bool isSending() const;

    // How long the server may take over each reply, counted from the connection or from the
    // last byte of the command it answers.
    void setReplyTimeLimit(std::chrono::milliseconds limit);
    std::chrono::milliseconds replyTimeLimit() const;

signals:
    // How far the dialogue has come, 0 to 100.
    void progressed(int percent);
    // The server accepted the message.
    void sent();
    // The server answered a step with another reply than its success: the whole reply as
    // received, line breaks included (only its first kLongestReply bytes when it went on
    // longer; the connection then ends at once). Otherwise the dialogue ends with QUIT.
    void refused(const QString& reply);
    // The connection failed, a command could not be written, the server closed it before
    // accepting the message, or it did not answer in time: what happened, with the system's
    // number only where the system gave one.
    void failed(const tresko::SocketFailure& failure);

private:
    enum class Step { Idle, Greeting, Helo, MailFrom, RcptTo, Data, Message, Quit };

    void readReplies();
    // The next whole reply in the buffer, its lines with their line breaks; nullopt while
    // its last line has not all arrived.
    std::optional<QByteArray> takeReply();
    void answer(const QByteArray& reply);
    void command(const QByteArray& line, Step next, int percent);
    // Writes to the server and starts the wait for its reply; false, with the dialogue
    // ended and the failure reported, when the socket would not take the bytes.
    bool put(const QByteArray& bytes);
    void replyTooLong();
    void replyLate();
    void socketFailed();
    // Ends the dialogue; the failure is told unless the server's answer was known already.
    void fail(const SocketFailure& failure);
    void end();

    Step step_ = Step::Idle;
    MailMessage message_;
    QByteArray buffer_;
    QTimer replyTimer_;
    // Last, so that it goes first: its closing could otherwise still reach the members above.
    QTcpSocket socket_;
};

}  // namespace tresko
