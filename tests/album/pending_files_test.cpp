// The album's record of unfinished changes to its files, as the start finishes it: only the
// files the record names go, and only while no photo row keeps them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>
#include <map>
#include <unistd.h>
#include <vector>

#include "platform/db/connection.h"
#include "platform/program_folder.h"
#include "album/album_migration.h"
#include "album/pending_files.h"
#include "support/temp_program_folder.h"

using namespace tresko;

namespace {

// Reads a file's bytes, or gives the "(none)" marker the cases expect when the file cannot be
// opened, for example because it is gone.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// Returns void because gtest's ASSERT macros may only be used in void functions; a failed open
// ends this helper and marks the test failed.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// One finishing case: the PictureIDs inserted into PhotoAlbum, the recorded action and file, how
// the folder is prepared, and what must be left of the file and its temporary name.
struct PendingCase {
    const char* name;
    QStringList rows;
    PendingAction action;
    PendingFile record;  // paths relative to the program folder
    std::function<void(const test::TempProgramFolder&)> arrange;
    QByteArray fileAfter;  // "(none)" when it must be gone
    bool tempLeft;
};

TEST(PendingFiles, TheStartFinishesEachRecordedChangeAndRemovesNothingElse) {
    // Prepares a case whose final file already holds the given bytes.
    const auto photo = [](const QByteArray& bytes) {
        return [bytes](const test::TempProgramFolder& f) { write(f.path("Photos/00007.jpg"), bytes); };
    };
    // Leaves the final name as a hard link to the half-made file, so both names exist with the
    // same content, as if placing stopped before the temporary name was removed.
    const auto placedByLink = [](const test::TempProgramFolder& f) {
        write(f.path("Photos/adding-1.jpg.part"), "new");
        ASSERT_EQ(::link(QFile::encodeName(f.path("Photos/adding-1.jpg.part")).constData(),
                         QFile::encodeName(f.path("Photos/00007.jpg")).constData()), 0);
    };
    // Remove deletes the file only when no row keeps it; the sound's record names just the number,
    // and the CD row of that number keeps it. Place keeps the file only when its row came, and
    // keeps a file at the name whose content differs from the half-made one. Replace ends with the
    // new content whether it stopped before or after its rename. No case leaves the temporary name
    // behind.
    const std::vector<PendingCase> cases = {
        {"a deleted photo's file", {}, PendingAction::Remove, {"Photos/00007.jpg", "HD00007", {}}, photo("old"), "(none)", false},
        {"a file whose number a photo has again", {"HD00007"}, PendingAction::Remove, {"Photos/00007.jpg", "HD00007", {}},
         photo("old"), "old", false},
        {"a sound the CD photo of the number still uses", {"CD00007"}, PendingAction::Remove, {"Audio/00007.wav", "00007", {}},
         [](const test::TempProgramFolder& f) { write(f.path("Audio/00007.wav"), "RIFF"); }, "RIFF", false},
        {"a new photo's file placed, the row never added", {}, PendingAction::Place,
         {"Photos/00007.jpg", "HD00007", "Photos/adding-1.jpg.part"}, photo("new"), "(none)", false},
        {"placed by a link, its half-made name still there", {}, PendingAction::Place,
         {"Photos/00007.jpg", "HD00007", "Photos/adding-1.jpg.part"}, placedByLink, "(none)", false},
        {"the name was another file's when the placing stopped", {}, PendingAction::Place,
         {"Photos/00007.jpg", "HD00007", "Photos/adding-1.jpg.part"},
         [](const test::TempProgramFolder& f) {
             // Two separate files: the final name was not made from the half-made one, so it must
             // survive.
             write(f.path("Photos/00007.jpg"), "the user's");
             write(f.path("Photos/adding-1.jpg.part"), "new");
         },
         "the user's", false},
        {"a new photo whose row came", {"HD00007"}, PendingAction::Place,
         {"Photos/00007.jpg", "HD00007", "Photos/adding-1.jpg.part"}, photo("new"), "new", false},
        {"an update stopped before its rename", {"HD00007"}, PendingAction::Replace,
         {"Photos/00007.jpg", "HD00007", "Photos/adding-1.jpg.part"},
         [](const test::TempProgramFolder& f) {
             write(f.path("Photos/00007.jpg"), "old");
             write(f.path("Photos/adding-1.jpg.part"), "new");
         },
         "new", false},
        {"an update stopped after its rename", {"HD00007"}, PendingAction::Replace,
         {"Photos/00007.jpg", "HD00007", "Photos/adding-1.jpg.part"}, photo("new"), "new", false},
    };
    // Each case runs in a fresh program folder, and the files are arranged before the album is
    // opened and its rows inserted.
    for (const PendingCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempProgramFolder folder;
        const ProgramFolder program(folder.root());
        c.arrange(folder);
        db::Connection album;
        album.open(program.albumDatabase());
        for (const QString& id : c.rows) album.execute("INSERT INTO PhotoAlbum (PictureID) VALUES (?)", {id});
        // Paths are made absolute here; an empty temporary name stays empty rather than becoming
        // the folder's own path.
        const PendingFile record{folder.path(c.record.file), c.record.keptBy,
                                 c.record.temp.isEmpty() ? QString() : folder.path(c.record.temp)};
        recordPendingFiles(album, program, c.action, {record});

        // An empty list means every record was finished with no failure reason.
        EXPECT_EQ(finishPendingFiles(album, program), QStringList());
        EXPECT_EQ(contentOf(record.file), c.fileAfter);
        if (!record.temp.isEmpty()) {
            EXPECT_EQ(QFile::exists(record.temp), c.tempLeft);
        }
        EXPECT_EQ(album.scalar("SELECT count(*) FROM PendingFiles").toInt(), 0);
    }
}

TEST(PendingFiles, AChangeThatCannotBeFinishedStaysRecordedWithItsReason) {
    test::TempProgramFolder folder;
    const ProgramFolder program(folder.root());
    // A folder where the photo's file should be: it cannot be removed as a file.
    QDir().mkpath(folder.path("Photos/00007.jpg/inside"));
    db::Connection album;
    album.open(program.albumDatabase());
    recordPendingFiles(album, program, PendingAction::Remove, {{folder.path("Photos/00007.jpg"), "HD00007", {}}});
    // The failure comes back as text naming the file and the system's reason, and the record stays
    // for a later start.
    const QStringList left = finishPendingFiles(album, program);
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left.front().contains("00007.jpg (Is a directory)")) << left.front().toStdString();
    EXPECT_EQ(album.scalar("SELECT count(*) FROM PendingFiles").toInt(), 1);
}

TEST(PendingFiles, AnAlbumOfAnEarlierBuildGetsTheRecordsAsANewAlbumHasThem) {
    // Two earlier shapes: both tables missing, or only PendingExports missing.
    for (const QStringList& earlier : {QStringList{"PendingFiles", "PendingExports"}, QStringList{"PendingExports"}}) {
        SCOPED_TRACE(earlier.join(" and ").toStdString() + " missing");
        test::TempProgramFolder folder;
        db::Connection album;
        album.open(ProgramFolder(folder.root()).albumDatabase());
        std::map<QString, QString> fresh;
        // The schema text of a newly created album is the reference the migrated tables must match
        // exactly.
        for (const QString table : {"PendingFiles", "PendingExports"}) {
            fresh[table] = album.scalar("SELECT sql FROM sqlite_schema WHERE name = ?", {table}).toString();
            ASSERT_FALSE(fresh[table].isEmpty());
        }
        for (const QString& table : earlier) album.execute("DROP TABLE " + table);
        EXPECT_TRUE(albumNeedsMigration(album));
        // Migration must recreate the dropped tables and then report nothing left to do.
        migrateAlbum(album);
        EXPECT_FALSE(albumNeedsMigration(album));
        for (const auto& [table, sql] : fresh)
            EXPECT_EQ(album.scalar("SELECT sql FROM sqlite_schema WHERE name = ?", {table}).toString(), sql);
    }
}

}  // namespace
