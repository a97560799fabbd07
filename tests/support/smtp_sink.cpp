/*
 * Starts a Python helper script as a child process, passing it a fresh temporary folder, and reads
 * the port it prints as its first line of output. The destructor kills the helper. received()
 * reads back what the helper left in that folder: numbered pairs of a JSON envelope and the raw
 * message. When startup fails, port_ stays 0 and problem_ holds the reason.
 */
#include "support/smtp_sink.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tresko::test {

SmtpSink::SmtpSink() {
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    server_.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(TRESKO_SOURCE_DIR "/tests/support/smtp_sink.py"), folder_.path()});
    if (!server_.waitForStarted(10000)) {
        problem_ = QStringLiteral("/usr/bin/python3 did not start");
        return;
    }
    // Waits until a whole line can be read, or until ten seconds pass without output, since the
    // port comes on the first line.
    while (!server_.canReadLine() && server_.waitForReadyRead(10000)) {
    }
    bool number = false;
    port_ = static_cast<quint16>(server_.readLine().trimmed().toUInt(&number));
    // A line that is not a number, or is 0, means the helper never listened. Waiting for it to end
    // lets its standard error be read whole.
    if (!number || port_ == 0) {
        port_ = 0;
        server_.waitForFinished(2000);
        problem_ = QStringLiteral("aiosmtpd did not start (is python3-aiosmtpd installed?): ") +
                   QString::fromLocal8Bit(server_.readAllStandardError());
    }
}

SmtpSink::~SmtpSink() {
    server_.kill();
    server_.waitForFinished(5000);
}

std::vector<ReceivedMail> SmtpSink::received() const {
    std::vector<ReceivedMail> mails;
    const QDir folder(folder_.path());
    // Numbering starts at 1 and stops at the first number that lacks either file.
    for (int n = 1;; ++n) {
        QFile details(folder.filePath(QStringLiteral("%1.json").arg(n)));
        QFile content(folder.filePath(QStringLiteral("%1.eml").arg(n)));
        if (!details.open(QIODevice::ReadOnly) || !content.open(QIODevice::ReadOnly)) break;
        const QJsonObject envelope = QJsonDocument::fromJson(details.readAll()).object();
        ReceivedMail mail{envelope[QStringLiteral("helo")].toString(), envelope[QStringLiteral("from")].toString(), {},
                          content.readAll()};
        for (const QJsonValue& to : envelope[QStringLiteral("to")].toArray()) mail.to << to.toString();
        mails.push_back(mail);
    }
    return mails;
}

}  // namespace tresko::test
