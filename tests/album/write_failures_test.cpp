// The album's writes on a disk that is full or cannot be written: each tells the system's
// reason, so the user can do something about it, and leaves no row and no stray file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <functional>
#include <vector>

#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/progress_window.h"
#include "platform/save_or_tell.h"
#include "album/album_data.h"
#include "album/album_store.h"
#include "album/pending_files.h"
#include "album/photo_deletion.h"
#include "album/photo_from_picture.h"
#include "album/photo_import.h"
#include "album/photo_paths.h"
#include "album/program_state.h"
#include "album/write_steps.h"
#include "support/message_recorder.h"
#include "support/mounts.h"
#include "support/pictures.h"
#include "support/temp_program_folder.h"

using namespace tresko;

namespace {

const Ask kAnswerOk = [](const Message&) { return MessageAnswer::Ok; };

// A started album whose program folder lies on a small disk of its own.
struct AlbumOnSmallDisk {
    test::TempProgramFolder made;
    QString root = made.path("disk");
    test::Mount disk = (QDir().mkpath(root), test::Mount::smallDisk(root, 4 * 1024 * 1024));
    std::unique_ptr<ProgramFolder> program;
    AlbumData data;
    ProgramState state;
    std::unique_ptr<AlbumStore> store;
    std::unique_ptr<PhotoPaths> paths;

    // False, with the reason, when no disk could be mounted here.
    QString start(const QStringList& photos) {
        if (!disk.mounted()) return disk.problem();
        for (const char* name : {"Data", "Backup", "Photos", "Thumbnails", "Audio", "Media"})
            if (QProcess::execute("cp", {"-a", made.path(QString::fromLatin1(name)), root}) != 0) return "the folder could not be copied";
        program = std::make_unique<ProgramFolder>(root);
        store = std::make_unique<AlbumStore>(*program, data);
        if (!store->start(kAnswerOk) || !store->openSharedRecordsets(kAnswerOk)) return "the album did not start";
        data.openWholeAlbum();
        for (const QString& id : photos) {
            data.rsPhotoAlbum.addNew();
            data.rsPhotoAlbum.setValue("PictureID", id);
            data.rsPhotoAlbum.update();
            test::writeJpeg(path("Photos/" + id.mid(2) + ".jpg"), 64, 48);
            test::writeJpeg(path("Thumbnails/" + id.mid(2) + ".jpg"), 24, 18);
        }
        paths = std::make_unique<PhotoPaths>(*program, [] { return std::vector<Volume>{}; });
        return {};
    }
    QString path(const QString& relative) const { return QDir(root).filePath(relative); }
    QStringList files() const {
        QStringList all;
        for (const char* folder : {"Photos", "Thumbnails"})
            for (const QString& name : QDir(path(folder)).entryList(QDir::Files | QDir::Hidden)) all << QString::fromLatin1(folder) + u'/' + name;
        return all;
    }
    ~AlbumOnSmallDisk() {
        data.AlbumDB.close();
        data.HelpDB.close();
    }
};

// Starts the album with the photo HD00001 on its small disk. False when the test cannot go
// on: skipped where no small disk can be mounted, failed when the album does not start.
bool startWithOnePhoto(AlbumOnSmallDisk& album) {
    if (!album.disk.mounted()) {
        [&] { GTEST_SKIP() << "a full disk needs a small disk of the test's own (root may mount one): " << album.disk.problem().toStdString(); }();
        return false;
    }
    if (const QString problem = album.start({"HD00001"}); !problem.isEmpty()) {
        ADD_FAILURE() << problem.toStdString();
        return false;
    }
    return true;
}

QImage drawn() {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 200));
    return image;
}

struct FullDiskCase {
    const char* name;
    std::function<QString(AlbumOnSmallDisk&)> write;  // gives the failure the user is told
};

// What the user is told of adding the picture file of that name.
QString failureAdding(AlbumOnSmallDisk& album, const char* name) {
    QString told;
    ImportCallbacks callbacks;
    callbacks.failed = [&](const NotAdded& notAdded) { told = notAdded.reason; };
    importPhotos(album.data, *album.paths, {album.made.path(QString::fromLatin1(name))}, {}, callbacks);
    return told;
}

TEST(WriteFailures, AFullDiskIsNamedAndNothingIsLeftOfTheWrite) {
    const std::vector<FullDiskCase> cases = {
        {"a marked part of a scan saved as a photo",
         [](AlbumOnSmallDisk& a) { return addPhotoFromPicture(a.data, *a.paths, drawn()).failure; }},
        {"a photo updated", [](AlbumOnSmallDisk& a) { return updatePhotoFromPicture(a.data, *a.paths, "HD00001", drawn()); }},
        {"a picture added from a file", [](AlbumOnSmallDisk& a) { return failureAdding(a, "source.jpg"); }},
        // Passed to the photo a row at a time, not decoded whole.
        {"a PNG added from a file", [](AlbumOnSmallDisk& a) { return failureAdding(a, "source.png"); }},
    };
    for (const FullDiskCase& c : cases) {
        SCOPED_TRACE(c.name);
        AlbumOnSmallDisk album;
        if (const QString problem = album.start({"HD00001"}); !problem.isEmpty()) {
            ADD_FAILURE() << "no small disk: " << problem.toStdString();
            continue;
        }
        ASSERT_TRUE(test::writeJpeg(album.made.path("source.jpg"), 800, 600));
        ASSERT_TRUE(QImage(album.made.path("source.jpg")).save(album.made.path("source.png"), "PNG"));
        const QStringList before = album.files();
        test::fillDisk(album.root);
        const QString failure = c.write(album);
        EXPECT_TRUE(failure.contains("No space left on device")) << failure.toStdString();
        EXPECT_EQ(album.files(), before);
        EXPECT_EQ(album.data.AlbumDB.scalar("SELECT count(*) FROM PhotoAlbum").toInt(), 1);
        EXPECT_EQ(album.data.AlbumDB.scalar("SELECT count(*) FROM PendingFiles").toInt(), 0);
    }
}

// The disk found full as the album takes a write: the user is told it is full and to make
// room, then the caller's own next try; never a failing disk, never another window's words.
struct FullAlbumCase {
    const char* name;
    std::function<QString(AlbumOnSmallDisk&)> write;  // fills the disk, writes, gives what the user is told
    const char* told;
};

// Tells each write step to the watcher until it goes out of scope.
struct WatchedWriteSteps {
    explicit WatchedWriteSteps(WriteStepWatcher watcher) { watchWriteSteps(std::move(watcher)); }
    ~WatchedWriteSteps() { watchWriteSteps({}); }
};

TEST(WriteFailures, AFullDiskIsToldAsFullWithWhatToDoInTheCallersWords) {
    const std::vector<FullAlbumCase> cases = {
        {"a save of the photo's changes",
         [](AlbumOnSmallDisk& a) {
             test::fillDisk(a.root);
             const test::MessageRecorder messages;
             db::Recordset& photos = a.data.rsPhotoAlbum;
             photos.moveFirst();
             // More than any room the album's log still has.
             saveOrTell(nullptr, QStringLiteral("The photo's changes"), [&] {
                 photos.setValue("Description", QString(200000, u'x'));
                 photos.update();
             });
             photos.cancelUpdate();
             return messages.messages.empty() ? QString() : messages.messages.back().text;
         },
         "The photo's changes could not be saved.\nThe disk that holds the photo album is full.\nMake room on it and save again."},
        {"Add From File, the disk found full once the photo's files are placed",
         [](AlbumOnSmallDisk& a) {
             test::writeJpeg(a.made.path("source.jpg"), 80, 60);
             QString told;
             ImportCallbacks callbacks;
             callbacks.stopped = [&](const QString& message) { told = message; };
             const WatchedWriteSteps watched([&](WriteStep step) {
                 if (step == WriteStep::PhotoPlaced) test::fillDisk(a.root);
             });
             importPhotos(a.data, *a.paths, {a.made.path("source.jpg")}, {}, callbacks);
             return told;
         },
         "The disk that holds the photo album is full.\nMake room on it and add the files not added again."},
        {"the exit, with the last session's changes still in the album's log",
         [](AlbumOnSmallDisk& a) {
             // The album's file must grow to take them in as it leaves its log behind.
             a.data.AlbumDB.execute("UPDATE PhotoAlbum SET Description = ?", {QString(300000, u'd')});
             a.data.AlbumDB.execute("UPDATE PhotoAlbum SET Description = NULL");
             test::fillDisk(a.root);
             const test::MessageRecorder messages;
             ProgressWindow progress;
             EXPECT_FALSE(a.store->shutDown(progress, askWith(nullptr)));
             return messages.messages.empty() ? QString() : messages.messages.back().text;
         },
         "is full.\nMake room on it and Tresko compacts and backs it up the next time it ends."},
    };
    for (const FullAlbumCase& c : cases) {
        SCOPED_TRACE(c.name);
        AlbumOnSmallDisk album;
        if (!startWithOnePhoto(album)) return;
        const QString told = c.write(album);
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.told))) << told.toStdString();
        EXPECT_TRUE(told.contains("No space left on device") || told.contains("database or disk is full")) << told.toStdString();
        EXPECT_FALSE(told.contains("could not write")) << told.toStdString();
        // Nothing of the album is lost, and the photo's files are all it has.
        QFile::remove(album.path("filler"));
        AlbumData after;
        AlbumStore again(*album.program, after);
        album.data.AlbumDB.close();
        ASSERT_TRUE(again.start(kAnswerOk));
        EXPECT_EQ(after.AlbumDB.scalar("SELECT group_concat(PictureID || ':' || ifnull(Description, '-')) FROM PhotoAlbum").toString(),
                  "HD00001:-");
        EXPECT_EQ(album.files(), (QStringList{"Photos/00001.jpg", "Thumbnails/00001.jpg"}));
        after.AlbumDB.close();
        after.HelpDB.close();
    }
}

// Add From File on a disk that fills up: every file not added is told as a full disk in the
// user's words, the first and the later ones alike, whichever of its files the disk refused;
// the list ends with what to do, names none of the half-made files, and nothing is left.
TEST(WriteFailures, AddingFilesToAFullDiskTellsEachAsFullThenWhatToDoAndLeavesNothing) {
    struct Case {
        const char* name;
        qint64 room;                                // left on the disk
        std::function<bool(const QString&)> write;  // a source of the test's own
        const char* suffix;
    };
    const auto noisyJpeg = [](const QString& path) { return test::noisyImage(600, 450).save(path, "JPEG", 95); };
    const Case cases[] = {
        {"JPEG sources, no room even for a thumbnail", 0, noisyJpeg, ".jpg"},
        {"small JPEG sources, no room even for a thumbnail", 0, [](const QString& p) { return test::writeJpeg(p, 80, 60); }, ".jpg"},
        // Their copies are larger than any buffer of the copy's, and than the room.
        {"JPEG sources, room for the thumbnails, not for the photos", 64 * 1024, noisyJpeg, ".jpg"},
        // Passed to the photo a row at a time.
        {"PNG sources, room for the thumbnails, not for the photos", 64 * 1024,
         [](const QString& p) { return test::noisyImage(600, 450).save(p, "PNG"); }, ".png"},
        // Decoded whole and encoded again.
        {"BMP sources, room for the thumbnails, not for the photos", 64 * 1024,
         [](const QString& p) { return test::noisyImage(600, 450).save(p, "BMP"); }, ".bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlbumOnSmallDisk album;
        if (!startWithOnePhoto(album)) return;
        QStringList sources;
        for (int i = 1; i <= 3; ++i) {
            sources << album.made.path(QStringLiteral("p%1").arg(i, 2, 10, QChar('0')) + QString::fromLatin1(c.suffix));
            ASSERT_TRUE(c.write(sources.back()));
        }
        const QStringList before = album.files();
        test::fillDisk(album.root, c.room);
        std::vector<NotAdded> notAdded;
        ImportCallbacks callbacks;
        callbacks.failed = [&](const NotAdded& one) { notAdded.push_back(one); };
        callbacks.stopped = [](const QString& message) { ADD_FAILURE() << "stopped: " << message.toStdString(); };
        EXPECT_EQ(importPhotos(album.data, *album.paths, sources, {}, callbacks), 0);
        ASSERT_EQ(notAdded.size(), std::size_t(sources.size()));
        for (std::size_t i = 0; i < notAdded.size(); ++i) {
            EXPECT_EQ(notAdded[i].source, sources[int(i)]);
            EXPECT_EQ(notAdded[i].reason, "the disk that holds the photo album is full (No space left on device)");
            EXPECT_EQ(notAdded[i].fault, NotAdded::Fault::DiskFull);
        }
        const QString told = notAddedText(notAdded);
        EXPECT_TRUE(told.endsWith("\n\nThe disk that holds the photo album is full.\n"
                                  "Make room on it and add the files not added again."))
            << told.toStdString();
        for (const char* own : {"adding-", ".part", "Unknown error"}) EXPECT_FALSE(told.contains(own)) << own;
        EXPECT_EQ(album.files(), before);
        EXPECT_EQ(album.data.AlbumDB.scalar("SELECT count(*) FROM PhotoAlbum").toInt(), 1);
        EXPECT_EQ(album.data.AlbumDB.scalar("SELECT count(*) FROM PendingFiles").toInt(), 0);
    }
}

TEST(WriteFailures, AnAlbumFolderThatCannotBeMadeIsNamedWithTheReason) {
    test::TempProgramFolder folder;
    const ProgramFolder program(folder.root());
    AlbumData data;
    AlbumStore store(program, data);
    ASSERT_TRUE(store.start(kAnswerOk) && store.openSharedRecordsets(kAnswerOk));
    data.openWholeAlbum();
    const PhotoPaths paths(program, [] { return std::vector<Volume>{}; });
    // A file of the user's where the Thumbnails folder belongs.
    ASSERT_TRUE(QDir(folder.path("Thumbnails")).removeRecursively());
    QFile file(folder.path("Thumbnails"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const AddedPhoto added = addPhotoFromPicture(data, paths, drawn());
    EXPECT_EQ(added.failure, "could not be written into the album's folders: Not a directory");
    QString stopped;
    ImportCallbacks callbacks;
    callbacks.stopped = [&](const QString& message) { stopped = message; };
    ASSERT_TRUE(test::writeJpeg(folder.path("source.jpg"), 80, 60));
    EXPECT_EQ(importPhotos(data, paths, {folder.path("source.jpg")}, {}, callbacks), 0);
    EXPECT_TRUE(stopped.endsWith("could not be made: Not a directory")) << stopped.toStdString();
    EXPECT_EQ(data.AlbumDB.scalar("SELECT count(*) FROM PhotoAlbum").toInt(), 0);
}

TEST(WriteFailures, ADeletedPhotosFilesThatCannotGoAreNamedWithTheReasonAndGoAtTheNextStart) {
    AlbumOnSmallDisk album;
    if (const QString problem = album.start({"HD00001", "HD00002"}); !problem.isEmpty()) FAIL() << "no small disk: " << problem.toStdString();
    std::vector<db::Bookmark> rows;
    db::Recordset& photos = album.data.rsPhotoAlbum;
    for (photos.moveFirst(); !photos.eof(); photos.moveNext()) rows.push_back(photos.bookmark());
    DeletionResult result;
    {
        const test::Mount readOnly = test::Mount::readOnlyView(album.path("Photos"));
        ASSERT_TRUE(readOnly.mounted()) << readOnly.problem().toStdString();
        result = deletePhotos(album.data, *album.paths, photos, rows);
    }
    ASSERT_EQ(result.filesLeft.size(), 2);
    EXPECT_TRUE(result.filesLeft.front().endsWith("00001.jpg (Read-only file system)")) << result.filesLeft.front().toStdString();
    EXPECT_EQ(album.files(), (QStringList{"Photos/00001.jpg", "Photos/00002.jpg"}));
    // The next start finishes the deletion.
    album.data.AlbumDB.close();
    AlbumData next;
    AlbumStore restart(*album.program, next);
    ASSERT_TRUE(restart.start(kAnswerOk));
    EXPECT_EQ(album.files(), QStringList());
    EXPECT_EQ(next.AlbumDB.scalar("SELECT count(*) FROM PendingFiles").toInt(), 0);
    next.AlbumDB.close();
    next.HelpDB.close();
}

}  // namespace
