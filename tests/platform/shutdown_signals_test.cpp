// The programs Tresko starts while it holds SIGTERM and SIGINT blocked: each starts with the
// two as Tresko was given them, so that a session's end or a Ctrl+C still reaches them, and
// with every other signal the thread that starts it blocks still blocked.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <pthread.h>
#include <string>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/shutdown_signals.h"
#include "support/child_role.h"

using namespace tresko;

namespace {

const QStringList kShowMask = {"SigBlk", "/proc/self/status"};

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("unreadable");
}

void block(int signal) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// In a process of its own, as the block stays for the process's life: given SIGINT blocked
// when TRESKO_GIVEN_BLOCKED says so, holds the signals, blocks SIGUSR1 as a library may for
// its own ends, then starts `grep` showing its own blocked signals each way a program is
// started from Tresko, and prints one line a way.
const test::ChildRoleRegistration kHeldChildren("held-children", [] {
    if (test::childSetting("TRESKO_GIVEN_BLOCKED") == "SIGINT") block(SIGINT);
    holdShutdownSignals();
    block(SIGUSR1);
    const QTemporaryDir dir;
    QProcess started;
    started.setProgram("grep");
    started.setArguments(kShowMask);
    releaseShutdownSignals(started);
    started.start();
    started.waitForFinished(30000);
    std::printf("started %s\n", started.readAllStandardOutput().trimmed().constData());

    QProcess detached;
    detached.setProgram("grep");
    detached.setArguments(kShowMask);
    detached.setStandardOutputFile(dir.filePath("detached"));
    releaseShutdownSignals(detached);
    qint64 pid = 0;
    if (detached.startDetached(&pid)) {
        // Detached means not our child: wait for its output instead.
        for (int tries = 0; tries < 300 && readFile(dir.filePath("detached")).isEmpty(); ++tries) ::usleep(100000);
    }
    std::printf("detached %s\n", readFile(dir.filePath("detached")).constData());

    // A library's helper, forked and executed by the library itself.
    std::fflush(stdout);
    if (const pid_t child = ::fork(); child == 0) {
        std::printf("forked ");
        std::fflush(stdout);
        ::execlp("grep", "grep", "SigBlk", "/proc/self/status", static_cast<char*>(nullptr));
        ::_exit(127);
    } else if (child > 0) {
        ::waitpid(child, nullptr, 0);
    }
    return 0;
});

// The blocked signals of a line "way SigBlk:\t<hex>".
unsigned long long blockedIn(const QString& line) {
    return line.section(u'\t', 1).trimmed().toULongLong(nullptr, 16);
}

}  // namespace

TEST(ShutdownSignals, ProgramsStartedWhileTheyAreHeldGetThemAsTheProcessWasGivenThem) {
    const auto bit = [](int signal) { return 1ULL << (signal - 1); };
    struct Case {
        const char* given;
        unsigned long long blocked;  // of SIGTERM, SIGINT and SIGUSR1
    };
    const Case cases[] = {
        {"", bit(SIGUSR1)},
        {"SIGINT", bit(SIGINT) | bit(SIGUSR1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("given blocked: ") + c.given);
        QProcessEnvironment settings;
        settings.insert("TRESKO_GIVEN_BLOCKED", c.given);
        const auto child = test::startChild("held-children", settings);
        ASSERT_TRUE(child->waitForFinished(60000));
        ASSERT_EQ(child->exitCode(), 0);
        const QStringList lines = QString::fromLocal8Bit(child->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (const char* way : {"started", "detached", "forked"}) {
            SCOPED_TRACE(way);
            const QStringList found = lines.filter(QRegularExpression(QStringLiteral("^%1 SigBlk:").arg(way)));
            ASSERT_EQ(found.size(), 1) << lines.join(u'\n').toStdString();
            EXPECT_EQ(blockedIn(found[0]) & (bit(SIGTERM) | bit(SIGINT) | bit(SIGUSR1)), c.blocked) << found[0].toStdString();
        }
    }
}
