// One plain-text message as the e-mail window sends it: its envelope, the three headers it
// carries (From, To, Subject: no date, no message identifier, no MIME header) and a body of
// the typed text followed by the uuencoded photos.
#pragma once

#include <QByteArray>
#include <QString>

namespace tresko {

struct MailMessage {
    // The boxes as they stand: the headers carry them so, the envelope without the blanks
    // around the addresses.
    QString senderName;
    QString senderAddress;
    QString recipientName;
    QString recipientAddress;
    QString subject;
    QString text;            // line ends of any kind
    QByteArray attachments;  // the encoded blocks, each followed by CR LF
};

// Why the message cannot go, in a sentence for the user; empty when it can. A line break or
// another control character in a name, an address or the subject would end a command or a
// header early, and HELO names the sender's address up to its at sign.
QString mailMessageProblem(const MailMessage& message);

// What DATA sends: the headers, an empty line, the body (the text, an empty line, the
// blocks, an empty line) with every line ending in CR LF and a line that begins with "."
// given another one in front, and the "." line that ends the message.
QByteArray messageData(const MailMessage& message);

// Whether the text holds a character a mail command or header cannot carry.
bool holdsControlCharacter(const QString& text);

}  // namespace tresko
