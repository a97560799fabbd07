/*
 * Drives the mail window that the viewer's E-Mail button opens, against local SMTP servers.
 * SmtpSink records whole mails, while ScriptedSmtpServer answers from a script of replies, each
 * cut into pieces written with a pause between them. The fixture builds an album of five photos,
 * opens the viewer on its master album and notes the Media folder's files. withMailWindow then
 * clicks the button and, from a zero-delay timer that fires inside the window's modal loop, does a
 * test's work and closes the window. MessageRecorder captures each message shown, so tests compare
 * titles, texts and icons.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "browsing/viewer_openers.h"
#include "browsing/viewer_window.h"
#include "output/send_mail.h"
#include "shell/album_list.h"
#include "shell/modal_help_frame.h"
#include "shell/start_page.h"
#include "support/hover.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/pictures.h"
#include "support/scripted_smtp_server.h"
#include "support/smtp_sink.h"
#include "support/uudecode.h"

using namespace tresko;

namespace {

// Shown when a send is refused before any connection, as for an unusable port or a missing photo
// file.
const QString kTransferFailed = QStringLiteral(
    "E-mail transfer failed, please make sure you are connected to the internet and that you entered the right Email Server");
// The one text that means the server accepted the message; toldSent looks for it.
const QString kSent = QStringLiteral("Message sent successfully.");

// Five photos, HD00001 to HD00005, from the years 1991 to 1995; the first three were taken in
// Lisbon. The start page's album list stands on "Holiday"; the viewer shows the master album,
// which the mail names.
class SendMailTest : public ::testing::Test {
protected:
    SendMailTest() : tresko({{"Holiday", {}}}, test::photoIds(5)) {
        db::Connection& album = tresko.context->data.AlbumDB;
        album.execute("INSERT INTO Places (PlaceName) VALUES ('Lisbon')");
        // Year becomes 1990 plus the ID's number from its third character on, so HD00001 gets
        // 1991.
        album.execute("UPDATE PhotoAlbum SET Year = 1990 + CAST(substr(PictureID, 3) AS INTEGER)");
        // The comparison is textual, so HD00001 to HD00003 get PlaceID 1 and the last two have no
        // place.
        album.execute("UPDATE PhotoAlbum SET PlaceID = 1 WHERE PictureID <= 'HD00003'");
        // Sizes are chosen so the attachments show both shrinking and a small photo left at its
        // size: landscape, portrait, 200 × 150 and 300 × 400.
        const std::vector<std::pair<const char*, QSize>> pictures = {{"00001.jpg", QSize(1600, 1200)},
                                                                     {"00002.jpg", QSize(1200, 1600)},
                                                                     {"00003.jpg", QSize(200, 150)},
                                                                     {"00004.jpg", QSize(300, 400)},
                                                                     {"00005.jpg", QSize(640, 480)}};
        for (const auto& [name, size] : pictures)
            test::writeJpeg(tresko.folder.path(QStringLiteral("Photos/") + name), size.width(), size.height());
        setPreferences("smtp.example.net", "Ann Smith", "ann@example.org");
        tresko.requeryShared();
        AlbumList* albums = tresko.window->startPage()->MSFlexGrid1;
        // The list is rebuilt and its Holiday row made current before the sub-album action runs.
        tresko.window->startPage()->buildAlbumList();
        for (int row = 0; row < albums->rowCount(); ++row)
            if (albums->item(row, 0) && albums->item(row, 0)->text() == "Holiday") albums->setCurrentCell(row, 0);
        // Triggering this action opens the viewer; loadedViewer then finds it among the open
        // windows.
        tresko.window->findChild<QAction*>("mnuSubAlbums(0)")->trigger();
        viewer = loadedViewer(tresko.context->windows);
        // Compared after sends, so a test sees that no send leaves a file in Media.
        mediaBefore = mediaFiles();
    }

    // Sets the same values on every Preferences row; a null QVariant writes NULL, which the window
    // shows as an empty box.
    void setPreferences(const QVariant& host, const QVariant& name, const QVariant& address) {
        tresko.context->data.HelpDB.execute("UPDATE Preferences SET EmailHost = ?, EmailName = ?, eMail = ?", {host, name, address});
    }
    // Reads the column straight from the database, so a test sees what was saved and not what a
    // box shows.
    QVariant preference(const char* field) {
        return tresko.context->data.HelpDB.scalar(QStringLiteral("SELECT %1 FROM Preferences").arg(field));
    }
    QString photo(const QString& name) const { return tresko.folder.path("Photos/" + name); }
    QStringList mediaFiles() const { return QDir(tresko.folder.path("Media")).entryList(QDir::Files); }

    // Clicks the viewer's E-Mail button and works in the window it opens, which closes after.
    void withMailWindow(const std::function<void(frmSendMail&)>& work) {
        // The click on Command9 enters the window's modal loop and returns only when the window
        // closes, so the work is queued on a zero-delay timer that fires inside that loop. If no
        // modal window is up, ran stays false and the check after the click fails.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<frmSendMail*>(QApplication::activeModalWidget());
            if (!window) return;
            ran = true;
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
            work(*window);
            // stopSending comes before reject, so no send started by the work keeps running once
            // the window is gone.
            window->stopSending();
            window->reject();
        });
        ASSERT_TRUE(viewer->Command9->isEnabled());
        QTest::mouseClick(viewer->Command9, Qt::LeftButton);
        EXPECT_TRUE(ran);
    }

    // Fills only the host and the recipient's name and address; the sender, subject and message
    // keep what the window opened with.
    void fillIn(frmSendMail& window, const QString& host) {
        window.txtHost->setText(host);
        window.txtRecipientName->setText("Bob");
        window.txtRecipient->setText("bob@example.net");
    }

    // Clicks Send and waits until the send is over.
    void send(frmSendMail& window) {
        QTest::mouseClick(window.cmdSend, Qt::LeftButton);
        // Waits up to 20 s for the send to end; a send that never ends is reported and the test
        // goes on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isSending(); }, 20000));
        QTest::qWait(50);  // what the dialogue still reports
    }

    // True once any recorded message carries kSent, whatever else was told.
    bool toldSent() const {
        return std::any_of(messages.messages.begin(), messages.messages.end(), [](const Message& m) { return m.text == kSent; });
    }

    // Sends to a server of the given script and returns the messages it brought.
    std::vector<Message> toldBy(const std::vector<test::ScriptedReply>& script,
                                std::chrono::milliseconds pause = std::chrono::milliseconds(30)) {
        // Cleared first, so the returned list holds only what this one send brought.
        messages.messages.clear();
        // pause sets the wait between the pieces of each reply; with 0 a reply and a following
        // hang-up come together.
        test::ScriptedSmtpServer server(script, pause);
        withMailWindow([&](frmSendMail& window) {
            fillIn(window, QStringLiteral("127.0.0.1:%1").arg(server.port()));
            send(window);
            EXPECT_FALSE(window.Picture1->isVisibleTo(&window));
            EXPECT_TRUE(window.cmdSend->isEnabled());
            // Once the client has closed its end, it has reported all it will of the session;
            // what it reported is still on its way to the window.
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.closed && server.clientClosed(); }, 20000));
            // Delivers the window's queued reports to the recorder before the window closes and
            // the messages are read.
            QCoreApplication::sendPostedEvents();
        });
        return messages.messages;
    }

    // Gives the tests the main window, the context with its databases and the album folder used in
    // the constructor.
    test::MainWindowFixture tresko;
    test::MessageRecorder messages;
    // Set in the constructor; its Command9 opens the mail window and a click on an Image1 picture
    // selects that photo.
    Viewer* viewer = nullptr;
    QStringList mediaBefore;
};

}  // namespace

// With nothing selected the window covers the whole page: four photos, each with a "Picture
// number:" block of year and place. The fourth has no place, so only its year shows. The host box
// is hidden but holds the saved server.
TEST_F(SendMailTest, OpensOnThePhotosOfTheViewersPage) {
    withMailWindow([&](frmSendMail& window) {
        EXPECT_TRUE(window.isModal());
        EXPECT_EQ(window.windowTitle(), "E-Mail Album Page");
        EXPECT_EQ(window.txtSenderName->text(), "Ann Smith");
        EXPECT_EQ(window.txtSender->text(), "ann@example.org");
        EXPECT_EQ(window.txtHost->text(), "smtp.example.net");
        EXPECT_FALSE(window.txtHost->isVisibleTo(&window));
        EXPECT_TRUE(window.txtRecipientName->text().isEmpty());
        EXPECT_TRUE(window.txtRecipient->text().isEmpty());
        EXPECT_EQ(window.txtSubject->text(), "Pictures From My Album: Master Album");
        EXPECT_EQ(window.txtMessage->toPlainText(),
                  "<Type message here>\n\nPicture 00001:\n1991, Lisbon\n\nPicture 00002:\n1992, Lisbon\n\n"
                  "Picture 00003:\n1993, Lisbon\n\nPicture 00004:\n1994\n\n");
        // Each attachment is listed by its full path in the Photos folder.
        ASSERT_EQ(window.lstAttachments->count(), 4);
        EXPECT_EQ(window.lstAttachments->item(3)->text(), photo("00004.jpg"));
        EXPECT_FALSE(window.lstAttachments->isVisibleTo(&window));
        EXPECT_EQ(window.Help->title(), "Help");
        EXPECT_TRUE(window.Help->Text1->toPlainText().startsWith("In order to e-mail your photos you have to be connected"));
        EXPECT_TRUE(window.Help->tag().isEmpty());
        EXPECT_FALSE(window.Picture1->isVisibleTo(&window));
    });

    // Clicking the third picture selects 00003, and the window then offers just that photo, with
    // its own title and one attachment.
    QTest::mouseClick(viewer->Image1[2], Qt::LeftButton);
    withMailWindow([&](frmSendMail& window) {
        EXPECT_EQ(window.windowTitle(), "E-Mail Selected Photo");
        EXPECT_EQ(window.txtMessage->toPlainText(), "<Type message here>\n\nPicture 00003:\n1993, Lisbon");
        ASSERT_EQ(window.lstAttachments->count(), 1);
        EXPECT_EQ(window.lstAttachments->item(0)->text(), photo("00003.jpg"));
    });
}

TEST_F(SendMailTest, TheSenderIsSavedTrimmedEachTimeItsBoxIsLeft) {
    // All three preferences are NULL, so the boxes open empty.
    setPreferences(QVariant(), QVariant(), QVariant());
    withMailWindow([&](frmSendMail& window) {
        EXPECT_TRUE(window.txtSenderName->text().isEmpty());
        EXPECT_TRUE(window.txtHost->text().isEmpty());
        window.txtSenderName->setFocus();
        QTest::keyClicks(window.txtSenderName, "  Ann Smith ");
        // Moving the focus out of the name box saves its text with the blanks trimmed, while the
        // box keeps them as typed.
        window.txtSender->setFocus();
        EXPECT_EQ(preference("EmailName").toString(), "Ann Smith");
        EXPECT_EQ(window.txtSenderName->text(), "  Ann Smith ");
        QTest::keyClicks(window.txtSender, " ann@example.org ");
        window.txtRecipient->setFocus();
        EXPECT_EQ(preference("eMail").toString(), "ann@example.org");
        // Left unchanged, a box is saved again: blanks become an empty text, not Null.
        window.txtSenderName->setFocus();
        window.txtSenderName->setText("   ");
        window.txtSubject->setFocus();
        // Checked for NULL first, since toString gives an empty text for NULL too.
        EXPECT_FALSE(preference("EmailName").isNull());
        EXPECT_EQ(preference("EmailName").toString(), "");
    });
    // Saving on a focus change shows no message.
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SendMailTest, ChangeServerStoresTheAnswerAsTyped) {
    QStringList titles;
    // One answer per click: a text with blanks, a cancel (nullopt) and an empty text.
    std::deque<std::optional<QString>> answers = {QString(" mail.example.net:2525 "), std::nullopt, QString()};
    setInputAnswerer([&](const QString& prompt, const QString& title) -> std::optional<QString> {
        titles << title;
        // The prompt opens with its heading and a rule of 84 dashes.
        EXPECT_TRUE(prompt.startsWith("PLEASE ENTER YOUR E-MAIL SERVER ADDRESS:\n" + QString(84, '-') + "\n"));
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    });
    withMailWindow([&](frmSendMail& window) {
        QTest::mouseClick(window.Command1, Qt::LeftButton);
        EXPECT_EQ(window.txtHost->text(), " mail.example.net:2525 ");
        // The answer is stored with its blanks, exactly as returned.
        EXPECT_EQ(preference("EmailHost").toString(), " mail.example.net:2525 ");
        // Cancel and an empty answer change nothing.
        QTest::mouseClick(window.Command1, Qt::LeftButton);
        QTest::mouseClick(window.Command1, Qt::LeftButton);
        EXPECT_EQ(window.txtHost->text(), " mail.example.net:2525 ");
        EXPECT_EQ(preference("EmailHost").toString(), " mail.example.net:2525 ");
    });
    setInputAnswerer({});
    // The same title is used on every one of the three prompts.
    EXPECT_EQ(titles, QStringList(3, "Outgoing Email (SMTP)"));
}

TEST_F(SendMailTest, WithoutAServerSendAsksForOneAndACancelSendsNothing) {
    // An empty server makes Send ask for one before anything else.
    setPreferences("", "Ann Smith", "ann@example.org");
    int asked = 0;
    setInputAnswerer([&](const QString&, const QString&) -> std::optional<QString> {
        ++asked;
        return std::nullopt;
    });
    withMailWindow([&](frmSendMail& window) {
        QTest::mouseClick(window.cmdSend, Qt::LeftButton);
        // After the cancel the send never starts: no busy panel and, below, no message.
        EXPECT_FALSE(window.isSending());
        EXPECT_FALSE(window.Picture1->isVisibleTo(&window));
    });
    setInputAnswerer({});
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SendMailTest, TheHelpFrameShowsTheTopicOfTheBoxUnderTheMouse) {
    withMailWindow([&](frmSendMail& window) {
        // Each box pairs with its help topic; the sender's two boxes share one, as do the
        // recipient's.
        const std::vector<std::pair<QWidget*, QString>> boxes = {
            {window.txtSender, "Sender"},       {window.txtSenderName, "Sender"}, {window.txtRecipient, "Recipient"},
            {window.txtRecipientName, "Recipient"}, {window.txtSubject, "Subject"}, {window.txtMessage, "Message"}};
        for (const auto& [box, topic] : boxes) {
            test::hover(box);
            EXPECT_EQ(window.Help->title(), topic);
            EXPECT_EQ(window.Help->tag(), "E-Mail*" + topic);
            EXPECT_FALSE(window.Help->Text1->toPlainText().isEmpty());
        }
        // Hovering the Send button leaves the frame alone, so the tag stays on the last box
        // hovered, the message.
        test::hover(window.cmdSend);
        EXPECT_EQ(window.Help->tag(), "E-Mail*Message");
    });
}

TEST_F(SendMailTest, SendsTheMessageWithItsPhotosToAServer) {
    test::SmtpSink server;
    // Port 0 means the sink could not listen, and problem() says why.
    ASSERT_NE(server.port(), 0) << server.problem().toStdString();
    withMailWindow([&](frmSendMail& window) {
        // The host has blanks around it and the mail still reaches the sink, so the blanks do not
        // stop the connection.
        fillIn(window, QStringLiteral(" 127.0.0.1:%1 ").arg(server.port()));
        // A line holding only a dot is put into the message; the received content below shows it
        // as typed.
        window.txtMessage->setPlainText("Hello Bob,\n.\nhere they are.\n" + window.txtMessage->toPlainText());
        // Twice: each send carries the photos once.
        for (int round = 0; round < 2; ++round) {
            send(window);
            EXPECT_FALSE(window.Picture1->isVisibleTo(&window));
            EXPECT_TRUE(window.cmdSend->isEnabled());
            // After each send, Send and the server button are enabled again.
            EXPECT_TRUE(window.Command1->isEnabled());
        }
        EXPECT_TRUE(window.isVisible());
    });
    // Two sends give exactly two "sent" messages, one each, as information.
    ASSERT_EQ(messages.messages.size(), 2u);
    for (const Message& message : messages.messages) {
        EXPECT_EQ(message.text, kSent);
        EXPECT_EQ(message.title, "Tresko");
        EXPECT_EQ(message.icon, MessageIcon::Information);
    }
    EXPECT_EQ(mediaFiles(), mediaBefore);

    // Each photo goes as a JPEG of its own, shrunk to the mail's size, in the order shown.
    const std::vector<std::pair<QByteArray, QSize>> attached = {
        {"00001.jpg", QSize(320, 240)}, {"00002.jpg", QSize(320, 427)}, {"00003.jpg", QSize(200, 150)}, {"00004.jpg", QSize(180, 240)}};
    // From, To and Subject, an empty line, then the body with each line break as CRLF.
    const QByteArray text = "From:Ann Smith <ann@example.org>\r\n"
                            "To:Bob <bob@example.net>\r\n"
                            "Subject:Pictures From My Album: Master Album\r\n"
                            "\r\n"
                            "Hello Bob,\r\n.\r\nhere they are.\r\n<Type message here>\r\n\r\n"
                            "Picture 00001:\r\n1991, Lisbon\r\n\r\nPicture 00002:\r\n1992, Lisbon\r\n\r\n"
                            "Picture 00003:\r\n1993, Lisbon\r\n\r\nPicture 00004:\r\n1994\r\n\r\n"
                            "\r\n\r\n";
    const std::vector<test::ReceivedMail> received = server.received();
    ASSERT_EQ(received.size(), 2u);
    for (const test::ReceivedMail& mail : received) {
        // The HELO name is the sender's address up to its @ sign.
        EXPECT_EQ(mail.helo, "ann");
        EXPECT_EQ(mail.from, "ann@example.org");
        EXPECT_EQ(mail.to, QStringList{"bob@example.net"});
        // The text, then each encoded block followed by an empty line, and one more empty line.
        const QList<QByteArray> blocks = test::uuencodedBlocks(mail.content);
        // Four blocks, one per attached photo, in the page's order.
        ASSERT_EQ(blocks.size(), 4);
        QByteArray laidOut = text;
        // Each block is followed by an empty line, and one more empty line ends the content.
        for (const QByteArray& block : blocks) laidOut += block + "\r\n";
        EXPECT_EQ(mail.content, laidOut + "\r\n");
        // What a mail reader makes of the attachments.
        for (int i = 0; i < 4; ++i) {
            const auto& [name, size] = attached[i];
            // Each block names its file with mode 664 on its begin line.
            EXPECT_TRUE(blocks[i].startsWith("begin 664 " + name + "\r\n")) << name.constData();
            const std::optional<QByteArray> decoded = test::uudecoded(blocks[i]);
            ASSERT_TRUE(decoded) << name.constData();
            EXPECT_TRUE(decoded->startsWith("\xff\xd8\xff")) << name.constData();
            const QImage picture = QImage::fromData(*decoded, "JPEG");
            // The sizes show the shrinking: 1600 × 1200 comes as 320 × 240, 300 × 400 as 180 ×
            // 240, and 200 × 150 as it was.
            EXPECT_EQ(picture.size(), size) << name.constData();
            // The decoded colour is checked as well, so the pixels and not only the size came
            // through.
            EXPECT_TRUE(test::nearColour(test::drawnColour(picture), QColor(90, 140, 200))) << name.constData();
        }
    }
}

// Script replies answer, in order, the greeting, HELO, MAIL FROM, RCPT TO, DATA, the message's end
// and QUIT. A reply given as several pieces arrives in separate writes, so the client must join
// the pieces and read continuation lines up to the one without a dash.
TEST_F(SendMailTest, WhatTheServerAnswersIsToldAndOnlyAnAcceptedMessageCountsAsSent) {
    using test::ScriptedReply;
    const ScriptedReply ok = {"250 ok\r\n"};
    const ScriptedReply bye = {"221 bye\r\n"};
    struct Case {
        const char* name;
        std::vector<ScriptedReply> script;
        QString title;
        QString text;
        MessageIcon icon;
    };
    // Each case gives the title, text and icon of the one message expected.
    const std::vector<Case> cases = {
        {"replies in pieces",
         {{"22", "0 ready\r\n"}, {"250 hel", "lo\r", "\n"}, {"2", "50 ok\r\n"}, ok, {"354 go", " ahead\r\n"}, {"250 queued", "\r\n"}, bye},
         "Tresko", kSent, MessageIcon::Information},
        {"replies of many lines",
         {{"220-mail.example.net\r\n220 ready\r\n"}, {"250-mail.example.net\r\n", "250-SIZE 1000000\r\n250 HELP\r\n"}, ok,
          {"251 will forward\r\n"}, {"354 go ahead\r\n"}, {"250-queued\r\n250 as 12\r\n"}, bye},
         "Tresko", kSent, MessageIcon::Information},
        {"421 at the greeting", {{"421 too busy\r\n"}, bye}, "SMTP Error",
         "SMTP Error: 421 too busy\n. Please make sure you are connected to the internet.", MessageIcon::Information},
        {"a refused recipient", {{"220 ready\r\n"}, ok, ok, {"550 no such user\r\n"}, bye}, "SMTP Error",
         "SMTP Error: 550 no such user\n. Please make sure you are connected to the internet.", MessageIcon::Information},
        // The message is accepted: a line dropped instead of 221 takes nothing from that.
        {"a close instead of 221", {{"220 ready\r\n"}, ok, ok, ok, {"354 go\r\n"}, ok, {}}, "Tresko", kSent,
         MessageIcon::Information},
        {"a close after 354", {{"220 ready\r\n"}, ok, ok, ok, {"354 go\r\n"}, {}}, "Winsock Error",
         "Winsock Error\nThe remote host closed the connection. Please make sure you are connected to the internet and "
         "that you entered the right Email Server.",
         MessageIcon::Warning},
    };
    QTest::mouseClick(viewer->Image1[2], Qt::LeftButton);  // one photo is enough
    for (const Case& c : cases) {
        messages.messages.clear();
        // A fresh server per case, so commands holds only this case's session.
        test::ScriptedSmtpServer server(c.script);
        withMailWindow([&](frmSendMail& window) {
            fillIn(window, QStringLiteral("127.0.0.1:%1").arg(server.port()));
            send(window);
            EXPECT_FALSE(window.Picture1->isVisibleTo(&window)) << c.name;
            EXPECT_TRUE(window.cmdSend->isEnabled()) << c.name;
        });
        ASSERT_EQ(messages.messages.size(), 1u) << c.name;
        EXPECT_EQ(messages.messages[0].title, c.title) << c.name;
        EXPECT_EQ(messages.messages[0].text, c.text) << c.name;
        EXPECT_EQ(messages.messages[0].icon, c.icon) << c.name;
        // Only the kSent text counts as sent. An SMTP error is shown as information, a Winsock
        // error as a warning.
        EXPECT_EQ(toldSent(), c.text == kSent) << c.name;
        // QUIT is the last command the server saw in every case but a broken connection, after
        // which the client sends nothing.
        EXPECT_EQ(server.commands.endsWith("QUIT"), c.title != "Winsock Error") << c.name;
    }
}

// A server that refuses and hangs up at once: its refusal is the one thing the user is told,
// whether the close comes with the reply or a moment after it.
TEST_F(SendMailTest, AServerThatRefusesAndHangsUpIsToldOnce) {
    using test::kHangUp;
    const test::ScriptedReply ok = {"250 ok\r\n"};
    const struct Case {
        const char* name;
        std::vector<test::ScriptedReply> script;
        QString reply;  // as the box shows it
    } cases[] = {
        {"421 at the greeting", {{"421 too busy, closing\r\n", kHangUp}}, "421 too busy, closing\n"},
        {"554 at the greeting", {{"554 no service\r\n", kHangUp}}, "554 no service\n"},
        {"421 to MAIL FROM", {{"220 ready\r\n"}, ok, {"421 shutting down\r\n", kHangUp}}, "421 shutting down\n"},
        {"554 to the message",
         {{"220 ready\r\n"}, ok, ok, ok, {"354 go\r\n"}, {"554-rejected\r\n554 as spam\r\n", kHangUp}},
         "554-rejected\n554 as spam\n"},
    };
    QTest::mouseClick(viewer->Image1[2], Qt::LeftButton);  // one photo is enough
    for (const Case& c : cases) {
        // With no pause the close arrives with the reply, and with 30 ms it comes just after; both
        // must give the same single message.
        for (const auto pause : {std::chrono::milliseconds(0), std::chrono::milliseconds(30)}) {
            SCOPED_TRACE(std::string(c.name) + (pause.count() ? ", a close after the reply" : ", a close with the reply"));
            const std::vector<Message> told = toldBy(c.script, pause);
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].title, "SMTP Error");
            // The reply's CRLFs show as plain line breaks, followed by the advice.
            EXPECT_EQ(told[0].text, "SMTP Error: " + c.reply + ". Please make sure you are connected to the internet.");
        }
    }
}

// What a server says is shown in the real message box as it came, never taken for markup.
TEST_F(SendMailTest, TheServersReplyIsShownInTheBoxAsPlainText) {
    const test::ScriptedReply ok = {"250 ok\r\n"};
    const std::pair<QByteArray, QString> replies[] = {
        {"501 Syntax: RCPT TO: <address>\r\n", "501 Syntax: RCPT TO: <address>\n"},
        {"550 <i>x</i>\r\n", "550 <i>x</i>\n"},
        {"550 a & b &amp; c\r\n", "550 a & b &amp; c\n"},
        {"550-<b>first</b>\r\n550 <br>last\r\n", "550-<b>first</b>\n550 <br>last\n"},
    };
    // With the answerer cleared, real QMessageBox windows appear, so the label's text and format
    // can be read.
    setMessageAnswerer({});  // the box as the user sees it
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    int boxes = 0;
    QTimer watch;
    // Every 20 ms the watcher looks for a modal message box, records its label's text and text
    // format, and accepts it so the send can go on.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        ++boxes;
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        shown = label ? label->text() : QString();
        format = label ? label->textFormat() : Qt::AutoText;
        box->accept();
    });
    watch.start(20);
    QTest::mouseClick(viewer->Image1[2], Qt::LeftButton);
    for (const auto& [reply, text] : replies) {
        SCOPED_TRACE(reply.toStdString());
        boxes = 0;
        // The reply under test answers RCPT TO, after the greeting and two 250s.
        test::ScriptedSmtpServer server({{"220 ready\r\n"}, ok, ok, {reply}, {"221 bye\r\n"}});
        withMailWindow([&](frmSendMail& window) {
            fillIn(window, QStringLiteral("127.0.0.1:%1").arg(server.port()));
            send(window);
        });
        // Exactly one box per reply: the refusal is not shown twice.
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(shown, "SMTP Error: " + text + ". Please make sure you are connected to the internet.");
        // PlainText means angle brackets and entities show as typed, not as markup.
        EXPECT_EQ(format, Qt::PlainText);
    }
}

// A server that is not there, one that hangs up at once and a name that does not resolve:
// the system's number and words are told for the refused connection, as any other program on
// the machine would say it; where the system gave no number, what happened is said in words.
TEST_F(SendMailTest, AFailedConnectionIsToldWithTheSystemsNumberOnlyWhereItGaveOne) {
    // A local port with nothing listening on it, for the refused connection.
    const quint16 closedPort = test::closedPort();
    ASSERT_NE(closedPort, 0);
    test::ScriptedSmtpServer hangsUp(std::vector<test::ScriptedReply>(1));  // one reply of no pieces: a close
    const QString advice =
        QStringLiteral(". Please make sure you are connected to the internet and that you entered the right Email Server.");
    const struct Case {
        QString server;
        QString text;
    } cases[] = {
        {QStringLiteral("127.0.0.1:%1").arg(closedPort), "Winsock Error number 111\nConnection refused" + advice},
        {QStringLiteral("127.0.0.1:%1").arg(hangsUp.port()), "Winsock Error\nThe remote host closed the connection" + advice},
        // The .invalid domain never resolves (RFC 2606).
        {QStringLiteral("mail.tresko.invalid"), "Winsock Error\nHost not found" + advice},
    };
    // One photo selected, so each send carries a single attachment.
    QTest::mouseClick(viewer->Image1[2], Qt::LeftButton);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server.toStdString());
        messages.messages.clear();
        withMailWindow([&](frmSendMail& window) {
            fillIn(window, c.server);
            QTest::mouseClick(window.cmdSend, Qt::LeftButton);
            // A name server may be slow to say that a name is unknown.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isSending(); }, 70000));
            EXPECT_FALSE(window.Picture1->isVisibleTo(&window));
        });
        ASSERT_EQ(messages.messages.size(), 1u);
        // All three are Winsock errors shown as warnings; only the refused connection carries the
        // system's number.
        EXPECT_EQ(messages.messages[0].title, "Winsock Error");
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
        EXPECT_EQ(messages.messages[0].text, c.text);
    }
}

TEST_F(SendMailTest, WhatCannotGoIsRefusedBeforeConnecting) {
    // The server only greets; at the end it must never have seen a command or a close.
    test::ScriptedSmtpServer server({{"220 ready\r\n"}});
    const QString host = QStringLiteral("127.0.0.1:%1").arg(server.port());
    struct Case {
        const char* name;
        std::function<void(frmSendMail&)> change;
        QString title;
        QString text;
    };
    // Each case changes one thing after fillIn and expects one message with this title and text.
    const std::vector<Case> cases = {
        {"a port that is no number", [](frmSendMail& w) { w.txtHost->setText("127.0.0.1:smtp"); }, "E-Mail Photos", kTransferFailed},
        {"a colon without a port", [](frmSendMail& w) { w.txtHost->setText("127.0.0.1:"); }, "E-Mail Photos", kTransferFailed},
        {"a port past 65535", [](frmSendMail& w) { w.txtHost->setText("127.0.0.1:70000"); }, "E-Mail Photos", kTransferFailed},
        {"a line break in the subject", [](frmSendMail& w) { w.txtSubject->setText("Hi\r\nBcc: eve@example.com"); },
         "E-Mail Photos", "The subject may not hold a line break or another control character."},
        {"a sender without at sign", [](frmSendMail& w) { w.txtSender->setText("ann"); }, "E-Mail Photos",
         "Please enter your own e-mail address as the sender, with its @ sign."},
        {"a lone photo whose file is gone",
         [&](frmSendMail& w) {
             // The list is emptied and given a single path to a file that does not exist.
             w.lstAttachments->clear();
             w.lstAttachments->addItem(photo("00009.jpg"));
         },
         "E-Mail Photos", kTransferFailed},
    };
    for (const Case& c : cases) {
        messages.messages.clear();
        withMailWindow([&](frmSendMail& window) {
            fillIn(window, host);
            c.change(window);
            send(window);
            EXPECT_FALSE(window.Picture1->isVisibleTo(&window)) << c.name;
            EXPECT_TRUE(window.cmdSend->isEnabled()) << c.name;
        });
        ASSERT_EQ(messages.messages.size(), 1u) << c.name;
        EXPECT_EQ(messages.messages[0].title, c.title) << c.name;
        EXPECT_EQ(messages.messages[0].text, c.text) << c.name;
        // A refused send leaves the Media folder as it was.
        EXPECT_EQ(mediaFiles(), mediaBefore) << c.name;
    }
    // Nothing reached the server: it saw no connection close and no command.
    EXPECT_FALSE(server.closed);
    EXPECT_TRUE(server.commands.isEmpty());
}

TEST_F(SendMailTest, CancelStopsTheSendAndASecondCancelClosesTheWindow) {
    // A server that never greets, so the send stays busy until it is cancelled.
    test::ScriptedSmtpServer server({});  // no greeting comes
    bool closed = false;
    withMailWindow([&](frmSendMail& window) {
        fillIn(window, QStringLiteral("127.0.0.1:%1").arg(server.port()));
        QTest::mouseClick(window.cmdSend, Qt::LeftButton);
        EXPECT_TRUE(window.Picture1->isVisibleTo(&window));
        EXPECT_EQ(window.Label7->text(), "Sending Mail, Please Wait...");
        EXPECT_FALSE(window.cmdSend->isEnabled());
        EXPECT_FALSE(window.Command1->isEnabled());
        // Waits until the status reads the data step, so the cancel lands in the middle of the
        // send.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.Label10->text() == "Transfering Data"; }, 20000));
        // The first click stops the send and leaves the window open, with Send enabled again.
        QTest::mouseClick(window.cmdClose, Qt::LeftButton);
        EXPECT_FALSE(window.isSending());
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(window.Picture1->isVisibleTo(&window));
        EXPECT_TRUE(window.cmdSend->isEnabled());
        // The stop also drops the connection; the server sees it closed within 5 s.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.closed; }, 5000));
        // The second click, with no send running, closes the window.
        QTest::mouseClick(window.cmdClose, Qt::LeftButton);
        closed = !window.isVisible();
    });
    EXPECT_TRUE(closed);
    // A cancelled send shows no message.
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(mediaFiles(), mediaBefore);
}

// What the user is told by a server that never answers, one that floods its greeting with
// continuation lines, and one that sends binary garbage: the panel goes, and the box says
// so in a few readable lines.
TEST_F(SendMailTest, AServerThatIsSilentFloodsOrSendsGarbageIsToldInAShortReadableBox) {
    QByteArray flood;
    while (flood.size() < 10 * 1024 * 1024) flood += "250-" + QByteArray(70, 'x') + "\r\n";
    const QString floodLine = QStringLiteral("250-") + QString(70, u'x') + QStringLiteral("\n");
    // The box shows the reply's first 480 characters: six lines and the start of the seventh.
    QString floodShown;
    for (int i = 0; i < 6; ++i) floodShown += floodLine;
    // The text is cut in the middle of a line, and the expected message adds "..." after it.
    floodShown += QStringLiteral("250-") + QString(32, u'x');
    const struct Case {
        const char* name;
        std::vector<test::ScriptedReply> script;
        QString title;
        QString text;
        MessageIcon icon;
    } cases[] = {
        {"silent", {}, "Winsock Error",
         "Winsock Error\nThe server did not answer within 0.3 seconds. Please make sure you are connected to the internet "
         "and that you entered the right Email Server.",
         MessageIcon::Warning},
        {"10 MB of continuation lines", {{flood}}, "SMTP Error",
         "SMTP Error: " + floodShown + "...\n. Please make sure you are connected to the internet.", MessageIcon::Information},
        {"binary garbage", {{QByteArray("\x00\xff\xfe\x01\x1b[2J\x80\x81\r\n", 12)}, {"221 bye\r\n"}}, "SMTP Error",
         "SMTP Error: ?????[2J??\n. Please make sure you are connected to the internet.", MessageIcon::Information},
    };
    QTest::mouseClick(viewer->Image1[2], Qt::LeftButton);  // one photo is enough
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.messages.clear();
        test::ScriptedSmtpServer server(c.script);
        withMailWindow([&](frmSendMail& window) {
            // The wait for a reply is cut to 300 ms, which the silent case's text gives as 0.3
            // seconds.
            window.Winsock1->setReplyTimeLimit(std::chrono::milliseconds(300));
            fillIn(window, QStringLiteral("127.0.0.1:%1").arg(server.port()));
            send(window);
            EXPECT_FALSE(window.Picture1->isVisibleTo(&window));
            EXPECT_TRUE(window.cmdSend->isEnabled());
        });
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].title, c.title);
        EXPECT_EQ(messages.messages[0].text, c.text);
        EXPECT_EQ(messages.messages[0].icon, c.icon);
        // Whatever the failure, the client closes its connection within 5 s.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.closed; }, 5000));
    }
}

// The message is accepted and the user closes the window while the server still answers
// QUIT: the window and its connection go without another word.
TEST_F(SendMailTest, ClosingTheWindowWhileTheServerAnswersQuitEndsTheConnectionQuietly) {
    const test::ScriptedReply ok = {"250 ok\r\n"};
    // Each piece comes 500 ms after the last, and the 221 is cut into three. Pieces 1 to 6 carry
    // the greeting up to the 250 for the message, and piece 7 is the 221's first piece.
    test::ScriptedSmtpServer server({{"220 ready\r\n"}, ok, ok, ok, {"354 go\r\n"}, ok, {"2", "21", " bye\r\n"}},
                                    std::chrono::milliseconds(500));
    QTest::mouseClick(viewer->Image1[2], Qt::LeftButton);
    bool closed = false;
    // Runs inside the modal loop that the click on Command9 starts, as withMailWindow does, but
    // closes through cmdClose with no stop first.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<frmSendMail*>(QApplication::activeModalWidget());
        if (!window) return;
        fillIn(*window, QStringLiteral("127.0.0.1:%1").arg(server.port()));
        QTest::mouseClick(window->cmdSend, Qt::LeftButton);
        // The close comes once the message is told sent and the server has begun the 221, so the
        // QUIT is still being answered.
        EXPECT_TRUE(QTest::qWaitFor([&] { return toldSent() && server.piecesWritten >= 7; }, 20000));
        QTest::mouseClick(window->cmdClose, Qt::LeftButton);
        closed = !window->isVisible();
    });
    QTest::mouseClick(viewer->Command9, Qt::LeftButton);  // returns once the window is gone
    // The window is gone, the connection ends soon after, and the sent message stays the only one
    // told.
    EXPECT_TRUE(closed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.closed; }, 5000));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, kSent);
}
