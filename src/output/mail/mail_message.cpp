/*
 * Builds the bytes that DATA sends for a MailMessage, and checks beforehand whether its fields can
 * be sent. messageData writes the three headers and an empty line. It passes the body through
 * transparentLines, which turns every line end into CR LF and doubles a leading period, and then
 * adds the closing "." line.
 */
#include "output/mail/mail_message.h"

#include <algorithm>
#include <utility>

namespace tresko {

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

QByteArray header(const char* name, const QString& value) {
    return QByteArray(name) + value.toUtf8() + kLineEnd;
}

// Every line end (CR LF, LF or CR alone) becomes CR LF, and a line that begins with "."
// gets a second one, so that no line of the text ends the message or loses its period.
QByteArray transparentLines(const QByteArray& body) {
    QByteArray out;
    out.reserve(body.size() + body.size() / 32 + 4);
    bool lineStart = true;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\r' || c == '\n') {
            // A CR directly followed by LF counts as one line end: "a\r\nb" gives one CR LF, while
            // a lone CR or LF each give one of their own.
            if (c == '\r' && i + 1 < body.size() && body[i + 1] == '\n') ++i;
            out += kLineEnd;
            lineStart = true;
            continue;
        }
        // A line ".x" is sent as "..x", so the server cannot read it as the end of the message.
        if (lineStart && c == '.') out += '.';
        out += c;
        lineStart = false;
    }
    return out;
}

}  // namespace

bool holdsControlCharacter(const QString& text) {
    // Other_Control covers CR, LF and tab.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString mailMessageProblem(const MailMessage& message) {
    const std::pair<const QString*, const char*> fields[] = {
        {&message.senderName, "sender's name"},         {&message.senderAddress, "sender's e-mail address"},
        {&message.recipientName, "recipient's name"},   {&message.recipientAddress, "recipient's e-mail address"},
        {&message.subject, "subject"}};
    for (const auto& [text, name] : fields)
        if (holdsControlCharacter(*text))
            return QStringLiteral("The %1 may not hold a line break or another control character.").arg(QLatin1String(name));
    // The address is checked only after every field is free of control characters, so the first
    // problem found is the one reported.
    if (!message.senderAddress.contains(u'@'))
        return QStringLiteral("Please enter your own e-mail address as the sender, with its @ sign.");
    return {};
}

QByteArray messageData(const MailMessage& message) {
    QByteArray data = header("From:", message.senderName + QStringLiteral(" <") + message.senderAddress + u'>');
    data += header("To:", message.recipientName + QStringLiteral(" <") + message.recipientAddress + u'>');
    data += header("Subject:", message.subject) + kLineEnd;
    // Only the body goes through transparentLines; the headers above it are written as they are.
    data += transparentLines(message.text.toUtf8() + kLineEnd + kLineEnd + message.attachments + kLineEnd);
    // The end line is added after the body's transformation, so its period is not doubled.
    data += "." + kLineEnd;
    return data;
}

}  // namespace tresko
