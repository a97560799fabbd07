// The program started, as a user who is not root, on an album that user meets in a bad way:
// a read-only file, a file that may not be read, a full disk, an album another program holds.
// Each start says what is wrong and what to do and goes no further, and the album file is
// left exactly as it was, bytes, owner and mode, after the program has ended.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/program_start.h"
#include "platform/db/connection.h"
#include "support/child_role.h"
#include "support/message_recorder.h"
#include "support/mounts.h"
#include "support/temp_program_folder.h"

using namespace tresko;

namespace {

// Starts the program on the folder it is given, declines any restore, prints what it was
// told, and quits the program as the user would if it started.
const test::ChildRoleRegistration kStartAndQuit("start-and-quit", [] {
    test::MessageRecorder recorder(MessageAnswer::No);
    if (const std::unique_ptr<RunningProgram> program = startProgram(test::childSetting("TRESKO_TEST_ROOT"))) {
        std::puts("started");
        program->window->close();
    }
    for (const Message& message : recorder.messages)
        std::printf("told: %s\n", qPrintable(QString(message.text).replace(u'\n', u' ')));
    return 0;
});

struct User {
    uid_t uid = 0;
    gid_t gid = 0;
};

std::optional<User> nobody() {
    const passwd* entry = ::getpwnam("nobody");
    if (!entry) return std::nullopt;
    return User{entry->pw_uid, entry->pw_gid};
}

// The album file as a user would check it: its bytes, owner and mode.
struct FileState {
    QByteArray bytes;
    uid_t owner = 0;
    mode_t mode = 0;
    bool operator==(const FileState&) const = default;
};

FileState stateOf(const QString& path) {
    FileState state;
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return state;
    state.owner = status.st_uid;
    state.mode = status.st_mode;
    QFile file(path);  // the test runs as root, who reads it whatever its mode
    if (file.open(QIODevice::ReadOnly)) state.bytes = file.readAll();
    return state;
}

void setJournalMode(const QString& album, const char* mode) {
    db::Connection connection;
    connection.open(album);
    connection.scalar(QStringLiteral("PRAGMA journal_mode=%1").arg(QLatin1String(mode)));
}

// The sqlite3 tool, run as the user, on the album.
struct OtherProgram {
    QProcess process;
    bool start(const User& user, const QString& album) {
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start("setpriv", {QStringLiteral("--reuid=%1").arg(user.uid), QStringLiteral("--regid=%1").arg(user.gid),
                                  "--clear-groups", "--", "sqlite3", album});
        return process.waitForStarted(10000);
    }
    // Sends the lines and waits for the word the last one prints.
    bool say(const QByteArray& lines, const QByteArray& answer) {
        QByteArray heard;
        process.write(lines);
        while (!heard.contains(answer))
            if (!process.waitForReadyRead(10000)) return false;
            else heard += process.readAll();
        return true;
    }
    ~OtherProgram() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

struct Arranged {
    QString root;
    std::vector<test::Mount> mounts;
    std::unique_ptr<OtherProgram> other;
    QString skip;  // why this machine cannot arrange the case
};

struct FaultyAlbum {
    const char* name;
    const char* journalMode;
    std::function<void(const QString& album, const User&, Arranged&)> arrange;
    const char* told;  // what the user reads
};

void chownTree(const QString& root, const User& user) {
    QProcess::execute("chown", {"-R", QStringLiteral("%1:%2").arg(user.uid).arg(user.gid), root});
    ::chmod(QFile::encodeName(root).constData(), 0755);
}

void readOnlyAlbum(const QString& album, const User&, Arranged&) {
    ASSERT_EQ(::chown(QFile::encodeName(album).constData(), 0, 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(album).constData(), 0444), 0);
}

void heldByAnotherProgram(const QString& album, const User& user, Arranged& arranged) {
    if (QStandardPaths::findExecutable("sqlite3").isEmpty()) {
        arranged.skip = "the sqlite3 tool is not installed";
        return;
    }
    arranged.other = std::make_unique<OtherProgram>();
    ASSERT_TRUE(arranged.other->start(user, album));
    ASSERT_TRUE(arranged.other->say("BEGIN EXCLUSIVE;\nSELECT 'held';\n", "held"));
}

TEST(FaultyAlbumStart, TellsWhatIsWrongAndLeavesTheAlbumFileAsItWas) {
    const std::optional<User> user = nobody();
    if (!user) GTEST_SKIP() << "this machine has no user nobody to start the program as";
    if (::geteuid() != 0) GTEST_SKIP() << "starting the program as another user needs root";
    if (QStandardPaths::findExecutable("setpriv").isEmpty()) GTEST_SKIP() << "setpriv is not installed";
    const std::vector<FaultyAlbum> cases = {
        {"a read-only album an earlier run left in WAL mode", "WAL", readOnlyAlbum, "is read-only. Allow writing to it"},
        {"a read-only album in rollback mode", "DELETE", readOnlyAlbum, "is read-only. Allow writing to it"},
        {"an album that may not be read", "WAL",
         [](const QString& album, const User&, Arranged&) { ASSERT_EQ(::chmod(QFile::encodeName(album).constData(), 0), 0); },
         "not allowed to read your photo album file"},
        {"an album in WAL mode another program holds", "WAL", heldByAnotherProgram,
         "Another program is using your photo album"},
        {"an album in rollback mode another program holds", "DELETE", heldByAnotherProgram,
         "Another program is using your photo album"},
        {"an album on a full disk", "WAL",
         [](const QString& album, const User& user, Arranged& arranged) {
             const QString disk = QFileInfo(QFileInfo(album).absolutePath()).absolutePath() + "/disk";
             ASSERT_TRUE(QDir().mkpath(disk));
             test::Mount mount = test::Mount::smallDisk(disk, 2 * 1024 * 1024);
             if (!mount.mounted()) arranged.skip = mount.problem();
             arranged.mounts.push_back(std::move(mount));
             if (!arranged.skip.isEmpty()) return;
             for (const char* name : {"Data", "Backup", "Photos", "Thumbnails", "Audio", "Media", "help"})
                 ASSERT_EQ(QProcess::execute("cp", {"-a", QDir(arranged.root).filePath(name), disk}), 0);
             chownTree(disk, user);
             arranged.root = disk;
             test::fillDisk(disk);
         },
         "The disk that holds Tresko's folder"},
    };
    QStringList notArranged;
    for (const FaultyAlbum& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempProgramFolder folder;
        Arranged arranged;
        arranged.root = folder.root();
        setJournalMode(folder.path("Data/Photo_Album.db"), c.journalMode);
        chownTree(folder.root(), *user);
        c.arrange(folder.path("Data/Photo_Album.db"), *user, arranged);
        if (HasFatalFailure()) return;
        if (!arranged.skip.isEmpty()) {
            notArranged << QStringLiteral("%1 (%2)").arg(QLatin1String(c.name), arranged.skip);
            continue;
        }
        const QString album = QDir(arranged.root).filePath("Data/Photo_Album.db");
        const FileState before = stateOf(album);
        ASSERT_FALSE(before.bytes.isEmpty());

        QProcessEnvironment settings;
        settings.insert("TRESKO_TEST_ROOT", arranged.root);
        settings.insert("HOME", arranged.root);
        const auto child = test::startChildAs(user->uid, user->gid, "start-and-quit", settings);
        ASSERT_TRUE(child->waitForStarted(10000));
        ASSERT_TRUE(child->waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(child->readAllStandardOutput());
        EXPECT_EQ(child->exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QLatin1String(c.told))) << output.toStdString();
        EXPECT_TRUE(output.contains("Tresko Could Not Continue!")) << output.toStdString();
        EXPECT_FALSE(output.contains("started\n")) << output.toStdString();
        EXPECT_TRUE(stateOf(album) == before) << "the album file was changed";

        if (arranged.other) {
            // What the other program writes once the program has ended is kept.
            ASSERT_TRUE(arranged.other->say("INSERT INTO Events (EventName) VALUES ('Written elsewhere');\nCOMMIT;\n"
                                            "SELECT 'committed';\n",
                                            "committed"));
            arranged.other->process.closeWriteChannel();
            arranged.other->process.waitForFinished(10000);
            db::Connection reread;
            reread.open(album, db::Connection::Mode::ReadOnly);
            EXPECT_EQ(reread.scalar("SELECT count(*) FROM Events WHERE EventName = 'Written elsewhere'").toInt(), 1);
        }
    }
    if (!notArranged.isEmpty())
        GTEST_SKIP() << "these cases could not be arranged on this machine: " << notArranged.join("; ").toStdString();
}

}  // namespace
