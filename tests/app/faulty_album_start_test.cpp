// The program started, as a user who is not root, on an album that user meets in a bad way:
// a read-only file, a file that may not be read, a full disk, an album another program holds.
// Each start says what is wrong and what to do and goes no further, and the album file is
// left exactly as it was, bytes, owner and mode, after the program has ended. Likewise the
// exit, as such a user, on a backup that user may not write.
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
#include "support/other_program.h"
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

using User = test::SystemUser;

std::optional<User> nobody() {
    const passwd* entry = ::getpwnam("nobody");
    if (!entry) return std::nullopt;
    return User{entry->pw_uid, entry->pw_gid};
}

// Why this run cannot start the program as the user nobody; empty when it can.
QString whyNotAsNobody() {
    if (!nobody()) return QStringLiteral("this machine has no user nobody to start the program as");
    if (::geteuid() != 0) return QStringLiteral("starting the program as another user needs root");
    if (QStandardPaths::findExecutable("setpriv").isEmpty()) return QStringLiteral("setpriv is not installed");
    return {};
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

// The album's folder as a user lists it: each entry's name, owner, mode and size.
QStringList listing(const QString& folder) {
    QStringList entries;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        struct stat status {};
        if (::lstat(QFile::encodeName(dir.filePath(name)).constData(), &status) != 0) continue;
        entries << QStringLiteral("%1 owner %2 mode %3 size %4").arg(name).arg(status.st_uid).arg(status.st_mode, 0, 8).arg(status.st_size);
    }
    return entries;
}

// Starts the program folder as the user (root when none is given) and gives what it printed.
QString startAs(const QString& root, std::optional<User> user) {
    QProcessEnvironment settings;
    settings.insert("TRESKO_TEST_ROOT", root);
    settings.insert("HOME", root);
    const auto child = user ? test::startChildAs(user->uid, user->gid, "start-and-quit", settings)
                            : test::startChild("start-and-quit", settings);
    EXPECT_TRUE(child->waitForStarted(10000));
    EXPECT_TRUE(child->waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child->readAllStandardOutput());
    EXPECT_EQ(child->exitCode(), 0) << output.toStdString();
    return output;
}

void setJournalMode(const QString& album, const char* mode) {
    db::Connection connection;
    connection.open(album);
    connection.scalar(QStringLiteral("PRAGMA journal_mode=%1").arg(QLatin1String(mode)));
}

struct Arranged {
    QString root;
    std::vector<test::Mount> mounts;
    std::unique_ptr<test::OtherProgram> other;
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
    if (!test::OtherProgram::installed()) {
        arranged.skip = "the sqlite3 tool is not installed";
        return;
    }
    arranged.other = std::make_unique<test::OtherProgram>();
    ASSERT_TRUE(arranged.other->start(album, user));
    ASSERT_TRUE(arranged.other->hold());
}

TEST(FaultyAlbumStart, TellsWhatIsWrongAndLeavesTheAlbumFileAsItWas) {
    if (const QString why = whyNotAsNobody(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const std::optional<User> user = nobody();
    const std::vector<FaultyAlbum> cases = {
        {"a read-only album an earlier run left in WAL mode", "WAL", readOnlyAlbum, "is read-only. Allow writing to it"},
        {"a read-only album in rollback mode", "DELETE", readOnlyAlbum, "is read-only. Allow writing to it"},
        {"an album that may not be read", "WAL",
         [](const QString& album, const User&, Arranged&) { ASSERT_EQ(::chmod(QFile::encodeName(album).constData(), 0), 0); },
         "not allowed to read your photo album file"},
        {"an album in a folder that may not be opened", "WAL",
         [](const QString& album, const User&, Arranged&) {
             const QByteArray data = QFile::encodeName(QFileInfo(album).absolutePath());
             ASSERT_EQ(::chown(data.constData(), 0, 0), 0);
             ASSERT_EQ(::chmod(data.constData(), 0700), 0);
         },
         "not allowed to open the folder"},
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
        const QStringList dataBefore = listing(QDir(arranged.root).filePath("Data"));

        const QString output = startAs(arranged.root, user);
        EXPECT_TRUE(output.contains(QLatin1String(c.told))) << output.toStdString();
        EXPECT_TRUE(output.contains("Tresko Could Not Continue!")) << output.toStdString();
        EXPECT_FALSE(output.contains("started\n")) << output.toStdString();
        EXPECT_FALSE(output.contains("restore the backup")) << output.toStdString();
        EXPECT_TRUE(stateOf(album) == before) << "the album file was changed";
        // Nothing made beside it, nothing taken away: a later start, anyone's, meets what this one met.
        EXPECT_EQ(listing(QDir(arranged.root).filePath("Data")), dataBefore);

        if (arranged.other) {
            // What the other program writes once the program has ended is kept.
            ASSERT_TRUE(arranged.other->say("INSERT INTO Events (EventName) VALUES ('Written elsewhere');\nCOMMIT;\n"
                                            "SELECT 'committed';\n",
                                            "committed"));
            ASSERT_TRUE(arranged.other->quit());
            db::Connection reread;
            reread.open(album, db::Connection::Mode::ReadOnly);
            EXPECT_EQ(reread.scalar("SELECT count(*) FROM Events WHERE EventName = 'Written elsewhere'").toInt(), 1);
        }
    }
    if (!notArranged.isEmpty())
        GTEST_SKIP() << "these cases could not be arranged on this machine: " << notArranged.join("; ").toStdString();
}

// The read-only album a user meets after copying it from a disc, or one another user owns:
// refused, made writable as the message says, and started again.
TEST(FaultyAlbumStart, ARefusedReadOnlyAlbumStartsOnceMadeWritableAsTold) {
    if (const QString why = whyNotAsNobody(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const std::optional<User> user = nobody();
    struct Case {
        const char* name;
        User owner;                        // the album file's
        std::optional<User> startedAfter;  // who starts it once it is writable; root when none
    };
    const std::vector<Case> cases = {
        {"started by its owner", *user, *user},
        {"refused to another user, then started by its owner", User{0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempProgramFolder folder;
        const QString album = folder.path("Data/Photo_Album.db");
        setJournalMode(album, "WAL");
        chownTree(folder.root(), *user);
        ASSERT_EQ(::chown(QFile::encodeName(album).constData(), c.owner.uid, c.owner.gid), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(album).constData(), 0444), 0);
        const QStringList dataBefore = listing(folder.path("Data"));

        const QString refused = startAs(folder.root(), *user);
        EXPECT_TRUE(refused.contains("is read-only. Allow writing to it")) << refused.toStdString();
        EXPECT_EQ(listing(folder.path("Data")), dataBefore);

        ASSERT_EQ(::chmod(QFile::encodeName(album).constData(), 0644), 0);
        const QString started = startAs(folder.root(), c.startedAfter);
        EXPECT_TRUE(started.contains("started\n")) << started.toStdString();
        EXPECT_FALSE(started.contains("told:")) << started.toStdString();
    }
}

// A backup the user may not write, in a Backup folder the user may: the exit could rename its
// new backup over it, and must not. Root may write any file, so the program runs as another user.
TEST(FaultyAlbumExit, ABackupTheUserMayNotWriteIsToldAndKeptAsItWas) {
    if (const QString why = whyNotAsNobody(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const std::optional<User> user = nobody();
    struct Case {
        const char* name;
        std::optional<User> owner;  // the backup's; the user's own when none
        mode_t mode;
    };
    const std::vector<Case> cases = {
        {"the user's own, read-only", std::nullopt, 0444},
        {"another user's, which the user may only read", User{0, 0}, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempProgramFolder folder;
        const QString backup = folder.path("Backup/Photo_Album.db");
        ASSERT_TRUE(QFile::copy(folder.path("Data/Photo_Album.db"), backup));  // as an earlier exit left it
        chownTree(folder.root(), *user);
        const User owner = c.owner.value_or(*user);
        ASSERT_EQ(::chown(QFile::encodeName(backup).constData(), owner.uid, owner.gid), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(backup).constData(), c.mode), 0);
        const FileState before = stateOf(backup);
        ASSERT_FALSE(before.bytes.isEmpty());

        const QString output = startAs(folder.root(), user);
        EXPECT_TRUE(output.contains("started\n")) << output.toStdString();
        EXPECT_TRUE(output.contains("told: Your photo album was not compacted, and no new backup of it was made. "
                                    "The backup of your photo album " + QDir::toNativeSeparators(backup) +
                                    " is read-only. Allow writing to it and Tresko compacts and backs it up the next time it ends."))
            << output.toStdString();
        EXPECT_TRUE(stateOf(backup) == before) << "the backup was changed";
        EXPECT_EQ(QDir(folder.path("Backup")).entryList(QDir::Files | QDir::Hidden), QStringList{"Photo_Album.db"});
    }
}

}  // namespace
