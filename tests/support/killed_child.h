// Runs the current test again in a child process that dies in the middle of a write: at a
// named moment (TRESKO_STOP_AT, where the program kills itself with SIGKILL) or at a chosen
// time after it says it is about to write (a kill -9 from here). The values the child needs,
// such as the folders its parent made, travel in its environment; in the child the test does
// the write and nothing else.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace tresko::test {

inline const QString kChildMark = QStringLiteral("TRESKO_TEST_WRITER");

// Whether this process is the child: the test then does its write and returns.
inline bool inWriterChild() {
    return qEnvironmentVariableIsSet(kChildMark.toLatin1().constData());
}

// A value the parent gave the child.
inline QString childValue(const char* name) {
    return qEnvironmentVariable(name);
}

// The child says so just before it starts the write that its parent may kill.
inline void sayAboutToWrite() {
    std::fputs("about to write\n", stdout);
    std::fflush(stdout);
}
// And once it is done.
inline void sayWritten() {
    std::fputs("written\n", stdout);
    std::fflush(stdout);
}

struct ChildEnd {
    bool started = false;   // the child came as far as its write
    bool killed = false;    // it died of SIGKILL
    bool written = false;   // it finished its write before it died or ended
    qint64 writeMs = -1;    // from "about to write" to "written", when run() saw both
    QString output;         // what it printed, for a failure's message
};

class WriterChild {
public:
    // `moment`: where the child stops itself, none when empty.
    explicit WriterChild(const QHash<QString, QString>& values, const QString& moment = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildMark, QStringLiteral("1"));
        env.remove(QStringLiteral("TRESKO_STOP_AT"));
        if (!moment.isEmpty()) env.insert(QStringLiteral("TRESKO_STOP_AT"), moment);
        for (auto it = values.begin(); it != values.end(); ++it) env.insert(it.key(), it.value());
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
    }
    ~WriterChild() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(30000);
        }
    }
    WriterChild(const WriterChild&) = delete;
    WriterChild& operator=(const WriterChild&) = delete;

    // Lets the child run to its end, or to its stop.
    ChildEnd run() {
        if (!waitFor("about to write\n")) return end();
        timer_.start();
        if (waitFor("written\n")) writeMs_ = timer_.elapsed();
        process_.waitForFinished(60000);
        return end();
    }

    // Kills the child (SIGKILL, as kill -9 does) `delayMs` after it said it is about to write.
    ChildEnd killAfter(double delayMs) {
        if (!waitFor("about to write\n")) return end();
        timer_.start();
        // The moment of the kill is what the caller chose; it waits for nothing.
        while (timer_.nsecsElapsed() < qint64(delayMs * 1e6)) QThread::usleep(50);
        process_.kill();
        process_.waitForFinished(30000);
        return end();
    }

private:
    bool waitFor(const QByteArray& line) {
        QElapsedTimer deadline;
        deadline.start();
        while (!output_.contains(line) && deadline.elapsed() < 60000) {
            if (process_.state() == QProcess::NotRunning) {
                output_ += process_.readAll();
                break;
            }
            process_.waitForReadyRead(100);
            output_ += process_.readAll();
        }
        return output_.contains(line);
    }

    ChildEnd end() {
        output_ += process_.readAll();
        ChildEnd ended;
        ended.started = output_.contains("about to write\n");
        ended.killed = process_.exitStatus() == QProcess::CrashExit && process_.exitCode() == SIGKILL;
        ended.written = output_.contains("\nwritten\n");
        ended.writeMs = writeMs_;
        ended.output = QString::fromLocal8Bit(output_);
        return ended;
    }

    QProcess process_;
    QByteArray output_;
    QElapsedTimer timer_;
    qint64 writeMs_ = -1;
};

}  // namespace tresko::test
