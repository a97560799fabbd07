#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <initializer_list>

#include <unistd.h>

namespace {

// A machine in `dir` where no package is installed yet: a package database of its own, empty,
// and a PATH (the environment given) that holds only these tools of the system's.
void makeBareMachine(const QTemporaryDir& dir, std::initializer_list<const char*> tools, QProcessEnvironment& env) {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("dpkg") && QDir(dir.path()).mkpath("bin"));
    QFile status(dir.filePath("dpkg/status"));
    ASSERT_TRUE(status.open(QIODevice::WriteOnly));
    status.close();
    for (const char* tool : tools) {
        const QString found = QStandardPaths::findExecutable(tool);
        ASSERT_FALSE(found.isEmpty()) << tool;
        ASSERT_TRUE(QFile::link(found, dir.filePath(QStringLiteral("bin/") + tool))) << tool;
    }
    env.insert("PATH", dir.filePath("bin"));
    env.insert("DPKG_ADMINDIR", dir.filePath("dpkg"));
}

// scripts/deps run by a user who is not root, on a machine without sudo where no package is
// installed yet, with only what the script reads the machine with.
TEST(DepsScript, WithoutRootOrSudoItSaysWhatToRunAsRootAndFails) {
    QTemporaryDir dir;
    QProcessEnvironment env;
    ASSERT_NO_FATAL_FAILURE(makeBareMachine(dir, {"dpkg-query", "id"}, env));
    ASSERT_FALSE(QFileInfo::exists(dir.filePath("bin/sudo")));

    // A benchmark's tool named as an argument is installed with the rest.
    QStringList command = {"/bin/bash", TRESKO_SOURCE_DIR "/scripts/deps", "libvips-tools"};
    if (::getuid() == 0) {
        // Root needs no sudo: the script runs as the user nobody instead.
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (setpriv.isEmpty()) GTEST_SKIP() << "setpriv (util-linux) is needed to run the script as another user than root";
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFileDevice::ExeOther | QFileDevice::ReadOther));
        command = QStringList{setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"} + command;
    }
    QProcess script;
    script.setProcessEnvironment(env);
    script.start(command.takeFirst(), command);
    ASSERT_TRUE(script.waitForFinished(30000));
    const QString said = QString::fromLocal8Bit(script.readAllStandardError());
    EXPECT_EQ(script.readAllStandardOutput(), QByteArray());  // a caller's output stays its own
    EXPECT_EQ(script.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(script.exitCode(), 1) << said.toStdString();
    EXPECT_FALSE(said.contains("command not found")) << said.toStdString();
    EXPECT_TRUE(said.contains("Installing them needs root, and this machine has no sudo.")) << said.toStdString();
    EXPECT_TRUE(said.contains("Run this as root")) << said.toStdString();
    // The line to run names every package, the two Qt ones and the argument among them, without recommends.
    EXPECT_TRUE(said.contains(QRegularExpression("\n  apt-get update && apt-get install -y --no-install-recommends cmake ninja-build "
                                                 "[^\n]* qt6-base-dev qt6-multimedia-dev [^\n]* chromium-headless-shell libvips-tools\n")))
        << said.toStdString();
}

// scripts/deps while another apt holds the package lock past the time it waits: an apt-get
// of the test's own answers as apt does then. The script asks apt-get to wait for the lock and
// then says that the lock is held, not that it should be run as root.
TEST(DepsScript, WhileAnotherAptHoldsTheLockItWaitsAndSaysSo) {
    QTemporaryDir dir;
    QProcessEnvironment env;
    ASSERT_NO_FATAL_FAILURE(makeBareMachine(dir, {"dpkg-query", "id", "tee", "grep", "mktemp", "rm"}, env));
    const auto writeTool = [&](const char* name, const QByteArray& script) {
        QFile tool(dir.filePath(QStringLiteral("bin/") + name));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\n" + script);
        tool.close();
        ASSERT_TRUE(tool.setPermissions(tool.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeOther));
    };
    // A user who is not root goes through sudo, which here only runs the command.
    writeTool("sudo", "exec \"$@\"\n");
    writeTool("apt-get", "echo \"$@\" >> " + dir.filePath("apt-get.log").toUtf8() +
                             "\necho 'E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)' >&2\n"
                             "exit 100\n");
    QProcess script;
    script.setProcessEnvironment(env);
    script.start("/bin/bash", {TRESKO_SOURCE_DIR "/scripts/deps"});
    ASSERT_TRUE(script.waitForFinished(30000));
    const QString said = QString::fromLocal8Bit(script.readAllStandardError());
    EXPECT_EQ(script.readAllStandardOutput(), QByteArray());
    EXPECT_EQ(script.exitCode(), 1) << said.toStdString();
    EXPECT_FALSE(said.contains("command not found")) << said.toStdString();
    EXPECT_TRUE(said.contains("It is held by process 4242 (apt-get)")) << said.toStdString();
    EXPECT_TRUE(said.contains("another program still holds the package lock after 600 s")) << said.toStdString();
    EXPECT_FALSE(said.contains("as root")) << said.toStdString();
    QFile calls(dir.filePath("apt-get.log"));
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    EXPECT_TRUE(calls.readAll().startsWith("-o DPkg::Lock::Timeout=600 update"));
}

}  // namespace

// scripts/run on a machine without a display says so at once, with how to run it on a virtual
// screen, before it installs or builds anything.
TEST(RunScript, WithoutADisplayItSaysSoAtOnceAndHowToRunItUnderXvfb) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    QProcess script;
    script.setProcessEnvironment(env);
    script.start("/bin/bash", {TRESKO_SOURCE_DIR "/scripts/run"});
    ASSERT_TRUE(script.waitForFinished(30000)) << "it went on to install or build";
    const QString said = QString::fromLocal8Bit(script.readAllStandardError());
    EXPECT_EQ(script.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(script.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("needs a graphical session")) << said.toStdString();
    EXPECT_TRUE(said.contains("xvfb-run -s '-screen 0 1920x1080x24' bash scripts/run")) << said.toStdString();
    EXPECT_EQ(script.readAllStandardOutput(), QByteArray());
}
