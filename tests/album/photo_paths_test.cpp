/*
 * Checks how photo keys become file paths. It covers the choice of CD drive from a list of
 * volumes, pictures, thumbnails and sounds for HD and CD keys with their fallbacks, and lookups in
 * the program folder that ignore the case of names. It also checks that folder listings are cached
 * while a FoldersBeingWritten object is alive. Volumes come from a lambda passed to PhotoPaths or
 * FindPhotoCdDrive, so each case sets exactly which drives exist.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/volumes.h"
#include "album/photo_paths.h"
#include "support/temp_program_folder.h"

using namespace tresko;

namespace {

// Creates the parent folders first, then writes one byte. A failed open is ignored here, unlike
// the sound store test's helper.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
}

}  // namespace

TEST(FindPhotoCdDrive, PrefersAReadyCdWithPhotosElseTheLastReadyCd) {
    QTemporaryDir first, second, disk;
    touch(second.filePath("Photos/00001.jpg"));
    touch(disk.filePath("Photos/00001.jpg"));
    // The hard disk holds a Photos folder too, yet it is never chosen, because it is not a CD.
    const Volume hardDisk{disk.path(), "disk", false, true};
    const Volume cd1{first.path(), "cd1", true, true};
    const Volume cd2{second.path(), "cd2", true, true};
    // This volume points at the folder that has photos but is not ready, so it must not count.
    const Volume notReady{second.path(), "cd3", true, false};
    struct Case {
        const char* what;
        std::vector<Volume> volumes;
        QString expected;
    };
    QTemporaryDir emptyTwo;
    const Volume cd2NoPhotos{emptyTwo.path(), "cd2", true, true};
    // The first case shows that a CD with photos wins over a later one. The second shows that with
    // no photos anywhere, the last ready CD is taken. With no ready CD, or nothing mounted, the
    // result is an empty string.
    const std::vector<Case> cases = {
        {"second has photos", {hardDisk, cd1, cd2}, second.path()},
        {"neither has photos: the later", {hardDisk, cd1, cd2NoPhotos}, emptyTwo.path()},
        {"no ready CD", {hardDisk, notReady}, QString()},
        {"nothing mounted", {}, QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindPhotoCdDrive([&] { return c.volumes; }), c.expected) << c.what;
    }
}

TEST(PhotoPaths, PicturesThumbnailsAndSoundsByKey) {
    test::TempProgramFolder folder(false);
    QTemporaryDir cd;
    ProgramFolder program(folder.root());
    // A single ready CD stands in the drive for every lookup through these paths.
    const PhotoPaths paths(program, [&] { return std::vector<Volume>{{cd.path(), "cd", true, true}}; });

    touch(folder.path("Photos/00042.jpg"));
    touch(folder.path("Photos/00043.jpg"));
    touch(folder.path("Thumbnails/00043.jpg"));
    touch(folder.path("Audio/00042.mid"));
    touch(cd.filePath("Photos/00050.jpg"));
    touch(folder.path("Audio/A7.wav"));

    EXPECT_EQ(paths.picture("HD00042"), folder.path("Photos/00042.jpg"));
    EXPECT_EQ(paths.thumbnail("HD00042"), folder.path("Photos/00042.jpg"));  // no thumbnail: the picture
    EXPECT_EQ(paths.thumbnail("HD00043"), folder.path("Thumbnails/00043.jpg"));
    EXPECT_EQ(paths.sound("HD00042"), folder.path("Audio/00042.mid"));
    EXPECT_EQ(paths.sound("CD00042"), folder.path("Audio/00042.mid"));  // same number, same sound
    // Photo 00043 has a picture and a thumbnail but no file in Audio, so its sound is an empty
    // string, not a made-up path.
    EXPECT_EQ(paths.sound("HD00043"), "");
    // Album sounds are named by the letter A and the album number, here Audio/A7.wav.
    EXPECT_EQ(paths.albumSound(7), folder.path("Audio/A7.wav"));
    EXPECT_EQ(paths.picture("CD00050"), QDir(cd.path()).filePath("Photos/00050.jpg"));

    // A key with no picture shows the NotFound picture. So does text that is not a valid key, and
    // it is never joined to the folder as a path.
    EXPECT_EQ(paths.shownPicture("HD00099"), folder.path("Media/NotFound.gif"));
    EXPECT_EQ(paths.shownPicture("../../etc"), folder.path("Media/NotFound.gif"));
    EXPECT_EQ(paths.shownThumbnail("HD00042"), folder.path("Photos/00042.jpg"));

    // The CD's own sounds, found in its audio folder whatever the case of the names.
    touch(cd.filePath("audio/00042.WAV"));
    EXPECT_EQ(paths.cdSound("00042"), QDir(cd.path()).filePath("audio/00042.WAV"));
    EXPECT_EQ(paths.cdSound("00043"), "");

    // No CD in the drive: CD photos show the NotFound picture.
    const PhotoPaths noCd(program, [] { return std::vector<Volume>{}; });
    EXPECT_EQ(noCd.cdSound("00042"), "");
    // Without a CD, picture gives an empty string while shownPicture falls back to the NotFound
    // picture.
    EXPECT_EQ(noCd.picture("CD00050"), "");
    EXPECT_EQ(noCd.shownPicture("CD00050"), folder.path("Media/NotFound.gif"));
}

TEST(ProgramFolder, FindsFilesWhateverTheCaseOfTheirNames) {
    test::TempProgramFolder folder(false);
    // Replaces the folder's Media/NotFound.gif with a lower-case media/notfound.GIF, so only a
    // lookup that ignores case can find it.
    touch(folder.path("media/notfound.GIF"));
    QFile::remove(folder.path("Media/NotFound.gif"));
    QDir(folder.root()).rmdir("Media");
    ProgramFolder program(folder.root());
    EXPECT_EQ(program.notFoundPicture(), folder.path("media/notfound.GIF"));
    // A file that does not exist is returned as the path asked for, not as an empty string.
    EXPECT_EQ(program.path("Missing/File.txt"), folder.path("Missing/File.txt"));

    // A name looked up before follows the folder as it changes.
    EXPECT_EQ(findIgnoringCase(folder.root(), "Photos/00001.jpg"), QString());
    touch(folder.path("Photos/00001.JPG"));
    EXPECT_EQ(findIgnoringCase(folder.root(), "Photos/00001.jpg"), folder.path("Photos/00001.JPG"));
    QFile::remove(folder.path("Photos/00001.JPG"));
    touch(folder.path("Photos/00001.Jpg"));
    EXPECT_EQ(findIgnoringCase(folder.root(), "Photos/00001.jpg"), folder.path("Photos/00001.Jpg"));
}

TEST(ProgramFolder, FilesTheProgramNotesAreKnownWithoutListingTheFolderAgain) {
    test::TempProgramFolder folder(false);
    touch(folder.path("Photos/00001.JPG"));
    const auto find = [&](const char* relative) { return findIgnoringCase(folder.root(), relative); };
    {
        // While this object lives, the listing of Photos is kept and changed only through the
        // notes below.
        const FoldersBeingWritten writing({folder.path("Photos")});
        EXPECT_EQ(find("Photos/00001.jpg"), folder.path("Photos/00001.JPG"));
        // The count of folder listings so far; the lookups that follow must not raise it.
        const int listed = folderListings();

        touch(folder.path("Photos/00002.JPG"));
        // Creations and removals are reported by hand, and the kept listing follows these reports
        // instead of the disk.
        writing.noteCreated(folder.path("Photos/00002.JPG"));
        QFile::remove(folder.path("Photos/00001.JPG"));
        writing.noteRemoved(folder.path("Photos/00001.JPG"));
        EXPECT_EQ(find("Photos/00002.jpg"), folder.path("Photos/00002.JPG"));
        EXPECT_EQ(find("Photos/00001.jpg"), QString());
        EXPECT_EQ(folderListings(), listed);

        // Two names of the same letters: either may be found, and once it goes, the other.
        touch(folder.path("Photos/00002.Jpg"));
        writing.noteCreated(folder.path("Photos/00002.Jpg"));
        const QString first = find("Photos/00002.jpg");
        ASSERT_TRUE(first == folder.path("Photos/00002.JPG") || first == folder.path("Photos/00002.Jpg")) << first.toStdString();
        QFile::remove(first);
        writing.noteRemoved(first);
        const QString other = first == folder.path("Photos/00002.JPG") ? folder.path("Photos/00002.Jpg") : folder.path("Photos/00002.JPG");
        EXPECT_EQ(find("Photos/00002.jpg"), other);
        touch(folder.path("Photos/00003.JPG"));  // by someone else, seen once the writing is over
    }
    // Once the writing object is gone, a lookup lists the folder again and sees the file added
    // from outside.
    EXPECT_EQ(find("Photos/00003.jpg"), folder.path("Photos/00003.JPG"));

    // A change from outside before the writing begins is seen during it.
    touch(folder.path("Photos/00004.JPG"));
    const FoldersBeingWritten writing({folder.path("Photos")});
    EXPECT_EQ(find("Photos/00004.jpg"), folder.path("Photos/00004.JPG"));
}
