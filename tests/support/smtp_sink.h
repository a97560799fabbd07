// A real SMTP server for the tests: aiosmtpd on 127.0.0.1, run with /usr/bin/python3 from
// the test and ended with it; the messages it accepts are kept for the test to read.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace tresko::test {

struct ReceivedMail {
    QString helo;       // the name HELO gave
    QString from;       // MAIL FROM
    QStringList to;     // RCPT TO
    QByteArray content; // the headers and the body as received, periods undoubled
};

class SmtpSink {
public:
    SmtpSink();
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    // The port it listens on; 0 when it could not start (python3-aiosmtpd missing), with the
    // reason in problem().
    quint16 port() const { return port_; }
    QString problem() const { return problem_; }

    // The messages accepted so far, in order.
    std::vector<ReceivedMail> received() const;

private:
    QTemporaryDir folder_;
    QProcess server_;
    quint16 port_ = 0;
    QString problem_;
};

}  // namespace tresko::test
