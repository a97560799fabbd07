// The SMTP dialogue of the e-mail window, spoken over a TCP socket without blocking: the
// greeting, HELO, MAIL FROM, RCPT TO, DATA with the message, QUIT. Replies are read whole
// (lines buffered, a multi-line reply followed to its last line) and each step goes on only
// on its own success reply.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>

#include <optional>

#include "output/mail/mail_message.h"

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
    explicit SmtpClient(QObject* parent = nullptr);

    // Connects and sends the message; any dialogue still open is ended first. The outcome
    // comes as sent, refused or failed.
    void send(const MailServer& server, const MailMessage& message);
    // Ends the dialogue and the connection at once; nothing more is reported.
    void cancel();
    // True from send until the outcome is known.
    bool isSending() const;

signals:
    // How far the dialogue has come, 0 to 100.
    void progressed(int percent);
    // The server accepted the message.
    void sent();
    // The server answered a step with another reply than its success: the whole reply as
    // received, line breaks included. The dialogue ends with QUIT.
    void refused(const QString& reply);
    // The connection failed or the server closed it before accepting the message.
    void failed(int error, const QString& description);

private:
    enum class Step { Idle, Greeting, Helo, MailFrom, RcptTo, Data, Message, Quit };

    void readReplies();
    // The next whole reply in the buffer, its lines with their line breaks; nullopt while
    // its last line has not all arrived.
    std::optional<QByteArray> takeReply();
    void answer(const QByteArray& reply);
    void command(const QByteArray& line, Step next, int percent);
    void socketFailed();
    void end();

    QTcpSocket socket_;
    QByteArray buffer_;
    MailMessage message_;
    Step step_ = Step::Idle;
};

}  // namespace tresko
