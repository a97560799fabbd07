/*
 * Checks two things the album store does with the files in the program folder. When the store
 * starts, it removes leftover half-written files whose names follow the program's own patterns,
 * and it keeps everything else. When photos are imported, the Photos and Thumbnails folders are
 * listed the same number of times however many photos are added, and numbers already held by a
 * file differing only in case are skipped. Each test fills a temporary program folder, starts an
 * AlbumStore over it, and then checks what is on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "album/album_data.h"
#include "album/album_store.h"
#include "album/photo_import.h"
#include "album/photo_paths.h"
#include "support/message_recorder.h"
#include "support/pictures.h"
#include "support/temp_program_folder.h"

using namespace tresko;

namespace {

// Only the names the program gives its own half-made files go; a user's file of a like name stays.
TEST(PhotoImport, TheHalfMadeFilesOfAKilledWriteAreClearedAtTheNextStartAndNoOtherFile) {
    test::TempProgramFolder folder;
    struct Case {
        const char* file;
        bool leftover;
    };
    // Each entry pairs a file with whether the start must remove it. The near misses differ from a
    // leftover in one detail each: too few numbers, a letter for a number, png instead of jpg,
    // capitals, a wrong folder, or a tail after ".part" of five or seven characters instead of
    // six.
    const std::vector<Case> cases = {
        // An adding's files, and what a kill at their rename leaves.
        {"Photos/adding-4711-94823-0.jpg.part", true},
        {"Thumbnails/adding-4711-94823-0.jpg.part", true},
        {"Photos/adding-12-5-17.jpg.part", true},
        {"Photos/adding-1-2-3.jpg.part", true},
        {"Photos/adding-99-1-0.jpg.part.XyZ123", true},
        {"Thumbnails/adding-99-1-0.jpg.part.a1b2C3", true},
        // A sound being written, and what a kill at its rename leaves.
        {"Audio/~sound-AbCdEf.part", true},
        {"Audio/~sound-AbCdEf.part.XyZ123", true},
        // The album's own files and the user's.
        {"Photos/00001.jpg", false},
        {"Thumbnails/00001.jpg", false},
        {"Audio/00001.wav", false},
        {"Photos/notes.part", false},
        {"Photos/adding-4711.jpg", false},
        {"Photos/adding-notes.part", false},
        {"Photos/adding-holiday.part.txt", false},
        {"Photos/adding-1-2.jpg.part", false},
        {"Photos/adding-1-2-3.png.part", false},
        {"Photos/adding-1-2-3.jpg.part.txt", false},
        {"Photos/adding-1-2-3.jpg.part.XyZ12", false},
        {"Photos/adding-1-2-3.jpg.part.XyZ1234", false},
        {"Photos/ADDING-1-2-3.JPG.PART", false},
        {"Thumbnails/adding-a-2-3.jpg.part", false},
        {"Audio/~sound-mine.part", false},
        {"Audio/~sound-AbCdEf.part.bak", false},
        {"Audio/~sound-AbCdEf.partial", false},
        {"Audio/adding-1-2-3.jpg.part", false},
        {"Photos/~sound-AbCdEf.part", false},
    };
    // Every file is written before the store exists, so the start meets all of them at once.
    for (const Case& c : cases) {
        QFile file(folder.path(c.file));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.file;
        file.write("half");
    }
    test::MessageRecorder messages;
    ProgramFolder program(folder.root());
    AlbumData data;
    AlbumStore store(program, data);
    ASSERT_TRUE(store.start(askWith(nullptr)));
    // A file must survive exactly when it is not a leftover.
    for (const Case& c : cases) EXPECT_EQ(QFile::exists(folder.path(c.file)), !c.leftover) << c.file;
    // Clearing leftovers is silent: a recorded message would mean the start asked or warned about
    // them.
    EXPECT_TRUE(messages.messages.empty());
}

TEST(PhotoImport, AddingPhotosListsTheAlbumsFoldersAsOftenWhateverTheirNumber) {
    test::TempProgramFolder folder;
    for (const char* name : {"Photos", "Thumbnails"}) {
        // Five hundred unrelated files in each folder make any listing done per file, rather than
        // per import, show up in the counts.
        for (int i = 0; i < 500; ++i) {
            QFile file(folder.path(QStringLiteral("%1/kept-%2.jpg").arg(name).arg(i)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    // Number 1 is taken by a file whose name differs only in case.
    ASSERT_TRUE(test::writeJpeg(folder.path("Photos/00001.JPG"), 40, 30));
    QTemporaryDir sources;
    QStringList pictures;
    for (int i = 0; i < 7; ++i) {
        pictures << sources.filePath(QStringLiteral("source%1.jpg").arg(i));
        ASSERT_TRUE(test::writeJpeg(pictures.back(), 64, 48));
    }
    ProgramFolder program(folder.root());
    AlbumData data;
    AlbumStore store(program, data);
    ASSERT_TRUE(store.start(askWith(nullptr)));
    ASSERT_TRUE(store.openSharedRecordsets(askWith(nullptr)));
    data.openWholeAlbum();
    const PhotoPaths paths(program, [] { return std::vector<Volume>{}; });
    // Imports the given pictures and returns how many folder listings the import made, checking on
    // the way that every picture was taken in.
    const auto listingsFor = [&](const QStringList& added) {
        const int before = folderListings();
        EXPECT_EQ(importPhotos(data, paths, added, {}, {}), added.size());
        return folderListings() - before;
    };
    // One photo and six photos must cost the same number of listings, and no more than two.
    const int one = listingsFor(pictures.mid(0, 1));
    const int six = listingsFor(pictures.mid(1, 6));
    EXPECT_EQ(six, one);
    EXPECT_LE(six, 2);
    // The seven imports take numbers 2 to 8, because 00001.JPG already holds number 1 under
    // another case, so no lower-case 00001.jpg appears.
    EXPECT_FALSE(QFile::exists(folder.path("Photos/00001.jpg")));
    EXPECT_TRUE(QFile::exists(folder.path("Photos/00008.jpg")));

    // A file put in by someone else after the lookup listed the folder is passed over too.
    ASSERT_TRUE(test::writeJpeg(folder.path("Photos/00009.JPG"), 40, 30));
    // Number 9 is now held by 00009.JPG, so the next photo and its thumbnail go to 00010.
    listingsFor(pictures.mid(0, 1));
    EXPECT_FALSE(QFile::exists(folder.path("Photos/00009.jpg")));
    EXPECT_TRUE(QFile::exists(folder.path("Photos/00010.jpg")));
    EXPECT_TRUE(QFile::exists(folder.path("Thumbnails/00010.jpg")));
}

}  // namespace
