// The real program ended by the session (SIGTERM) or Ctrl+C (SIGINT) after the user scanned:
// the scanner library, loaded as the scan window opens, runs threads of its own that change
// what the process does with signals, and the program still closes as through Quit. Ended
// while it starts, it ends the start and does nothing its questions asked about; a start that
// goes on all the same closes once it is up. On a system that makes no signalfd it closes too.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <sys/types.h>

#include "album/album_compaction.h"
#include "platform/db/connection.h"
#include "support/album_rows.h"
#include "support/mounts.h"
#include "support/sane_config.h"
#include "support/temp_program_folder.h"

using namespace tresko;

namespace {

enum class UserDoes { Scans, ScansAndCloses, ReadsTheQuestion, WaitsForTheWindow, QuitsAndReadsTheQuestion };

// The program folder's own copy of the program, started with the preloaded user, on a system
// that makes no signalfd when `withoutSignalfd`.
std::unique_ptr<QProcess> startWithUser(const test::TempProgramFolder& folder, UserDoes does, bool withoutSignalfd = false) {
    const QString executable = folder.path("tresko");
    EXPECT_TRUE(QFile::copy(QStringLiteral(TRESKO_EXECUTABLE), executable));
    QFile::setPermissions(executable, QFile::permissions(executable) | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LD_PRELOAD", withoutSignalfd ? TRESKO_PROGRAM_USER " " TRESKO_NO_SIGNALFD : TRESKO_PROGRAM_USER);
    // Under AddressSanitizer its runtime is then no longer the first library loaded.
    const QString sanitizer = environment.value("ASAN_OPTIONS");
    environment.insert("ASAN_OPTIONS", (sanitizer.isEmpty() ? "" : sanitizer + ":") + "verify_asan_link_order=0");
    if (does == UserDoes::ScansAndCloses) environment.insert("TRESKO_USER_CLOSES_SCAN", "1");
    if (does == UserDoes::ReadsTheQuestion) environment.insert("TRESKO_USER_READS_QUESTION", "1");
    if (does == UserDoes::WaitsForTheWindow) environment.insert("TRESKO_USER_WAITS_FOR_WINDOW", "1");
    if (does == UserDoes::QuitsAndReadsTheQuestion) environment.insert("TRESKO_USER_QUITS", "1");
    auto program = std::make_unique<QProcess>();
    program->setProcessEnvironment(environment);
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(executable, {});
    return program;
}

// Waits until the program has said `line`; what it said when it never does.
QString waitToHear(QProcess& program, const QString& line, QString& heard) {
    const QDeadlineTimer deadline(30000);
    while (!heard.split('\n').contains(line)) {
        if (deadline.hasExpired() || program.state() == QProcess::NotRunning) return heard;
        program.waitForReadyRead(200);
        heard += QString::fromLocal8Bit(program.readAllStandardOutput());
    }
    return {};
}

// Sends `signal` once the program has said `line`, and checks that it then closed as through
// Quit: ended normally with `exitCode`, the album and its backup whole and the album's side
// files gone.
void endOnceItSays(QProcess& program, const test::TempProgramFolder& folder, const QString& line, int signal, int exitCode = 0) {
    ASSERT_TRUE(program.waitForStarted(10000));
    QString heard;
    const QString missed = waitToHear(program, line, heard);
    ASSERT_TRUE(missed.isEmpty()) << "the program never said \"" << line.toStdString() << "\"; it said: " << missed.toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), signal), 0);
    ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "it died of the signal";
    EXPECT_EQ(program.exitCode(), exitCode);
    if (exitCode != 0) return;
    // Before anything opens the album again.
    for (const char* side : {"Data/Photo_Album.db-wal", "Data/Photo_Album.db-shm"})
        EXPECT_FALSE(QFileInfo::exists(folder.path(side))) << side;
    EXPECT_EQ(checkAlbumFile(folder.path("Backup/Photo_Album.db"), true), "");
    EXPECT_EQ(checkAlbumFile(folder.path("Data/Photo_Album.db"), true), "");
}

}  // namespace

TEST(ShutdownSignal, AfterAScanTheProgramClosesAsThroughQuitAndBacksTheAlbumUp) {
    struct Case {
        const char* what;
        int signal;
        bool closesScan;
        const char* waitFor;
    };
    const Case cases[] = {
        {"SIGTERM with the scan window open", SIGTERM, false, "scan shown"},
        {"SIGTERM after the scan window closed", SIGTERM, true, "scan closed"},
        {"SIGINT with the scan window open", SIGINT, false, "scan shown"},
    };
    // One scanner, quick to scan: no choice to make.
    test::SaneConfig sane({{"number_of_devices", "1"}, {"geometry_max", "50.0"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempProgramFolder folder;
        const std::unique_ptr<QProcess> program = startWithUser(folder, c.closesScan ? UserDoes::ScansAndCloses : UserDoes::Scans);
        endOnceItSays(*program, folder, c.waitFor, c.signal);
    }
}

// The start asks whether to restore the backup of an album that is gone; the session ends
// before the user answers. The start ends as a No would end it: nothing restored, nothing
// written, and the program gone rather than waiting on a question no one will answer.
TEST(ShutdownSignal, WhileTheStartAsksToRestoreTheStartEndsAndRestoresNothing) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        test::TempProgramFolder folder;
        const QString album = folder.path("Data/Photo_Album.db");
        const QString backup = folder.path("Backup/Photo_Album.db");
        QFile::remove(backup);
        ASSERT_TRUE(QFile::rename(album, backup));
        QFile backupFile(backup);
        ASSERT_TRUE(backupFile.open(QIODevice::ReadOnly));
        const QByteArray backupBytes = backupFile.readAll();
        backupFile.close();

        const std::unique_ptr<QProcess> program = startWithUser(folder, UserDoes::ReadsTheQuestion);
        endOnceItSays(*program, folder, "question shown", signal, 1);  // a start that did not happen
        EXPECT_FALSE(QFileInfo::exists(album)) << "the backup was restored unasked";
        ASSERT_TRUE(backupFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(backupFile.readAll(), backupBytes);
    }
}

// The start tells of a change to the album's files it could not finish (a photo's file to go
// that is a folder now) and goes on; the session ends while it tells. The start takes the
// message as read, comes up, and then closes as through Quit.
TEST(ShutdownSignal, ASessionEndReadWhileAStartGoesOnClosesTheProgramOnceItIsUp) {
    test::TempProgramFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.path("Photos/00007.jpg/kept")));
    {
        db::Connection album;
        album.open(folder.path("Data/Photo_Album.db"));
        album.execute("INSERT INTO PendingFiles (File, KeptBy, Action) VALUES ('Photos/00007.jpg', 'HD00007', 'remove')");
    }
    const std::unique_ptr<QProcess> program = startWithUser(folder, UserDoes::ReadsTheQuestion);
    endOnceItSays(*program, folder, "question shown", SIGTERM);
    db::Connection album;
    album.open(folder.path("Data/Photo_Album.db"));
    EXPECT_EQ(album.scalar("SELECT COUNT(*) FROM PendingFiles").toInt(), 1) << "left for the next start, as it said";
}

// Where no signalfd can be made, the signals are caught instead: the session's end and Ctrl+C
// still close the program as through Quit.
TEST(ShutdownSignal, WithoutSignalfdTheProgramStillClosesAsThroughQuit) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        test::TempProgramFolder folder;
        const std::unique_ptr<QProcess> program = startWithUser(folder, UserDoes::WaitsForTheWindow, true);
        endOnceItSays(*program, folder, "window shown", signal);
    }
}

// The exit cannot back the album up on a full disk and says so in its box, after the user
// quit or after the session's end asked for the exit, during the start or once the window was
// up. The session ends while the box is up, or has ended before it shows: no one is there to
// read it. The box is answered as its OK would answer it, and the program ends as it does
// then: with status 1, the album as it was.
TEST(ShutdownSignal, WhileTheExitSaysTheDiskIsFullTheProgramEndsAsWhenTheBoxIsAnswered) {
    struct Case {
        const char* what;
        UserDoes does;
        const char* waitFor;
        int signal;
        bool stoppedWrite;  // the start tells of a change to the album's files it could not finish
    };
    const Case cases[] = {
        {"SIGTERM while the box of the user's Quit is up", UserDoes::QuitsAndReadsTheQuestion, "question shown", SIGTERM, false},
        {"SIGINT while the box of the user's Quit is up", UserDoes::QuitsAndReadsTheQuestion, "question shown", SIGINT, false},
        {"SIGTERM before the exit it asks for shows its box", UserDoes::WaitsForTheWindow, "window shown", SIGTERM, false},
        {"SIGTERM while the start tells of a stopped write", UserDoes::ReadsTheQuestion, "question shown", SIGTERM, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempProgramFolder folder;
        const QString backupFolder = folder.path("Backup");
        QDir(backupFolder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(backupFolder));
        const test::Mount disk = test::Mount::smallDisk(backupFolder, 1024 * 1024);
        if (!disk.mounted()) GTEST_SKIP() << disk.problem().toStdString();
        test::fillDisk(backupFolder);
        const QString album = folder.path("Data/Photo_Album.db");
        {
            db::Connection connection;
            connection.open(album);
            connection.execute("INSERT INTO Events (EventName) VALUES ('Wedding')");
            if (c.stoppedWrite) {
                // A photo's file to go that is a folder now: the start cannot remove it.
                ASSERT_TRUE(QDir().mkpath(folder.path("Photos/00007.jpg/kept")));
                connection.execute("INSERT INTO PendingFiles (File, KeptBy, Action) VALUES ('Photos/00007.jpg', 'HD00007', 'remove')");
            }
        }
        const QString before = test::rowsOf(album);

        const std::unique_ptr<QProcess> program = startWithUser(folder, c.does);
        endOnceItSays(*program, folder, c.waitFor, c.signal, 1);
        EXPECT_EQ(test::rowsOf(album), before);
        EXPECT_EQ(checkAlbumFile(album, true), "");
    }
}
