// The start's clearing of exports that were stopped: only what the album recorded, only
// when its folder is there, and never a folder that Tresko did not write.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include "album/pending_files.h"
#include "output/export/stopped_exports.h"
#include "platform/db/connection.h"
#include "platform/program_folder.h"
#include "support/file_bytes.h"
#include "support/temp_program_folder.h"

using namespace tresko;
using test::bytesOf;

namespace {

// A folder as an export leaves it: its index page and, when it is ours, the marker.
void makeAlbumFolder(const QString& folder, const QByteArray& index, bool ours) {
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(test::writeBytes(QDir(folder).filePath("trip.htm"), index));
    if (ours) {
        ASSERT_TRUE(test::writeBytes(QDir(folder).filePath(".tresko-export"), "ours"));
    }
}

}  // namespace

TEST(StoppedExports, AreClearedOnlyWhenTheirFolderIsThereAndNeverWhatTreskoDidNotWrite) {
    test::TempProgramFolder folder;
    db::Connection album;
    album.open(ProgramFolder(folder.root()).albumDatabase());
    QTemporaryDir drives;
    // The stick the album went to is not plugged in.
    const QString stick = QDir(drives.path()).filePath("stick");
    const QString place = QDir(stick).filePath("trip");
    recordPendingExport(album, place);
    finishStoppedExports(album);
    EXPECT_EQ(pendingExports(album), QStringList{place});

    // Plugged in again, with an export killed between its two renames on it.
    makeAlbumFolder(place + ".old", "earlier", true);
    makeAlbumFolder(place + ".new", "new", true);
    finishStoppedExports(album);
    EXPECT_EQ(bytesOf(QDir(place).filePath("trip.htm")), "earlier");
    EXPECT_EQ(QDir(stick).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"trip"});
    EXPECT_EQ(pendingExports(album), QStringList());

    // A folder of that name that Tresko did not write stays, and so does the record.
    makeAlbumFolder(place + ".new", "the user's", false);
    recordPendingExport(album, place);
    finishStoppedExports(album);
    EXPECT_EQ(bytesOf(QDir(place + ".new").filePath("trip.htm")), "the user's");
    EXPECT_EQ(bytesOf(QDir(place).filePath("trip.htm")), "earlier");
    EXPECT_EQ(pendingExports(album), QStringList{place});
}

TEST(StoppedExports, AFinishedExportStaysRecordedWhileAnythingOfItIsLeftBesideItsPlaceUntilAStartClearsIt) {
    // What a finished export may leave: the earlier album that could not be removed after the
    // new one took its place, or the new album's folder it could not move in.
    struct Case {
        const char* leftover;
        bool recorded;
    };
    const std::vector<Case> cases = {{nullptr, false}, {".old", true}, {".new", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftover ? c.leftover : "nothing");
        test::TempProgramFolder folder;
        db::Connection album;
        album.open(ProgramFolder(folder.root()).albumDatabase());
        QTemporaryDir drive;
        const QString place = QDir(drive.path()).filePath("trip");
        makeAlbumFolder(place, "new", true);
        if (c.leftover) makeAlbumFolder(place + c.leftover, "left", true);
        recordPendingExport(album, place);
        settleExport(album, place);
        EXPECT_EQ(pendingExports(album), c.recorded ? QStringList{place} : QStringList());
        // The next start clears what is left, and then the record.
        finishStoppedExports(album);
        EXPECT_EQ(QDir(drive.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"trip"});
        EXPECT_EQ(bytesOf(QDir(place).filePath("trip.htm")), "new");
        EXPECT_EQ(pendingExports(album), QStringList());
    }
}
