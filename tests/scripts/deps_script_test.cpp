#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// scripts/deps run by a user who is not root, on a machine without sudo where no package is
// installed yet: a package database of its own, empty, and a PATH that holds only what the
// script reads the machine with.
TEST(DepsScript, WithoutRootOrSudoItSaysWhatToRunAsRootAndFails) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("dpkg") && QDir(dir.path()).mkpath("bin"));
    QFile status(dir.filePath("dpkg/status"));
    ASSERT_TRUE(status.open(QIODevice::WriteOnly));
    status.close();
    for (const char* tool : {"dpkg-query", "id"}) {
        const QString found = QStandardPaths::findExecutable(tool);
        ASSERT_FALSE(found.isEmpty()) << tool;
        ASSERT_TRUE(QFile::link(found, dir.filePath(QStringLiteral("bin/") + tool))) << tool;
    }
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
    QProcessEnvironment env;
    env.insert("PATH", dir.filePath("bin"));
    env.insert("DPKG_ADMINDIR", dir.filePath("dpkg"));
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

}  // namespace
