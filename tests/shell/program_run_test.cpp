// Runs the real program in a program folder of its own, as a user starts it twice and
// then ends the session.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include "album/album_compaction.h"
#include "shell/single_instance.h"
#include "support/temp_program_folder.h"

using namespace tresko;

namespace {

// Copies the caller's environment and adds the offscreen platform, so the program runs without a
// display.
QProcessEnvironment offscreen() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
}

// Polls until a local socket connects. Each try waits up to 100 ms and then sleeps 50 ms, so a
// 10000 ms limit allows about 66 tries; returns false once the limit passes.
bool waitUntilListening(const QString& serverName, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        QLocalSocket probe;
        probe.connectToServer(serverName);
        if (probe.waitForConnected(100)) return true;
        QThread::msleep(50);
    }
    return false;
}

}  // namespace

TEST(ProgramRun, SecondStartEndsAtOnceAndTheExitLeavesBothSoundFiles) {
    test::TempProgramFolder folder;
    const QString executable = folder.path("tresko");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TRESKO_EXECUTABLE), executable));
    QFile::setPermissions(executable, QFile::permissions(executable) | QFile::ExeOwner);

    QProcess first;
    first.setProcessEnvironment(offscreen());
    first.start(executable, {});
    ASSERT_TRUE(first.waitForStarted());
    // The first run counts as ready once the single-instance server for this folder accepts a
    // connection; if it never does, its error output is shown.
    ASSERT_TRUE(waitUntilListening(SingleInstance(folder.root()).serverName(), 10000))
        << first.readAllStandardError().toStdString();

    // The album's bytes while the first run has it open; they are only checked to be non-empty at
    // the end.
    const QByteArray albumBefore = [&] {
        QFile album(folder.path("Data/Photo_Album.db"));
        album.open(QIODevice::ReadOnly);
        return album.readAll();
    }();

    QProcess second;
    second.setProcessEnvironment(offscreen());
    second.start(executable, {});
    // The second start must end on its own with code 0 while the first keeps running.
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    // No backup exists yet, so the second start made none.
    EXPECT_FALSE(QFileInfo::exists(folder.path("Backup/Photo_Album.db")));

    first.terminate();  // the session ends: the program closes as through Quit
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    // An empty string from checkAlbumFile means the check found nothing wrong; both the album and
    // the backup written at exit are checked.
    EXPECT_EQ(checkAlbumFile(folder.path("Data/Photo_Album.db"), true), "");
    EXPECT_EQ(checkAlbumFile(folder.path("Backup/Photo_Album.db"), true), "");
    EXPECT_FALSE(albumBefore.isEmpty());
}
