#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLockFile>
#include <QThread>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QSysInfo>

#include <atomic>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "shell/single_instance.h"
#include "support/child_role.h"

using namespace tresko;

TEST(SingleInstance, ALaterStartAsksTheRunningOneToComeToTheFront) {
    QTemporaryDir folder;
    SingleInstance running(folder.path());
    ASSERT_TRUE(running.claim());
    QSignalSpy raised(&running, &SingleInstance::raiseRequested);

    SingleInstance later(folder.path());
    EXPECT_FALSE(later.claim());
    EXPECT_TRUE(later.notifyRunning());
    EXPECT_TRUE(raised.wait(3000));

    // Another program folder is another album: it runs on its own.
    QTemporaryDir other;
    SingleInstance elsewhere(other.path());
    EXPECT_TRUE(elsewhere.claim());
}

TEST(SingleInstance, ASocketLeftByACrashedRunDoesNotBlockTheNextStart) {
    QTemporaryDir folder;
    const QString name = SingleInstance(folder.path()).serverName();
    // A crashed run leaves its socket file and its lock file behind.
    const QString socketPath = QDir::temp().filePath(name);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(socketPath));
    QFile lock(QDir::temp().filePath(name + ".lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("2147480000\ntresko\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();

    SingleInstance next(folder.path());
    ASSERT_TRUE(next.claim());
    QSignalSpy raised(&next, &SingleInstance::raiseRequested);
    SingleInstance later(folder.path());
    EXPECT_FALSE(later.claim());
    EXPECT_TRUE(later.notifyRunning());
    EXPECT_TRUE(raised.wait(3000));
}

TEST(SingleInstance, AStartWhileTheRunningOneIsEndingWaitsForItsExitThenOpens) {
    QTemporaryDir folder;
    std::atomic<bool> announced = false;
    QElapsedTimer sinceAnnounced;
    // The running instance, in a thread of its own: its exit's backup keeps it busy.
    std::unique_ptr<QThread> running(QThread::create([&] {
        SingleInstance ending(folder.path());
        if (!ending.claim()) return;
        ending.announceExit();
        announced = true;
        QThread::msleep(400);
    }));
    running->start();
    while (!announced && !running->isFinished()) QThread::msleep(5);
    ASSERT_TRUE(announced);
    sinceAnnounced.start();

    SingleInstance later(folder.path());
    EXPECT_EQ(later.start(), SingleInstance::Start::Opened);
    EXPECT_GE(sinceAnnounced.elapsed(), 300) << "opened only after the exit ended";
    EXPECT_TRUE(running->wait(3000));
    // It now answers later starts itself.
    QSignalSpy raised(&later, &SingleInstance::raiseRequested);
    SingleInstance third(folder.path());
    EXPECT_EQ(third.start(), SingleInstance::Start::HandedOver);
    EXPECT_TRUE(raised.wait(3000));
}

TEST(SingleInstance, AStartThatCannotReachTheInstanceHoldingTheFolderSaysSo) {
    QTemporaryDir folder;
    const QString lockPath = QDir::temp().filePath(SingleInstance(folder.path()).serverName() + ".lock");
    // The folder's lock held by a process that does not answer (this test, here).
    QLockFile held(lockPath);
    ASSERT_TRUE(held.tryLock(0));
    SingleInstance later(folder.path());
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(later.start(500), SingleInstance::Start::Unreachable);
    EXPECT_LT(timer.elapsed(), 2000);
    const QString message = later.unreachableMessage();
    EXPECT_TRUE(message.contains(QString::number(QCoreApplication::applicationPid()))) << message.toStdString();
    // The lock is held: deleting the file would not help, and the user is not asked to.
    EXPECT_FALSE(message.contains(".lock")) << message.toStdString();
}

// A process that lives, and is named as this test is, while a test needs it.
const test::ChildRoleRegistration kWaiting("wait-for-input", [] {
    QFile input;
    input.open(stdin, QIODevice::ReadOnly);
    input.readLine();
    return 0;
});

TEST(SingleInstance, ALockFileNamingALiveProcessThatDoesNotHoldItDoesNotStopTheStart) {
    QTemporaryDir folder;
    const QString lockPath = QDir::temp().filePath(SingleInstance(folder.path()).serverName() + ".lock");
    // A Tresko that ran from this folder ended without its exit, and its process number now
    // belongs to a live program of the same name (a Tresko of another folder, say).
    const auto live = test::startChild("wait-for-input", {});
    ASSERT_TRUE(live->waitForStarted(10000));
    QFile lock(lockPath);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lock.write(QByteArray::number(live->processId()) + "\n" + QCoreApplication::applicationName().toUtf8() + "\n" +
               QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();

    SingleInstance next(folder.path());
    EXPECT_EQ(next.start(500), SingleInstance::Start::Opened);
    // And it now holds the folder: a later start is handed over to it.
    QSignalSpy raised(&next, &SingleInstance::raiseRequested);
    SingleInstance later(folder.path());
    EXPECT_EQ(later.start(), SingleInstance::Start::HandedOver);
    EXPECT_TRUE(raised.wait(3000));
    live->write("\n");
    live->waitForFinished(10000);
}
