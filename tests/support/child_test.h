// Runs the current test again in a child process, for cases that need another environment
// than the test run's own: no sound server, or a sound server of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <signal.h>

namespace tresko::test {

// The child's output when it did not pass, empty when it did.
inline QString failureOfChild(const QProcessEnvironment& env) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
    if (!child.waitForFinished(30000)) return QStringLiteral("the child did not finish");
    const QByteArray output = child.readAllStandardOutput();
    const bool passed = child.exitCode() == 0 && output.contains("[  PASSED  ] 1 test");
    return passed ? QString() : QString::fromLocal8Bit(output);
}

// This environment with its sound server out of reach; `runtime` is an empty folder.
inline QProcessEnvironment withoutSoundServer(const QString& runtime) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("PULSE_SERVER"), runtime + QStringLiteral("/nothing"));
    return env;
}

// A sound server started for one test by scripts/sound_server, which nothing else plays to;
// killed, and its folder removed, when the object goes.
class OwnSoundServer {
public:
    OwnSoundServer() = default;
    ~OwnSoundServer() {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
        if (!runtime_.isEmpty()) QDir(runtime_).removeRecursively();
    }
    OwnSoundServer(const OwnSoundServer&) = delete;
    OwnSoundServer& operator=(const OwnSoundServer&) = delete;

    // Whether the start script finished.
    bool start() {
        QProcess script;
        script.start(QStringLiteral("bash"), {QStringLiteral(TRESKO_SOURCE_DIR "/scripts/sound_server"), QStringLiteral("start")});
        if (!script.waitForFinished(30000)) return false;
        env_ = QProcessEnvironment::systemEnvironment();
        for (const QByteArray& line : script.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.mid(qsizetype(7)).split('=');  // "export NAME=VALUE"
            if (line.startsWith("export ") && parts.size() == 2) env_.insert(QString::fromLatin1(parts[0]), QString::fromLatin1(parts[1]));
        }
        runtime_ = env_.value(QStringLiteral("XDG_RUNTIME_DIR"));
        // The server's own pid file, so that no other server can be taken for it.
        QFile pidFile(runtime_ + QStringLiteral("/pulse/pid"));
        if (!runtime_.isEmpty() && pidFile.open(QIODevice::ReadOnly)) pid_ = pidFile.readAll().trimmed().toInt();
        return true;
    }
    QString runtime() const { return runtime_; }
    // 0 when the server left no pid file.
    int pid() const { return pid_; }
    // This process's environment, pointed at the server.
    QProcessEnvironment environment() const { return env_; }

private:
    QProcessEnvironment env_;
    QString runtime_;
    int pid_ = 0;
};

}  // namespace tresko::test
