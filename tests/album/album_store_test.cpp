/*
 * Tests how AlbumStore starts a session, opens the shared recordsets and shuts down. The start
 * opens the album and help databases, checks the album, clears leftovers and offers to restore a
 * backup when the album is missing or damaged. The exit compacts the album into the backup and
 * then writes it back into the working copy, moving a progress bar. Fault hooks set on the store
 * run at each exit and compaction step. A test uses them to throw, to damage a file, to copy the
 * folders or to measure the cache, and the tests check that no edit is lost and each message tells
 * the user what to do. Each test works in its own TempProgramFolder. Each MessageRecorder collects
 * the messages shown while it exists, answering questions with the answer it was given.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <sys/mman.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/db/db_error.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/progress_window.h"
#include "album/album_compaction.h"
#include "album/album_data.h"
#include "album/album_store.h"
#include "album/clean_exit_mark.h"
#include "support/message_recorder.h"
#include "support/mounts.h"
#include "support/other_program.h"
#include "support/temp_program_folder.h"

using namespace tresko;

namespace {

using test::MessageRecorder;

// Whole content of the file. A file that cannot be opened gives an empty array, because readAll on
// an unopened QFile returns nothing.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Which file the path names: a file renamed over it is another.
ino_t inodeOf(const QString& path) {
    struct stat status {};
    // Gives 0 when stat fails, so two paths that both fail compare equal.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// The rows of the album, as one text, to compare two files by content.
QString albumRows(const QString& path) {
    // Joins each photo as "PictureID:Description" (a null description shows as "-"), then '|',
    // then the event names. One photo "HD00001" with "Grandpa's 80th" and the event "Birthday"
    // give "HD00001:Grandpa's 80th|Birthday". An album with no photos and the event "Kept" gives
    // "|Kept". The ifnull calls turn the NULL that group_concat returns on an empty table into ''.
    db::Connection connection;
    connection.open(path, db::Connection::Mode::ReadWrite);
    return connection
        .scalar(QStringLiteral("SELECT ifnull((SELECT group_concat(PictureID || ':' || ifnull(Description, '-')) FROM PhotoAlbum), '') || '|' || "
                               "ifnull((SELECT group_concat(EventName) FROM Events), '')"))
        .toString();
}

// How many of the file's pages the system holds in its cache; -1 when it cannot be told.
long cachedPages(const QString& path) {
    // Maps the whole file shared and asks mincore for one byte per page. It counts the pages whose
    // low bit, the resident flag, is set.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return -1;
    struct stat status {};
    long cached = -1;
    // An empty file is never mapped and gives -1, as does a failed open, fstat or mmap.
    if (::fstat(fd, &status) == 0 && status.st_size > 0) {
        void* mapped = ::mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_SHARED, fd, 0);
        if (mapped != MAP_FAILED) {
            const long pageSize = ::sysconf(_SC_PAGESIZE);
            // One entry per page, rounded up: a 10000-byte file with 4096-byte pages needs (10000
            // + 4095) / 4096 = 3 entries.
            std::vector<unsigned char> resident(size_t((status.st_size + pageSize - 1) / pageSize));
            if (::mincore(mapped, size_t(status.st_size), resident.data()) == 0)
                cached = long(std::count_if(resident.begin(), resident.end(), [](unsigned char page) { return page & 1; }));
            ::munmap(mapped, size_t(status.st_size));
        }
    }
    ::close(fd);
    // The mapping is undone before the descriptor is closed, and the descriptor is closed on every
    // path once it was opened.
    return cached;
}

// Starts, and adds the event "Kept" through the shared recordsets.
void startAndAddAnEvent(AlbumStore& store, AlbumData& data) {
    // ASSERT_* in a void helper only returns from the helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test. No photo is added, so albumRows of the result is
    // "|Kept".
    ASSERT_TRUE(store.start(askWith(nullptr)));
    ASSERT_TRUE(store.openSharedRecordsets(askWith(nullptr)));
    data.rsEvents.addNew();
    data.rsEvents.setValue("EventName", QStringLiteral("Kept"));
    data.rsEvents.update();
}

// Members are built in declaration order: the temporary folder first, then program on its root,
// then data, then store, which takes program and data.
class AlbumStoreTest : public ::testing::Test {
protected:
    // The initializer list runs in declaration order, so folder.root() is ready before program
    // needs it.
    AlbumStoreTest() : program(folder.root()), store(program, data) {}

    // Starts, adds a photo and an event through the shared recordsets.
    void startAndEdit() {
        // After this the album reads "HD00001:Grandpa's 80th|Birthday", which several tests
        // compare against.
        ASSERT_TRUE(store.start(askWith(nullptr)));
        ASSERT_TRUE(store.openSharedRecordsets(askWith(nullptr)));
        // The photo recordset is not opened by openSharedRecordsets (see the first test), so it
        // has to be opened before a row can be added to it.
        data.openWholeAlbum();
        data.rsPhotoAlbum.addNew();
        data.rsPhotoAlbum.setValue("PictureID", QStringLiteral("HD00001"));
        data.rsPhotoAlbum.setValue("Description", QStringLiteral("Grandpa's 80th"));
        data.rsPhotoAlbum.update();
        data.rsEvents.addNew();
        data.rsEvents.setValue("EventName", QStringLiteral("Birthday"));
        data.rsEvents.update();
    }

    // Runs shutDown and returns each value the progress bar took, in order. valueChanged fires
    // only on a change, so a value repeated in a row appears once. The optional ok receives
    // shutDown's result.
    std::vector<int> exitAndRecordBar(bool* ok = nullptr) {
        ProgressWindow progress;
        std::vector<int> values;
        QObject::connect(progress.ProgressBar1, &QProgressBar::valueChanged, [&](int v) { values.push_back(v); });
        const bool done = store.shutDown(progress, askWith(nullptr));
        if (ok) *ok = done;
        // The window title is checked whatever the result of the exit.
        EXPECT_EQ(progress.windowTitle(), "Compact & Backup Database, Please Wait");
        return values;
    }

    test::TempProgramFolder folder;
    ProgramFolder program;
    AlbumData data;
    AlbumStore store;
};

// Checks that each of the four lists is opened and sorted by name, and that the photo recordsets
// stay closed until openWholeAlbum.
TEST_F(AlbumStoreTest, OpensTheFourListsInNameOrderAndLeavesThePhotosToTheWindows) {
    // Each list's names in an order that neither the rows nor the bytes of the names give.
    const QStringList names = {"zoo", "Éclair", "birthday", "Apple"};
    {
        db::Connection album;
        album.open(folder.path("Data/Photo_Album.db"));
        for (const QString& name : names) {
            album.execute("INSERT INTO Events (EventName) VALUES (?)", {name});
            album.execute("INSERT INTO Places (PlaceName) VALUES (?)", {name});
            album.execute("INSERT INTO Appearances (AppearancesNames, relationID) VALUES (?, 0)", {name});
            album.execute("INSERT INTO SubAlbums (AlbumName) VALUES (?)", {name});
        }
        // Photos are inserted out of order, so that the sorted read below shows openWholeAlbum
        // sorts them by PictureID.
        album.execute("INSERT INTO PhotoAlbum (PictureID) VALUES ('HD00003'), ('HD00001'), ('HD00002')");
    }
    MessageRecorder messages;
    ASSERT_TRUE(store.start(askWith(nullptr)));
    ASSERT_TRUE(store.openSharedRecordsets(askWith(nullptr)));
    // Reads one field from every row of an open recordset, in the recordset's order.
    const auto rows = [](const db::Recordset& recordset, const QString& field) {
        QStringList values;
        for (int i = 0; i < recordset.recordCount(); ++i) values << recordset.valueAt(i, field).toString();
        return values;
    };
    // Without regard to case or accents.
    const QStringList inOrder = {"Apple", "birthday", "Éclair", "zoo"};
    // Each list with the field its names are kept in. All four must give the same order.
    const std::vector<std::pair<db::Recordset*, QString>> lists = {{&data.rsEvents, "EventName"},
                                                                   {&data.rsPlaces, "PlaceName"},
                                                                   {&data.rsAppearances, "AppearancesNames"},
                                                                   {&data.rsSubAlbums, "AlbumName"}};
    for (const auto& [recordset, field] : lists) {
        ASSERT_TRUE(recordset->isOpen()) << field.toStdString();
        EXPECT_EQ(rows(*recordset, field), inOrder) << field.toStdString();
    }
    // Read only when a window asks: the start costs the same at any album size.
    EXPECT_FALSE(data.rsPhotoAlbum.isOpen());
    EXPECT_FALSE(data.rsSubAlbumPhotos.isOpen());
    data.openWholeAlbum();
    // Rows come back sorted although they were inserted as HD00003, HD00001, HD00002.
    EXPECT_EQ(rows(data.rsPhotoAlbum, "PictureID"), (QStringList{"HD00001", "HD00002", "HD00003"}));
    EXPECT_TRUE(data.rsHelp.isOpen());
    EXPECT_EQ(data.rsHelp.recordCount(), 83);
    // A start that finds everything in place shows no message.
    EXPECT_TRUE(messages.messages.empty());
}

// The first run starts without a Backup folder and its exit gives 25, 75, 100. The second run
// finds the backup that exit wrote and gives 25, 50, 75, 100.
TEST_F(AlbumStoreTest, MissingBackupFolderIsCreatedAndTheFirstExitSkipsTheFiftyStep) {
    MessageRecorder messages;
    // Removes the folder, not only the backup file, so the start must recreate the folder itself.
    QDir(folder.path("Backup")).removeRecursively();
    startAndEdit();
    EXPECT_TRUE(QFileInfo(folder.path("Backup")).isDir());
    bool ok = false;
    EXPECT_EQ(exitAndRecordBar(&ok), (std::vector<int>{25, 75, 100}));
    EXPECT_TRUE(ok);

    AlbumData again;
    // A second session on the same folder with fresh AlbumData. It exits without opening the
    // shared recordsets, which the exit must allow.
    AlbumStore secondRun(program, again);
    ASSERT_TRUE(secondRun.start(askWith(nullptr)));
    ProgressWindow progress;
    std::vector<int> values;
    QObject::connect(progress.ProgressBar1, &QProgressBar::valueChanged, [&](int v) { values.push_back(v); });
    EXPECT_TRUE(secondRun.shutDown(progress, askWith(nullptr)));
    EXPECT_EQ(values, (std::vector<int>{25, 50, 75, 100}));
}

// After a good exit both the working copy and the backup pass the full check, hold the same rows,
// and leave no -wal or temporary compaction file. The help database is not rewritten.
TEST_F(AlbumStoreTest, ExitLeavesTwoSoundCopiesWithTheSameContentAndHelpUntouched) {
    MessageRecorder messages;
    const QByteArray helpBefore = contentOf(folder.path("Data/Help.db"));
    startAndEdit();
    bool ok = false;
    exitAndRecordBar(&ok);
    ASSERT_TRUE(ok);
    const QString album = folder.path("Data/Photo_Album.db");
    const QString backup = folder.path("Backup/Photo_Album.db");
    // checkAlbumFile gives an empty text for a sound file.
    EXPECT_EQ(checkAlbumFile(album, true), "");
    EXPECT_EQ(checkAlbumFile(backup, true), "");
    EXPECT_EQ(albumRows(album), "HD00001:Grandpa's 80th|Birthday");
    EXPECT_EQ(albumRows(backup), albumRows(album));
    EXPECT_EQ(contentOf(folder.path("Data/Help.db")), helpBefore);
    EXPECT_FALSE(QFileInfo::exists(album + "-wal"));
    EXPECT_FALSE(QFileInfo::exists(compactionTempPath(album)));
    EXPECT_FALSE(QFileInfo::exists(compactionTempPath(backup)));
    // A finished exit leaves the album connection and the photo recordset closed.
    EXPECT_FALSE(data.AlbumDB.isOpen());
    EXPECT_FALSE(data.rsPhotoAlbum.isOpen());
}

// While another sqlite3 process holds the album the exit must fail. It must tell SQLite's reason,
// leave the album file untouched and write no backup.
TEST_F(AlbumStoreTest, AnExitNeverReplacesAnAlbumAnotherProgramHolds) {
    MessageRecorder messages;
    startAndEdit();
    const QString album = folder.path("Data/Photo_Album.db");
    // The skip comes after startAndEdit, so the edits exist whether or not the tool is there.
    if (!test::OtherProgram::installed()) GTEST_SKIP() << "the sqlite3 tool is not installed";
    test::OtherProgram other;
    ASSERT_TRUE(other.start(album));
    ASSERT_TRUE(other.hold());
    // The inode and the bytes are taken while the other program holds the file. This shows the
    // exit neither renamed a file over the album nor wrote into it.
    const ino_t file = inodeOf(album);
    const QByteArray bytes = contentOf(album);

    bool ok = true;
    exitAndRecordBar(&ok);
    EXPECT_FALSE(ok);
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_TRUE(messages.messages.back().text.contains("database is locked")) << messages.messages.back().text.toStdString();
    EXPECT_TRUE(messages.messages.back().text.endsWith("Your photo album was left as it was."));
    // The same file, as it was: what the other program commits now lands in it.
    EXPECT_EQ(inodeOf(album), file);
    EXPECT_EQ(contentOf(album), bytes);
    // The backup is written before the album is, so no backup at all shows the exit stopped before
    // writing anything.
    EXPECT_FALSE(QFileInfo::exists(folder.path("Backup/Photo_Album.db")));
    // The other program's open transaction is committed after the failed exit. Its row must then
    // be read from the same album file.
    ASSERT_TRUE(other.say("INSERT INTO Events (EventName) VALUES ('Elsewhere');\nCOMMIT;\nSELECT 'committed';\n", "committed"));
    ASSERT_TRUE(other.quit());
    EXPECT_EQ(albumRows(album), "HD00001:Grandpa's 80th|Birthday,Elsewhere");
}

// Injects a failure at each exit step and at each compaction step of either compaction. Each time
// the exit must fail with one message, and the working copy must stay whole with the edit. The
// next start must not ask anything.
TEST_F(AlbumStoreTest, AnExitThatFailsAtAnyStepLosesNothing) {
    struct Fault {
        const char* what;
        std::optional<ExitStep> exitStep;
        std::optional<CompactionStep> compactionStep;
        bool intoBackup;  // the compaction into the backup, else into the working copy
        bool albumRewritten = false;  // the working copy's write-back had committed
    };
    // Each row fails either an exit step or a compaction step, but not both. The target says which
    // compaction's step throws: the one into the backup or the one back into the working copy.
    const std::vector<Fault> faults = {
        {"before closing", ExitStep::CloseAlbum, {}, true},
        {"before compacting", ExitStep::Compact, {}, true},
        {"writing the backup", {}, CompactionStep::Write, true},
        {"syncing the backup", {}, CompactionStep::Sync, true},
        {"checking the backup", {}, CompactionStep::Check, true},
        {"replacing the backup", {}, CompactionStep::Replace, true},
        {"once the backup is replaced", {}, CompactionStep::Replaced, true},
        {"before writing the working copy back", {}, CompactionStep::Write, false},
        {"checking the working copy written back", {}, CompactionStep::Check, false, true},
        {"once the working copy is written back", {}, CompactionStep::Replaced, false, true},
    };
    // Each fault runs in a fresh folder with its own store, so files left by one fault cannot
    // affect the next.
    for (const Fault& fault : faults) {
        test::TempProgramFolder scratch;
        ProgramFolder scratchProgram(scratch.root());
        AlbumData scratchData;
        AlbumStore scratchStore(scratchProgram, scratchData);
        MessageRecorder messages;
        ASSERT_NO_FATAL_FAILURE(startAndAddAnEvent(scratchStore, scratchData));
        const QString target = fault.intoBackup ? scratchProgram.backupDatabase() : scratchProgram.albumDatabase();
        // Throwing a DbError from the hook makes that step fail as a database error would.
        scratchStore.setExitFault([&](ExitStep step) {
            if (fault.exitStep && *fault.exitStep == step) throw db::DbError("injected");
        });
        scratchStore.setCompactionFault([&](CompactionStep step, const QString& into) {
            // The step throws only when it compacts into the target. The same step of the other
            // compaction runs normally, so the write-back's Write can fail after a good backup.
            if (fault.compactionStep && *fault.compactionStep == step && into == target) throw db::DbError("disk full");
        });
        ProgressWindow progress;
        EXPECT_FALSE(scratchStore.shutDown(progress, askWith(nullptr))) << fault.what;
        // Exactly one message per failed exit, whatever the step.
        ASSERT_EQ(messages.messages.size(), 1u) << fault.what;
        // An album already rewritten is not said to be as it was: its backup is the whole copy.
        const QString told = messages.messages[0].text;
        // Once the write-back has committed, "left as it was" would be false. The message must
        // instead say the compacted album failed its check, and never both.
        EXPECT_EQ(told.contains("left as it was"), !fault.albumRewritten) << fault.what << "\n" << told.toStdString();
        EXPECT_EQ(told.contains("the compacted album then failed its check"), fault.albumRewritten) << fault.what << "\n" << told.toStdString();

        // The working copy is always there and complete, holding the last edit.
        const QString album = scratchProgram.albumDatabase();
        EXPECT_EQ(checkAlbumFile(album, true), "") << fault.what;
        EXPECT_EQ(albumRows(album), "|Kept") << fault.what;
        // A failed step leaves no temporary compaction file beside its target.
        EXPECT_FALSE(QFileInfo::exists(compactionTempPath(target))) << fault.what;
        // A backup that was written before the fault is complete too.
        if (QFileInfo::exists(scratchProgram.backupDatabase())) {
            EXPECT_EQ(checkAlbumFile(scratchProgram.backupDatabase(), true), "") << fault.what;
        }

        // And the next start opens it without a question.
        AlbumData next;
        AlbumStore nextStore(scratchProgram, next);
        MessageRecorder none;
        // A failed exit writes nothing that makes the next start ask a question.
        EXPECT_TRUE(nextStore.start(askWith(nullptr))) << fault.what;
        EXPECT_TRUE(none.messages.empty()) << fault.what;
    }
}

// A write-back that SQLite reports done but that left the album file damaged: the exit finds
// it, says so and what to do, and the backup it came from is whole; the next start finds the
// damage and restores that backup. The damage is written into the file once the write-back
// is on the disk, so this shows that the check reads the file, not the pages SQLite meant to
// write; that the file is read from the disk rather than from the system's copy of it is
// shown by EachCheckOfTheExitReadsTheDiskNotTheSystemsCopy.
TEST_F(AlbumStoreTest, AWriteBackThatLeftTheAlbumDamagedIsToldAndTheBackupIsWhole) {
    // The hook runs only at the check of the write-back, once the album holds the backup's pages.
    MessageRecorder messages;
    ASSERT_NO_FATAL_FAILURE(startAndAddAnEvent(store, data));
    bool damaged = false;
    store.setCompactionFault([&](CompactionStep step, const QString& into) {
        // Every other step and the check of the backup pass untouched, so the backup stays whole.
        if (step != CompactionStep::Check || into != program.albumDatabase()) return;
        // The album holds the backup's pages, page for page: the events' table is where the backup has it.
        db::Connection backup;
        backup.open(program.backupDatabase(), db::Connection::Mode::ReadOnly);
        const qint64 pageSize = backup.scalar("PRAGMA page_size").toLongLong();
        const qint64 root = backup.scalar("SELECT rootpage FROM sqlite_schema WHERE name = 'Events'").toLongLong();
        QFile album(into);
        ASSERT_TRUE(album.open(QIODevice::ReadWrite));
        // Pages are numbered from 1. With 4096-byte pages and the Events table at root page 3, the
        // write starts at (3 - 1) × 4096 = 8192, the first byte of that page.
        ASSERT_TRUE(album.seek((root - 1) * pageSize));
        // damaged is set only if all 64 bytes were written and flushed. The assert after the exit
        // shows the damage was really made.
        damaged = album.write(QByteArray(64, '\xff')) == 64 && album.flush();
    });
    bool ok = true;
    exitAndRecordBar(&ok);
    ASSERT_TRUE(damaged);
    EXPECT_FALSE(ok);
    ASSERT_EQ(messages.messages.size(), 1u);
    const QString told = messages.messages[0].text;
    EXPECT_TRUE(told.startsWith("Your photo album was compacted, but the compacted album then failed its check: it may be damaged.\n"
                                "The new backup it was compacted from was checked before and is whole (" +
                                QDir::toNativeSeparators(program.backupDatabase()) +
                                ").\nStart Tresko again: it checks the album and, when it finds it damaged, offers to restore it "
                                "from that backup.\n\nTechnical reason: "))
        << told.toStdString();
    EXPECT_FALSE(told.contains("left as it was")) << told.toStdString();
    EXPECT_EQ(checkAlbumFile(program.backupDatabase(), true), "");
    EXPECT_EQ(albumRows(program.backupDatabase()), "|Kept");
    // The working copy now fails the full check, while the backup still holds "|Kept".
    EXPECT_NE(checkAlbumFile(program.albumDatabase(), true), "");

    // As the message says: the next start finds the damage and restores the backup.
    AlbumData next;
    AlbumStore nextStore(program, next);
    // Answers Yes to the restore question that the next start asks.
    MessageRecorder restore(MessageAnswer::Yes);
    ASSERT_TRUE(nextStore.start(askWith(nullptr)));
    ASSERT_EQ(restore.messages.size(), 1u);
    EXPECT_TRUE(restore.messages[0].text.contains("Would you like to restore the backup database?")) << restore.messages[0].text.toStdString();
    // Both connections of the restarted session are closed before the file is read by albumRows'
    // own connection and checked.
    next.AlbumDB.close();
    next.HelpDB.close();
    EXPECT_EQ(albumRows(program.albumDatabase()), "|Kept");
    EXPECT_EQ(checkAlbumFile(program.albumDatabase(), true), "");
}

// A disk that lost what it was given shows only to a check that reads the disk: as each of
// the exit's checks begins, no page of the file it checks is left in the system's cache.
TEST_F(AlbumStoreTest, EachCheckOfTheExitReadsTheDiskNotTheSystemsCopy) {
    constexpr long kTmpfs = 0x01021994;
    struct statfs disk {};
    ASSERT_EQ(::statfs(QFile::encodeName(folder.root()).constData(), &disk), 0);
    // statfs's f_type tells the filesystem of the test folder. On tmpfs no page can be out of the
    // cache, so the test could not pass there.
    if (long(disk.f_type) == kTmpfs) GTEST_SKIP() << "the test folder is on tmpfs, whose cache is the files' only copy";
    MessageRecorder messages;
    ASSERT_NO_FATAL_FAILURE(startAndAddAnEvent(store, data));
    struct Checked {
        QString file;
        long cached;
    };
    std::vector<Checked> checked;
    // At each Check step, records which file is about to be checked and how many of its pages are
    // cached at that moment.
    store.setCompactionFault([&](CompactionStep step, const QString& into) {
        if (step != CompactionStep::Check) return;
        // The backup's copy is checked before it takes the backup's name.
        const QString file = into == program.albumDatabase() ? into : compactionTempPath(into);
        checked.push_back({file, cachedPages(file)});
    });
    bool ok = false;
    exitAndRecordBar(&ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(messages.messages.empty());
    // Two checks in order: the backup's temporary copy first, then the working copy after the
    // write-back. Each must start with no cached page.
    ASSERT_EQ(checked.size(), 2u);
    EXPECT_EQ(checked[0].file, compactionTempPath(program.backupDatabase()));
    EXPECT_EQ(checked[1].file, program.albumDatabase());
    for (const Checked& check : checked) EXPECT_EQ(check.cached, 0) << check.file.toStdString();
}

// A kill leaves the files as they are at that moment, half-written copies included: each
// moment is kept as a copy of the album and backup folders, and each copy must start.
TEST_F(AlbumStoreTest, AnExitKilledAtAnyMomentLosesNothing) {
    // Simulates a kill at every compaction step. At each step the Data and Backup folders are
    // copied as they stand, and each copy must then start cleanly with the edit kept.
    MessageRecorder messages;
    ASSERT_NO_FATAL_FAILURE(startAndAddAnEvent(store, data));
    // Sub-albums enough that the album is written back in several parts.
    data.AlbumDB.execute("BEGIN");
    // 5000 rows of 600 characters each come to 3,000,000 characters of descriptions. A single
    // transaction keeps the inserts fast.
    for (int n = 0; n < 5000; ++n)
        data.AlbumDB.execute("INSERT INTO SubAlbums (AlbumName, Description) VALUES (?, ?)", {QString::number(n), QString(600, u'd')});
    data.AlbumDB.execute("COMMIT");

    struct Moment {
        QString what;
        std::unique_ptr<test::TempProgramFolder> files;
    };
    std::vector<Moment> moments;
    std::mutex momentsTaken;  // the backup is checked on a thread of its own
    // The copy is made before the lock is taken; only the push into moments is guarded.
    store.setCompactionFault([&](CompactionStep step, const QString& into) {
        auto files = std::make_unique<test::TempProgramFolder>(false);
        for (const char* sub : {"Data", "Backup"}) {
            const QDir from(folder.path(sub));
            for (const QString& name : from.entryList(QDir::Files))
                QFile::copy(from.filePath(name), files->path(QStringLiteral("%1/%2").arg(sub, name)));
        }
        const std::lock_guard lock(momentsTaken);
        // The label holds the step as a number and the target path, so a failing moment can be
        // found in the output.
        moments.push_back({QStringLiteral("step %1 into %2").arg(int(step)).arg(into), std::move(files)});
    });
    ProgressWindow progress;
    ASSERT_TRUE(store.shutDown(progress, askWith(nullptr)));
    // Every step into the backup, and the write-back's before, between its parts and after.
    const auto between = std::count_if(moments.begin(), moments.end(), [](const Moment& m) { return m.what.startsWith("step 5 "); });
    EXPECT_GE(between, 2);
    EXPECT_EQ(moments.size(), 8u + between);

    // Each copy is started as if the program had been killed at that moment. It must open without
    // a question, hold "|Kept", pass the full check and have no temporary compaction files left.
    for (const Moment& moment : moments) {
        const ProgramFolder killed(moment.files->root());
        AlbumData next;
        AlbumStore nextStore(killed, next);
        MessageRecorder none;
        EXPECT_TRUE(nextStore.start(askWith(nullptr))) << moment.what.toStdString();
        EXPECT_TRUE(none.messages.empty()) << moment.what.toStdString();
        // The album connection is closed before albumRows and checkAlbumFile open the file
        // themselves.
        next.AlbumDB.close();
        EXPECT_EQ(albumRows(killed.albumDatabase()), "|Kept") << moment.what.toStdString();
        EXPECT_EQ(checkAlbumFile(killed.albumDatabase(), true), "") << moment.what.toStdString();
        for (const QString& file : {killed.albumDatabase(), killed.backupDatabase()})
            EXPECT_FALSE(QFileInfo::exists(compactionTempPath(file))) << moment.what.toStdString();
    }
}

// Which file the path names, who owns it and who may write it.
struct FileIdentity {
    // All three fields are zero when stat fails.
    ino_t inode = 0;
    uid_t owner = 0;
    mode_t mode = 0;
    // The defaulted comparison compares inode, owner and mode together.
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return {};
    // st_mode holds the file type bits as well as the permissions.
    return {status.st_ino, status.st_uid, status.st_mode};
}

// A program that has the album open between sessions and sits idle holds no lock: the exit
// goes on, and what that program writes afterwards lands in the album the exit left.
TEST(AlbumExit, AProgramIdleAcrossTheExitWritesIntoTheAlbumItLeft) {
    if (!test::OtherProgram::installed()) GTEST_SKIP() << "the sqlite3 tool is not installed";
    // Runs the same exit with an album that may be written and with one that may only be read. A
    // changed mode or owner would show in identityOf.
    for (const mode_t mode : {mode_t(0644), mode_t(0444)}) {
        SCOPED_TRACE(mode);
        test::TempProgramFolder folder;
        const ProgramFolder program(folder.root());
        const QString album = program.albumDatabase();
        {
            // A first session leaves the album as every exit does.
            AlbumData first;
            AlbumStore store(program, first);
            MessageRecorder none;
            ASSERT_NO_FATAL_FAILURE(startAndAddAnEvent(store, first));
            ProgressWindow progress;
            ASSERT_TRUE(store.shutDown(progress, askWith(nullptr)));
        }
        // Root may write whatever the mode says, as the program run by root does.
        ASSERT_EQ(::chmod(QFile::encodeName(album).constData(), mode), 0);
        test::OtherProgram other;
        ASSERT_TRUE(other.start(album));
        // The other program reads once, so it has the file open, and then sits idle holding no
        // transaction while the next session runs.
        ASSERT_TRUE(other.say("SELECT count(*) FROM Events;\nSELECT 'read';\n", "read")) << other.heard().toStdString();
        const FileIdentity before = identityOf(album);

        AlbumData data;
        AlbumStore store(program, data);
        MessageRecorder messages;
        ASSERT_TRUE(store.start(askWith(nullptr)));
        ASSERT_TRUE(store.openSharedRecordsets(askWith(nullptr)));
        data.rsEvents.addNew();
        data.rsEvents.setValue("EventName", QStringLiteral("Birthday"));
        data.rsEvents.update();
        ProgressWindow progress;
        ASSERT_TRUE(store.shutDown(progress, askWith(nullptr)));
        EXPECT_TRUE(messages.messages.empty());
        // The exit must not give the album another inode, owner or mode. A file renamed over it,
        // or one written by another user, would show here.
        EXPECT_TRUE(identityOf(album) == before) << "the album is another file, or has another owner or mode";

        // changes() of 1 shows the row written by the second session was found in the file the
        // other program still has open.
        ASSERT_TRUE(other.say("UPDATE Events SET EventName = 'Renamed' WHERE EventName = 'Birthday';\nSELECT 'updated ' || changes();\n",
                              "updated 1"))
            << other.heard().toStdString();
        ASSERT_TRUE(other.quit());
        EXPECT_EQ(albumRows(album), "|Kept,Renamed");
        EXPECT_EQ(checkAlbumFile(album, true), "");
        // No rollback journal is left beside the album after the other program quits.
        EXPECT_FALSE(QFileInfo::exists(album + "-journal"));
    }
}

// A program that writes while the exit compacts is refused until the exit is done, never
// written over by the compacted copy.
TEST_F(AlbumStoreTest, AProgramThatWritesDuringTheExitIsRefusedOrKept) {
    // While the backup is already replaced but the album is not yet written back, another program
    // tries to insert an event. It must either be refused with a lock error or keep its row in the
    // final album.
    if (!test::OtherProgram::installed()) GTEST_SKIP() << "the sqlite3 tool is not installed";
    MessageRecorder messages;
    startAndEdit();
    test::OtherProgram other;
    ASSERT_TRUE(other.start(program.albumDatabase()));  // it opens the file at its first statement
    bool tried = false;
    // The tried flag makes the insert run once, at the first Replaced step into the backup.
    store.setCompactionFault([&](CompactionStep step, const QString& into) {
        // The backup is written, the album not yet: a write now would be lost for good.
        if (tried || step != CompactionStep::Replaced || into != program.backupDatabase()) return;
        tried = true;
        EXPECT_TRUE(other.say("INSERT INTO Events (EventName) VALUES ('During the exit');\nSELECT 'tried';\n", "tried"));
    });
    bool ok = false;
    exitAndRecordBar(&ok);
    ASSERT_TRUE(tried);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(other.quit());
    // Both outcomes pass: a refused insert must be missing from the album, and an accepted one
    // must be there.
    const bool refused = other.heard().contains("locked");
    EXPECT_EQ(albumRows(program.albumDatabase()).contains("During the exit"), !refused) << other.heard().toStdString();
}

// Each exit that cannot compact and back up the album says what was not done, why in the
// user's words and what to do, and leaves both files as they were.
TEST(AlbumExit, AnExitThatCannotRunSaysWhatWasNotDoneWhyAndWhatToDo) {
    // Keeps what a case set up alive until the exit has run: read-only mounts, the other program,
    // and a reason to skip when the case cannot be arranged.
    struct Held {
        std::vector<test::Mount> mounts;
        std::unique_ptr<test::OtherProgram> other;
        QString skip;
    };
    struct Case {
        const char* name;
        std::function<void(const ProgramFolder&, Held&)> arrange;
        QStringList told;
    };
    // Mounts a read-only view over the path. If the mount fails, the case records the mount's
    // problem as the reason to skip instead of failing.
    const auto readOnly = [](const QString& path, Held& held) {
        held.mounts.push_back(test::Mount::readOnlyView(path));
        if (!held.mounts.back().mounted()) held.skip = held.mounts.back().problem();
    };
    // Another program that opens the album during the session and does what it is given.
    const auto otherProgram = [](std::function<bool(test::OtherProgram&)> does) {
        return [does](const ProgramFolder& program, Held& held) {
            if (!test::OtherProgram::installed()) {
                held.skip = "the sqlite3 tool is not installed";
                return;
            }
            held.other = std::make_unique<test::OtherProgram>();
            ASSERT_TRUE(held.other->start(program.albumDatabase()));
            ASSERT_TRUE(does(*held.other)) << held.other->heard().toStdString();
        };
    };
    // Each case lists the words its message must contain, on top of the opening, the promise to
    // retry and the closing checked for every case.
    const std::vector<Case> cases = {
        {"another program holds the album", otherProgram([](test::OtherProgram& other) { return other.hold(); }),
         {"Another program has your photo album", "open.\nClose that program"}},
        // It holds no lock the user could know of: told that it has the album open.
        {"another program has the album open and idle",
         otherProgram([](test::OtherProgram& other) { return other.say("SELECT count(*) FROM Events;\nSELECT 'read';\n", "read"); }),
         {"Another program has your photo album", "open.\nClose that program"}},
        {"the album is read-only",
         [&](const ProgramFolder& program, Held& held) { readOnly(program.albumDatabase(), held); },
         // Found as such before anything is tried, not as a failed write of the disk's.
         {"Your photo album file", "is read-only.\nAllow writing to it and", "attempt to write a readonly database"}},
        {"the Backup folder may not be written",
         [&](const ProgramFolder& program, Held& held) { readOnly(program.backupFolder(), held); },
         {"Tresko cannot write in the folder", "where it keeps the backup of your photo album"}},
    };
    // Names of cases that could not be set up on this machine. The other cases still run, and the
    // test skips at the end naming these.
    QStringList notArranged;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempProgramFolder folder;
        const ProgramFolder program(folder.root());
        AlbumData data;
        AlbumStore store(program, data);
        MessageRecorder messages;
        ASSERT_NO_FATAL_FAILURE(startAndAddAnEvent(store, data));
        const QByteArray backupBefore = contentOf(program.backupDatabase());
        Held held;
        c.arrange(program, held);
        // An ASSERT inside the arrange step only leaves that lambda, so the fatal failure is
        // looked for here to stop the test.
        if (HasFatalFailure()) return;
        if (!held.skip.isEmpty()) {
            notArranged << QStringLiteral("%1 (%2)").arg(QLatin1String(c.name), held.skip);
            continue;
        }
        ProgressWindow progress;
        EXPECT_FALSE(store.shutDown(progress, askWith(nullptr)));
        ASSERT_EQ(messages.messages.size(), 1u);
        const QString text = messages.messages[0].text;
        EXPECT_TRUE(text.startsWith("Your photo album was not compacted, and no new backup of it was made.\n")) << text.toStdString();
        for (const QString& words : c.told) EXPECT_TRUE(text.contains(words)) << text.toStdString();
        EXPECT_TRUE(text.contains("Tresko compacts and backs it up the next time it ends.")) << text.toStdString();
        // The message must not pass on a raw system error or an "it keeps it locked" wording.
        EXPECT_FALSE(text.contains("No such file")) << text.toStdString();
        EXPECT_FALSE(text.contains("keeps it locked")) << text.toStdString();
        EXPECT_TRUE(text.endsWith("Your photo album was left as it was.")) << text.toStdString();
        // Resetting drops the mounts and ends the other program before the files are read, so the
        // comparisons see the real files.
        held = Held();
        // The backup's bytes are unchanged and the album still holds the session's edit.
        EXPECT_EQ(contentOf(program.backupDatabase()), backupBefore);
        EXPECT_EQ(albumRows(program.albumDatabase()), "|Kept");
    }
    if (!notArranged.isEmpty())
        GTEST_SKIP() << "these cases could not be arranged on this machine: " << notArranged.join("; ").toStdString();
}

TEST_F(AlbumStoreTest, MissingAlbumIsRestoredFromTheBackupWhenTheUserSaysYes) {
    {
        MessageRecorder messages;
        startAndEdit();
        // The recorder in this scope takes the messages of the first session, so only the
        // restart's question is counted below.
        exitAndRecordBar();
    }
    QFile::remove(folder.path("Data/Photo_Album.db"));
    // A rebuild meanwhile leaves the restore to the program rather than making an empty album.
    test::createDatabases(folder.root());
    EXPECT_FALSE(QFileInfo::exists(folder.path("Data/Photo_Album.db")));
    AlbumData again;
    AlbumStore restart(program, again);
    // Answers Yes, so the start copies the backup back in place of the missing album.
    MessageRecorder messages(MessageAnswer::Yes);
    ASSERT_TRUE(restart.start(askWith(nullptr)));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, "Database not found");
    EXPECT_EQ(messages.messages[0].text,
              "Your photo album database could not be found.\nWould you like to restore the backup database?");
    EXPECT_EQ(messages.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::None);
    ASSERT_TRUE(restart.openSharedRecordsets(askWith(nullptr)));
    again.openWholeAlbum();
    // The restored album holds the one photo that the first session's exit backed up.
    EXPECT_EQ(again.rsPhotoAlbum.recordCount(), 1);
    // The restored album is opened at the working path, not at the backup's path.
    EXPECT_EQ(again.AlbumDB.path(), folder.path("Data/Photo_Album.db"));
}

// A missing album whose restore is refused, has no backup or has an unreadable backup must fail
// the start with a critical message. No album is created.
TEST_F(AlbumStoreTest, RefusedOrImpossibleRestoreStopsWithAClearMessage) {
    struct Case {
        const char* what;
        MessageAnswer answer;
        bool withBackup;
        QByteArray backupBytes;  // replaces the backup when not empty
        QString lastTitle;
        QString lastText;
        size_t messageCount;
    };
    const std::vector<Case> cases = {
        {"user says No", MessageAnswer::No, true, {}, "Database Not Found", "Tresko Could Not Continue!", 2},
        {"no backup", MessageAnswer::Yes, false, {}, "Database Not Found", "there is no backup of it", 2},
        {"unreadable backup", MessageAnswer::Yes, true, QByteArray(8192, 'z'), "Database Not Found", "cannot be read", 2},
    };
    for (const Case& c : cases) {
        test::TempProgramFolder scratch;
        ProgramFolder scratchProgram(scratch.root());
        if (c.withBackup) {
            // The backup is made from the fresh folder's album before that album is removed.
            QFile::copy(scratchProgram.albumDatabase(), scratchProgram.backupDatabase());
            if (!c.backupBytes.isEmpty()) {
                QFile backup(scratchProgram.backupDatabase());
                // 8192 bytes of 'z' replace the backup, so it exists but is no database.
                backup.open(QIODevice::WriteOnly | QIODevice::Truncate);
                backup.write(c.backupBytes);
            }
        }
        QFile::remove(scratchProgram.albumDatabase());
        AlbumData scratchData;
        AlbumStore scratchStore(scratchProgram, scratchData);
        MessageRecorder messages(c.answer);
        EXPECT_FALSE(scratchStore.start(askWith(nullptr))) << c.what;
        ASSERT_EQ(messages.messages.size(), c.messageCount) << c.what;
        EXPECT_EQ(messages.messages.back().title, c.lastTitle) << c.what;
        EXPECT_TRUE(messages.messages.back().text.contains(c.lastText)) << c.what << messages.messages.back().text.toStdString();
        EXPECT_EQ(messages.messages.back().icon, MessageIcon::Critical) << c.what;
        EXPECT_FALSE(scratchData.AlbumDB.isOpen()) << c.what;
        // A failed restore leaves no album file behind, neither empty nor partial.
        EXPECT_FALSE(QFileInfo::exists(scratchProgram.albumDatabase())) << c.what;
    }
}

// The bytes of a sound database that holds no photo album.
QByteArray databaseWithoutAlbum(const QString& scratch) {
    {
        db::Connection connection;
        connection.open(scratch, db::Connection::Mode::Create);
        connection.execute(QStringLiteral("CREATE TABLE Notes (Line TEXT)"));
    }
    return contentOf(scratch);
}

// Three kinds of album that are not a sound album: damaged bytes, an empty file, and a database
// without the album's tables. Each must be renamed aside with its bytes kept, and the restore must
// be offered and done.
TEST(AlbumStart, AnAlbumThatIsNoSoundAlbumIsSetAsideUnderANewNameAndTheRestoreOffered) {
    test::TempProgramFolder scratch(false);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"damaged bytes", QByteArray("SQLite format 3") + QByteArray(5000, '\x07')},
        // SQLite takes an empty file for an empty database.
        {"an empty file", QByteArray()},
        {"a database without the album's tables", databaseWithoutAlbum(scratch.path("notes.db"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempProgramFolder folder;
        const ProgramFolder program(folder.root());
        {
            AlbumData data;
            AlbumStore store(program, data);
            MessageRecorder messages;
            // The session exits normally first, so a backup holding "|Kept" exists to restore
            // from.
            startAndAddAnEvent(store, data);
            ProgressWindow progress;
            ASSERT_TRUE(store.shutDown(progress, askWith(nullptr)));
        }
        {
            QFile album(program.albumDatabase());
            // Truncates the album and writes the case's bytes in its place. An empty case leaves a
            // zero-length file.
            ASSERT_TRUE(album.open(QIODevice::WriteOnly | QIODevice::Truncate));
            album.write(c.bytes);
        }
        AlbumData again;
        AlbumStore restart(program, again);
        MessageRecorder messages(MessageAnswer::Yes);
        ASSERT_TRUE(restart.start(askWith(nullptr)));
        ASSERT_FALSE(messages.messages.empty());
        EXPECT_EQ(messages.messages.front().title, "Database not found");
        // Exactly one file is set aside under the album's name followed by ".damaged-", and its
        // bytes are exactly those written.
        const QStringList aside = QDir(folder.path("Data")).entryList({"Photo_Album.db.damaged-*"});
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(contentOf(folder.path("Data/" + aside.front())), c.bytes);
        // The question says what became of the album, not that it is missing.
        const QString question = messages.messages.front().text;
        EXPECT_TRUE(question.contains("damaged")) << question.toStdString();
        EXPECT_TRUE(question.contains(QDir::toNativeSeparators(folder.path("Data/" + aside.front())))) << question.toStdString();
        EXPECT_FALSE(question.contains("could not be found")) << question.toStdString();
        EXPECT_TRUE(question.endsWith("Would you like to restore the backup database?"));
        ASSERT_TRUE(restart.openSharedRecordsets(askWith(nullptr)));
        // After a Yes the restored album holds the edit from the first session.
        EXPECT_EQ(albumRows(program.albumDatabase()), "|Kept");
        again.AlbumDB.close();
        again.HelpDB.close();
    }
}

// A clean exit writes a mark beside the album, and the next start skips the full check once and
// deletes the mark. A session that ends without shutDown leaves no mark, so the start after it
// checks again.
TEST_F(AlbumStoreTest, AStartAfterACleanExitSkipsTheCheckOnceAndAKilledSessionIsCheckedAgain) {
    MessageRecorder messages;
    const QString mark = cleanExitMarkPath(program.albumDatabase());
    startAndEdit();
    // albumChecks counts the full checks made by this store's start.
    EXPECT_EQ(store.albumChecks(), 1);  // a new program folder has no mark
    bool exited = false;
    exitAndRecordBar(&exited);
    ASSERT_TRUE(exited);
    EXPECT_TRUE(QFileInfo::exists(mark));

    AlbumData again;
    AlbumStore restart(program, again);
    ASSERT_NO_FATAL_FAILURE(startAndAddAnEvent(restart, again));
    EXPECT_EQ(restart.albumChecks(), 0);
    EXPECT_FALSE(QFileInfo::exists(mark));  // gone before the session could write
    again.openWholeAlbum();
    EXPECT_EQ(again.rsPhotoAlbum.recordCount(), 1);
    // Closing the connection without shutDown stands for a killed session: no compaction and no
    // mark.
    again.AlbumDB.close();  // killed: no exit, so no mark

    AlbumData afterKill;
    AlbumStore third(program, afterKill);
    ASSERT_TRUE(third.start(askWith(nullptr)));
    EXPECT_EQ(third.albumChecks(), 1);
    afterKill.AlbumDB.close();
    // The killed session's committed event "Kept" is still in the album the third start opened.
    EXPECT_EQ(albumRows(program.albumDatabase()), "HD00001:Grandpa's 80th|Birthday,Kept");
    EXPECT_TRUE(messages.messages.empty());
}

// Anything that may have changed the album since the exit wrote its mark makes the start
// check the whole file, and a damaged one is still found.
TEST_F(AlbumStoreTest, AnAlbumChangedAfterACleanExitIsCheckedAtStart) {
    // Each case changes the album or its mark after a clean exit. The next start must run the full
    // check and delete the mark. Only a damaged album leads to the restore question.
    struct Case {
        const char* what;
        std::function<void(const QString& album, const QString& mark)> change;
        bool damaged;
    };
    // Sets only the modification time of an existing file. The file is opened for writing because
    // setFileTime needs an open file.
    const auto setModified = [](const QString& path, const QDateTime& when) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    };
    const std::vector<Case> cases = {
        {"bytes appended",
         [](const QString& album, const QString&) {
             QFile file(album);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write(QByteArray(100, '\0'));
         },
         false},
        {"touched back to its own time",
         [&](const QString& album, const QString&) { setModified(album, QFileInfo(album).lastModified()); }, false},
        {"a -wal beside it",
         [](const QString& album, const QString&) {
             QFile wal(album + "-wal");
             ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
         },
         false},
        {"an unreadable mark",
         [](const QString&, const QString& mark) {
             QFile file(mark);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // Overwrites the mark with bytes it cannot be read from.
             file.write("??");
         },
         false},
        {"replaced by a damaged file of the same size and time",
         [&](const QString& album, const QString&) {
             const QFileInfo before(album);
             const QDateTime modified = before.lastModified();
             QFile damaged(album + ".new");
             ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
             // "SQLite format 3" is 15 bytes, so the filler is the size minus 15. An 8192-byte
             // album gets 8177 filler bytes and keeps its size.
             damaged.write(QByteArray("SQLite format 3") + QByteArray(int(before.size()) - 15, '\x07'));
             damaged.close();
             ASSERT_TRUE(QFile::remove(album));
             ASSERT_TRUE(QFile::rename(album + ".new", album));
             // With size and modification time restored, only a full check can tell this file from
             // the one the exit left.
             setModified(album, modified);
             ASSERT_EQ(QFileInfo(album).size(), before.size());
         },
         true},
    };
    for (const Case& c : cases) {
        test::TempProgramFolder scratch;
        const ProgramFolder scratchProgram(scratch.root());
        const QString album = scratchProgram.albumDatabase();
        const QString mark = cleanExitMarkPath(album);
        {
            AlbumData first;
            AlbumStore exiting(scratchProgram, first);
            MessageRecorder none;
            ASSERT_NO_FATAL_FAILURE(startAndAddAnEvent(exiting, first));
            ProgressWindow progress;
            ASSERT_TRUE(exiting.shutDown(progress, askWith(nullptr))) << c.what;
        }
        ASSERT_TRUE(QFileInfo::exists(mark)) << c.what;
        ASSERT_NO_FATAL_FAILURE(c.change(album, mark)) << c.what;

        AlbumData next;
        AlbumStore restart(scratchProgram, next);
        MessageRecorder messages(MessageAnswer::Yes);
        ASSERT_TRUE(restart.start(askWith(nullptr))) << c.what;
        EXPECT_EQ(restart.albumChecks(), 1) << c.what;
        EXPECT_FALSE(QFileInfo::exists(mark)) << c.what;
        // Only the damaged case asks, and the recorder's Yes restores the backup. Every case ends
        // with "|Kept" in the album.
        if (c.damaged) {
            ASSERT_EQ(messages.messages.size(), 1u) << c.what;
            EXPECT_EQ(messages.messages.front().title, "Database not found") << c.what;
            EXPECT_TRUE(messages.messages.front().text.contains("damaged")) << c.what;
        } else {
            EXPECT_TRUE(messages.messages.empty()) << c.what;
        }
        next.AlbumDB.close();
        EXPECT_EQ(albumRows(album), "|Kept") << c.what;
    }
}

// With the album missing and a damaged copy set aside beside it, createDatabases must not make a
// new empty album. Once the copy is gone, it makes one as for a new program folder.
TEST(CreateDatabases, AMissingAlbumWithADamagedCopyBesideItIsLeftToTheProgram) {
    test::TempProgramFolder scratch;
    const ProgramFolder program(scratch.root());
    ASSERT_TRUE(QFile::rename(program.albumDatabase(), program.albumDatabase() + ".damaged-20261214-101010"));
    test::createDatabases(scratch.root());
    EXPECT_FALSE(QFileInfo::exists(program.albumDatabase()));
    QFile::remove(program.albumDatabase() + ".damaged-20261214-101010");
    test::createDatabases(scratch.root());  // a new program folder gets its empty album
    EXPECT_TRUE(QFileInfo::exists(program.albumDatabase()));
}

// Without the help database the start fails with a message naming it, and the album is not left
// open.
TEST_F(AlbumStoreTest, MissingHelpDatabaseStopsWithAMessage) {
    MessageRecorder messages;
    QFile::remove(folder.path("Data/Help.db"));
    EXPECT_FALSE(store.start(askWith(nullptr)));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].text.contains("help database"));
    EXPECT_FALSE(data.AlbumDB.isOpen());
}

// Dropping the Places table after the start makes openSharedRecordsets fail with one message that
// names Places.
TEST_F(AlbumStoreTest, ASharedRecordsetThatFailsToOpenStopsWithAMessage) {
    MessageRecorder messages;
    ASSERT_TRUE(store.start(askWith(nullptr)));
    data.AlbumDB.execute(QStringLiteral("DROP TABLE Places"));
    EXPECT_FALSE(store.openSharedRecordsets(askWith(nullptr)));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].text.contains("Places"));
}

// A half-written temporary backup copy left from an earlier exit is deleted by the next start.
TEST_F(AlbumStoreTest, LeftoversOfAnInterruptedExitAreClearedAtStart) {
    MessageRecorder messages;
    QFile leftover(compactionTempPath(folder.path("Backup/Photo_Album.db")));
    leftover.open(QIODevice::WriteOnly);
    leftover.write("half");
    leftover.close();
    ASSERT_TRUE(store.start(askWith(nullptr)));
    EXPECT_FALSE(leftover.exists());
}

// A mark still in its ".writing" form does not count as a clean exit. The start runs the full
// check and deletes the leftover.
TEST_F(AlbumStoreTest, AMarkLeftHalfWrittenByAKilledExitIsClearedAndTheAlbumChecked) {
    MessageRecorder messages;
    const QString half = cleanExitMarkPath(program.albumDatabase()) + ".writing";
    QFile leftover(half);
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("album");
    leftover.close();
    ASSERT_TRUE(store.start(askWith(nullptr)));
    EXPECT_EQ(store.albumChecks(), 1);
    EXPECT_FALSE(QFileInfo::exists(half));
}

}  // namespace
