// Another program a user has open on the album beside Tresko: the sqlite3 tool, fed lines
// on its input, started as this process's user or as another user of the machine.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>

namespace tresko::test {

struct SystemUser {
    uid_t uid = 0;
    gid_t gid = 0;
};

class OtherProgram {
public:
    OtherProgram() = default;
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    ~OtherProgram() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(10000);
    }

    // Whether the tool is on this machine; a test that needs it skips, saying so, without.
    static bool installed() { return !QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty(); }

    // Opens the file in the tool, as the user when one is given. False when it did not start.
    bool start(const QString& file, std::optional<SystemUser> user = std::nullopt) {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        if (user)
            process_.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=%1").arg(user->uid), QStringLiteral("--regid=%1").arg(user->gid),
                                                       QStringLiteral("--clear-groups"), QStringLiteral("--"), QStringLiteral("sqlite3"), file});
        else
            process_.start(QStringLiteral("sqlite3"), {file});
        return process_.waitForStarted(10000);
    }

    // Sends the lines and waits for the text the last of them prints; false when it does not
    // come within ten seconds, or the tool ends first. What it printed is kept in heard().
    bool say(const QByteArray& lines, const QByteArray& answer) {
        const qsizetype from = heard_.size();
        process_.write(lines);
        QElapsedTimer waited;
        waited.start();
        while (heard_.indexOf(answer, from) < 0) {
            if (waited.elapsed() > 10000 || process_.state() == QProcess::NotRunning) return false;
            process_.waitForReadyRead(100);
            heard_ += process_.readAll();
        }
        return true;
    }

    // Takes the album's write lock and keeps it, as a program in the middle of a change does.
    bool hold() { return say("BEGIN EXCLUSIVE;\nSELECT 'held';\n", "held"); }

    // Ends the tool as the user would, and waits for it to be gone.
    bool quit() {
        process_.closeWriteChannel();
        return process_.waitForFinished(10000);
    }

    const QByteArray& heard() const { return heard_; }

private:
    QProcess process_;
    QByteArray heard_;
};

}  // namespace tresko::test
