/*
 * Checks three parts of a message before it is sent. messageData must build the mail text from a
 * MailMessage. mailMessageProblem must refuse bad header fields. parseMailServer must read a host
 * with an optional port. Each message case starts from the letter() fixture and changes one field,
 * so a failure points at that field.
 */
#include <gtest/gtest.h>

#include "output/mail/mail_message.h"
#include "output/mail/smtp_client.h"

using namespace tresko;

namespace {

// This one letter covers line-break conversion and period doubling at once. The sender address
// keeps its surrounding blanks. The text mixes bare line feeds, a lone carriage return and lines
// that start with periods. The attachment block holds a line that starts with a period.
MailMessage letter() {
    MailMessage message;
    message.senderName = QStringLiteral("Ann Smith");
    message.senderAddress = QStringLiteral(" ann@example.org ");
    message.recipientName = QStringLiteral("Bob");
    message.recipientAddress = QStringLiteral("bob@example.net");
    message.subject = QStringLiteral("Pictures From My Album: Holiday");
    message.text = QStringLiteral("Hello\n.\n..two\rend\r\n");
    message.attachments = "begin 664 00012.jpg\r\n.+\r\n`\r\nend\r\n\r\n";
    return message;
}

}  // namespace

// Tracing the letter: the text line "." becomes "..", "..two" becomes "...two", and the lone CR
// before "end" becomes a full CRLF. The attachment line ".+" becomes "..+", so blocks are doubled
// like the text. Headers have no blank after the colon, and addresses stay inside the angle
// brackets exactly as typed. After the attachments comes one more break, then the line of a single
// period.
TEST(MailMessage, ThreeHeadersThenTheTextAndTheBlocksWithTheirPeriodsDoubled) {
    EXPECT_EQ(messageData(letter()),
              "From:Ann Smith < ann@example.org >\r\n"
              "To:Bob <bob@example.net>\r\n"
              "Subject:Pictures From My Album: Holiday\r\n"
              "\r\n"
              "Hello\r\n"
              "..\r\n"
              "...two\r\n"
              "end\r\n"
              "\r\n\r\n"
              "begin 664 00012.jpg\r\n"
              "..+\r\n"
              "`\r\n"
              "end\r\n"
              "\r\n"
              "\r\n"
              ".\r\n");
}

// With no name, the header still reads "From: <", so the blank before "<" is written whatever the
// name. A text with no closing break gains one. With no attachments, the two separating breaks
// still come before the final period line.
TEST(MailMessage, AnEmptyNameLeavesTheBlankBeforeTheAddress) {
    MailMessage message = letter();
    message.senderName.clear();
    message.text = QStringLiteral("Hi");
    message.attachments.clear();
    EXPECT_TRUE(messageData(message).startsWith("From: < ann@example.org >\r\n"));
    EXPECT_TRUE(messageData(message).endsWith("\r\n\r\nHi\r\n\r\n\r\n.\r\n"));
}

// Every header field is refused for any control character, not only CR and LF: the subject, both
// names and both addresses. The cases that add a Bcc header or an RCPT TO command show what a
// break there would carry into the headers or the dialogue.
TEST(MailMessage, RefusesControlCharactersAndASenderWithoutAtSign) {
    struct Case {
        const char* name;
        std::function<void(MailMessage&)> change;
        QString problem;
    };
    const std::vector<Case> cases = {
        {"a clean message", [](MailMessage&) {}, {}},
        {"a line break in the subject", [](MailMessage& m) { m.subject += "\r\nBcc: eve@example.com"; },
         "The subject may not hold a line break or another control character."},
        {"a line feed in the sender's name", [](MailMessage& m) { m.senderName += '\n'; },
         "The sender's name may not hold a line break or another control character."},
        {"a tab in the recipient's address", [](MailMessage& m) { m.recipientAddress += '\t'; },
         "The recipient's e-mail address may not hold a line break or another control character."},
        {"a NUL in the recipient's name", [](MailMessage& m) { m.recipientName += QChar(0); },
         "The recipient's name may not hold a line break or another control character."},
        {"a carriage return in the sender's address", [](MailMessage& m) { m.senderAddress = "ann@example.org\rRCPT TO:eve"; },
         "The sender's e-mail address may not hold a line break or another control character."},
        {"a sender without at sign", [](MailMessage& m) { m.senderAddress = "ann"; },
         "Please enter your own e-mail address as the sender, with its @ sign."},
        {"no sender", [](MailMessage& m) { m.senderAddress.clear(); },
         "Please enter your own e-mail address as the sender, with its @ sign."},
        // The message text is the body, where line breaks belong.
        {"line breaks in the text", [](MailMessage& m) { m.text = "a\r\nb\nc"; }, {}},
        {"no recipient", [](MailMessage& m) { m.recipientAddress.clear(); }, {}},
    };
    // Each case starts from a fresh letter, so only its own change is checked. An empty QString
    // means no problem.
    for (const Case& c : cases) {
        MailMessage message = letter();
        c.change(message);
        EXPECT_EQ(mailMessageProblem(message), c.problem) << c.name;
    }
}

// The text is trimmed before parsing, and with no colon the port is 25. After a colon there must
// be a decimal number from 1 to 65535. The host before it may not be empty or hold a line break. A
// bare colon, a word, 0, 65536 and a minus sign are all refused.
TEST(MailServer, AHostWithAnOptionalPortFromOneTo65535) {
    struct Case {
        const char* text;
        std::optional<std::pair<QString, int>> server;
    };
    const std::vector<Case> cases = {
        {"smtp.example.net", std::pair(QString("smtp.example.net"), 25)},
        {"  smtp.example.net:2525  ", std::pair(QString("smtp.example.net"), 2525)},
        {"127.0.0.1:1", std::pair(QString("127.0.0.1"), 1)},
        {"mail:65535", std::pair(QString("mail"), 65535)},
        {"mail:", std::nullopt},
        {"mail:smtp", std::nullopt},
        {"mail:0", std::nullopt},
        {"mail:65536", std::nullopt},
        {"mail:-25", std::nullopt},
        {":25", std::nullopt},
        {"", std::nullopt},
        {"mail\r\n:25", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<MailServer> server = parseMailServer(QString::fromLatin1(c.text));
        // ASSERT ends the test on a mismatch, before the dereferences below could read an empty
        // optional.
        ASSERT_EQ(server.has_value(), c.server.has_value()) << c.text;
        if (!server) continue;
        EXPECT_EQ(server->host, c.server->first) << c.text;
        EXPECT_EQ(server->port, c.server->second) << c.text;
    }
}
