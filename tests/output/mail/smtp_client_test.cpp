#include <gtest/gtest.h>

#include <QTest>

#include <cerrno>
#include <cstring>

#include "output/mail/smtp_client.h"
#include "support/scripted_smtp_server.h"

using namespace tresko;

namespace {

MailMessage letter() {
    MailMessage message;
    message.senderName = QStringLiteral("Ann");
    message.senderAddress = QStringLiteral(" ann@example.org ");
    message.recipientName = QStringLiteral("Bob");
    message.recipientAddress = QStringLiteral("bob@example.net ");
    message.subject = QStringLiteral("Pictures From My Album: Holiday");
    message.text = QStringLiteral("Hello\n.\n");
    return message;
}

// What the client reported.
struct Outcome {
    int sent = 0;
    QStringList refused;
    QList<std::optional<int>> failed;  // the system's numbers, where it gave one
    QStringList failures;              // the descriptions of what failed
    QList<int> progress;

    bool known() const { return sent + refused.size() + failed.size() > 0; }
};

void record(SmtpClient& client, Outcome& outcome) {
    QObject::connect(&client, &SmtpClient::sent, [&] { ++outcome.sent; });
    QObject::connect(&client, &SmtpClient::refused, [&](const QString& reply) { outcome.refused << reply; });
    QObject::connect(&client, &SmtpClient::failed, [&](const SocketFailure& failure) {
        outcome.failed << failure.number;
        outcome.failures << failure.description;
    });
    QObject::connect(&client, &SmtpClient::progressed, [&](int percent) { outcome.progress << percent; });
}

const QList<QByteArray> kWholeDialogue = {"HELO ann", "MAIL FROM:ann@example.org", "RCPT TO:bob@example.net", "DATA", "QUIT"};

}  // namespace

TEST(SmtpClient, FollowsEachReplyToItsLastLineAndGoesOnOnlyOnItsSuccess) {
    using test::ScriptedReply;
    struct Case {
        const char* name;
        std::vector<ScriptedReply> script;
        int sent;
        QStringList refused;
        bool failed;
        QList<QByteArray> commands;
    };
    const ScriptedReply ok = {"250 ok\r\n"};
    const ScriptedReply bye = {"221 bye\r\n"};
    const std::vector<Case> cases = {
        {"replies in pieces",
         {{"22", "0 mail.example.net ready\r\n"}, {"250 hel", "lo\r", "\n"}, {"2", "50 ok\r\n"}, {"250 ok", "\r\n"},
          {"354 go ahead\r\n"}, {"250 queued", "\r\n"}, {"221", " bye\r\n"}},
         1, {}, false, kWholeDialogue},
        {"multi-line replies",
         {{"220-mail.example.net\r\n220-no spam please\r\n", "220 ready\r\n"},
          {"250-mail.example.net\r\n250-SIZE 1000000\r\n250 HELP\r\n"}, ok, {"251 will forward\r\n"}, {"354 go ahead\r\n"},
          {"250-queued\r\n", "250 as 12\r\n"}, bye},
         1, {}, false, kWholeDialogue},
        {"QUIT answered with 250", {{"220 ready\r\n"}, ok, ok, ok, {"354 go\r\n"}, ok, ok}, 1, {}, false, kWholeDialogue},
        {"421 at the greeting", {{"421 too busy\r\n"}, bye}, 0, {"421 too busy\r\n"}, false, {"QUIT"}},
        {"a refused HELO", {{"220 ready\r\n"}, {"501-bad\r\n501 name\r\n"}, bye}, 0, {"501-bad\r\n501 name\r\n"}, false,
         {"HELO ann", "QUIT"}},
        {"a refused recipient", {{"220 ready\r\n"}, ok, ok, {"550 no such user\r\n"}, bye}, 0, {"550 no such user\r\n"}, false,
         {"HELO ann", "MAIL FROM:ann@example.org", "RCPT TO:bob@example.net", "QUIT"}},
        {"a message refused", {{"220 ready\r\n"}, ok, ok, ok, {"354 go\r\n"}, {"554 rejected\r\n"}, bye}, 0,
         {"554 rejected\r\n"}, false, kWholeDialogue},
        // The outcome is known before QUIT: a server that drops the line instead of saying 221
        // adds nothing to it.
        {"a close instead of 221 after the message", {{"220 ready\r\n"}, ok, ok, ok, {"354 go\r\n"}, ok, {}}, 1, {},
         false, kWholeDialogue},
        {"a close instead of 221 after a refusal", {{"421 too busy\r\n"}, {}}, 0, {"421 too busy\r\n"}, false, {"QUIT"}},
        {"a close after 354", {{"220 ready\r\n"}, ok, ok, ok, {"354 go\r\n"}, {}}, 0, {}, true,
         {"HELO ann", "MAIL FROM:ann@example.org", "RCPT TO:bob@example.net", "DATA"}},
        {"a close instead of the greeting", {{}}, 0, {}, true, {}},
    };
    for (const Case& c : cases) {
        test::ScriptedSmtpServer server(c.script);
        SmtpClient client;
        Outcome outcome;
        record(client, outcome);
        client.send({QStringLiteral("127.0.0.1"), server.port()}, letter());
        EXPECT_TRUE(client.isSending()) << c.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.known() && server.closed; }, 5000)) << c.name;
        QTest::qWait(50);  // nothing more comes
        EXPECT_EQ(outcome.sent, c.sent) << c.name;
        EXPECT_EQ(outcome.refused, c.refused) << c.name;
        EXPECT_EQ(outcome.failed.size(), c.failed ? 1 : 0) << c.name;
        EXPECT_EQ(server.commands, c.commands) << c.name;
        EXPECT_FALSE(client.isSending()) << c.name;
        if (c.sent) {
            // The boxes as they stand, blanks included; the text's line of one "." doubled.
            EXPECT_EQ(server.message, QByteArray("From:Ann < ann@example.org >\r\n"
                                                 "To:Bob <bob@example.net >\r\n"
                                                 "Subject:Pictures From My Album: Holiday\r\n"
                                                 "\r\n"
                                                 "Hello\r\n"
                                                 "..\r\n"
                                                 "\r\n"
                                                 "\r\n"
                                                 "\r\n"
                                                 ".\r\n"))
                << c.name;
            EXPECT_EQ(outcome.progress.last(), 100) << c.name;
        }
    }
}

// Connections that fail for real: the system's number is told only where the system gave
// one, and otherwise what happened, in words.
TEST(SmtpClient, AFailedConnectionIsToldWithTheSystemsNumberOnlyWhereItGaveOne) {
    const quint16 closedPort = test::closedPort();
    ASSERT_NE(closedPort, 0);
    test::ScriptedSmtpServer hangsUp(std::vector<test::ScriptedReply>(1));  // one reply of no pieces: a close
    test::ScriptedSmtpServer silent({});
    const struct Case {
        const char* name;
        MailServer server;
        std::optional<int> number;
        QString description;
        // Short for the silent server; long enough for the others to end first, a slow name
        // server's answer included.
        std::chrono::milliseconds limit = std::chrono::seconds(60);
    } cases[] = {
        {"a closed port", {"127.0.0.1", closedPort}, ECONNREFUSED, QString::fromLocal8Bit(std::strerror(ECONNREFUSED))},
        {"a server that accepts and closes", {"127.0.0.1", hangsUp.port()}, std::nullopt,
         "The remote host closed the connection"},
        {"a server that never answers", {"127.0.0.1", silent.port()}, std::nullopt,
         "The server did not answer within 0.3 seconds", std::chrono::milliseconds(300)},
        // The .invalid domain never resolves (RFC 2606).
        {"a name that does not resolve", {"mail.tresko.invalid", 25}, std::nullopt, "Host not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpClient client;
        client.setReplyTimeLimit(c.limit);
        Outcome outcome;
        record(client, outcome);
        client.send(c.server, letter());
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.known(); }, 70000));
        EXPECT_EQ(outcome.failed, QList<std::optional<int>>{c.number});
        EXPECT_EQ(outcome.failures, QStringList{c.description});
        EXPECT_EQ(outcome.sent, 0);
        EXPECT_FALSE(client.isSending());
    }
}

TEST(SmtpClient, CancelEndsTheConnectionAndReportsNothing) {
    test::ScriptedSmtpServer server({{"220 ready\r\n"}, {"250 ok\r\n"}});
    SmtpClient client;
    Outcome outcome;
    record(client, outcome);
    client.send({QStringLiteral("127.0.0.1"), server.port()}, letter());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.commands.size() == 2; }, 5000));  // MAIL FROM unanswered
    client.cancel();
    EXPECT_FALSE(client.isSending());
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.closed; }, 5000));
    QTest::qWait(50);
    EXPECT_FALSE(outcome.known());
}

// Servers that do not speak SMTP as they should: each ends the dialogue with a report, in
// time, without holding more than one reply's worth of what was sent.
TEST(SmtpClient, AServerThatIsSilentFloodsOrSendsGarbageEndsTheDialogueWithAReport) {
    using test::ScriptedReply;
    const ScriptedReply ok = {"250 ok\r\n"};
    QByteArray flood;
    while (flood.size() < 10 * 1024 * 1024) flood += "250-" + QByteArray(70, 'x') + "\r\n";
    const QByteArray garbage("\x00\xff\xfe\x01\x1b[2J\x80\x81\r\n", 12);
    struct Case {
        const char* name;
        std::vector<ScriptedReply> script;
        QList<std::optional<int>> failed;
        qsizetype refusedSize;  // -1: no refusal
        QList<QByteArray> commands;
    };
    const std::vector<Case> cases = {
        {"silent from the start", {}, {std::nullopt}, -1, {}},
        {"silent after HELO", {{"220 ready\r\n"}}, {std::nullopt}, -1, {"HELO ann"}},
        {"silent after the message", {{"220 ready\r\n"}, ok, ok, ok, {"354 go\r\n"}},
         {std::nullopt}, -1, {"HELO ann", "MAIL FROM:ann@example.org", "RCPT TO:bob@example.net", "DATA"}},
        // A reply that never ends is cut at the limit and no QUIT is sent after it.
        {"10 MB of continuation lines", {{flood}}, {}, SmtpClient::kLongestReply, {}},
        {"binary garbage", {{garbage}, {"221 bye\r\n"}}, {}, garbage.size(), {"QUIT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedSmtpServer server(c.script);
        SmtpClient client;
        client.setReplyTimeLimit(std::chrono::milliseconds(300));
        Outcome outcome;
        record(client, outcome);
        client.send({QStringLiteral("127.0.0.1"), server.port()}, letter());
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.known() && server.closed; }, 20000));
        EXPECT_EQ(outcome.failed, c.failed);
        ASSERT_EQ(outcome.refused.size(), c.refusedSize < 0 ? 0 : 1);
        if (c.refusedSize >= 0) {
            EXPECT_EQ(outcome.refused[0].size(), c.refusedSize);
        }
        EXPECT_EQ(server.commands, c.commands);
        EXPECT_EQ(outcome.sent, 0);
        EXPECT_FALSE(client.isSending());
    }
}

TEST(SmtpClient, TheReplyTimeLimitCountsFromTheLastByteOfTheCommand) {
    // Every reply comes 200 ms after its command, well within the limit each time, while the
    // whole dialogue takes longer than the limit.
    test::ScriptedSmtpServer server({{"", "220 ready\r\n"}, {"", "250 ok\r\n"}, {"", "250 ok\r\n"}, {"", "250 ok\r\n"},
                                     {"", "354 go\r\n"}, {"", "250 queued\r\n"}, {"221 bye\r\n"}},
                                    std::chrono::milliseconds(200));
    SmtpClient client;
    client.setReplyTimeLimit(std::chrono::milliseconds(1000));
    EXPECT_EQ(client.replyTimeLimit(), std::chrono::milliseconds(1000));
    Outcome outcome;
    record(client, outcome);
    client.send({QStringLiteral("127.0.0.1"), server.port()}, letter());
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.known() && server.closed; }, 20000));
    EXPECT_EQ(outcome.sent, 1);
    EXPECT_TRUE(outcome.failed.isEmpty());
}

// The client goes while the server is still answering QUIT, its reply half sent: the
// socket's close must not call back into the half-destroyed client.
TEST(SmtpClient, DestroyedWhileTheServerAnswersQuitItEndsTheConnectionQuietly) {
    const test::ScriptedReply ok = {"250 ok\r\n"};
    test::ScriptedSmtpServer server({{"220 ready\r\n"}, ok, ok, ok, {"354 go\r\n"}, ok, {"2", "21", " bye\r\n"}},
                                    std::chrono::milliseconds(500));
    auto client = std::make_unique<SmtpClient>();
    Outcome outcome;
    record(*client, outcome);
    client->send({QStringLiteral("127.0.0.1"), server.port()}, letter());
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.sent == 1 && server.commands.endsWith("QUIT"); }, 20000));
    // The first piece of the answer to QUIT is on its way (it is held 500 ms after QUIT).
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.piecesWritten >= 1; }, 5000));
    client.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.closed; }, 5000));
    EXPECT_TRUE(outcome.failed.isEmpty());
    EXPECT_TRUE(outcome.refused.isEmpty());
}
