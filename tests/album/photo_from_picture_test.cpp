/*
 * Tests making album photos from an edited picture. Adding one gives it the next photo number, a
 * row shown in the data editor, a JPEG in Photos and a thumbnail in Thumbnails; updating one
 * replaces both files. Failures covered are unwritable folders, a full album, a photo CD key and a
 * malformed key. Each leaves no new row or file, keeps the old files as they were and returns a
 * reason that begins with the program's own words. Each case builds its own Album over a temporary
 * program folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>
#include <memory>
#include <unistd.h>

#include "platform/imaging/picture.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "album/album_data.h"
#include "album/album_store.h"
#include "album/photo_from_picture.h"
#include "album/photo_paths.h"
#include "support/album_fixture.h"
#include "support/message_recorder.h"
#include "support/pictures.h"

using namespace tresko;

namespace {

// An album holding the given photos, open as the data editor holds it in scan mode.
struct Album {
    test::AlbumFixture fixture;
    test::MessageRecorder messages;
    // The constructor makes program, store and paths after the fixture has its folder; store is
    // declared after program and data, so it is destroyed before them.
    std::unique_ptr<ProgramFolder> program;
    AlbumData data;
    std::unique_ptr<AlbumStore> store;
    std::unique_ptr<PhotoPaths> paths;

    explicit Album(const QStringList& pictureIds) {
        fixture.addPhotos(pictureIds);
        program = std::make_unique<ProgramFolder>(fixture.folder.root());
        // The store is started and its shared recordsets opened before the whole album is loaded
        // into the editor's rows.
        store = std::make_unique<AlbumStore>(*program, data);
        EXPECT_TRUE(store->start(askWith(nullptr)));
        EXPECT_TRUE(store->openSharedRecordsets(askWith(nullptr)));
        data.openWholeAlbum();
        paths = std::make_unique<PhotoPaths>(*program, [] { return std::vector<Volume>{}; });
    }
    QString path(const QString& relative) const { return fixture.folder.path(relative); }
    // Every file in the album's two folders, half-made ones too.
    QStringList files() const {
        QStringList all;
        for (const char* folder : {"Photos", "Thumbnails"})
            for (const QString& name : QDir(path(folder)).entryList(QDir::Files | QDir::Hidden))
                all << QString::fromLatin1(folder) + u'/' + name;
        return all;
    }
};

// One uniform colour, so any pixel can be checked against it after compression.
QImage drawn(QSize size, QColor colour = QColor(90, 140, 200)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Root writes into read-only folders: those cases say so and are left out there.
bool runningAsRoot() { return ::geteuid() == 0; }

TEST(PhotoFromPicture, SavedRegionsBecomeTheNextPhotosWithTheirFilesAndThumbnails) {
    // Numbering continues from the highest photo, 41, not from the gap after 7.
    Album album({"HD00007", "HD00041"});
    struct Case {
        QSize region;
        const char* pictureId;
        QSize thumbnail;
    };
    // The expected thumbnails fit the longer side to 73 and scale the other: 200 × 73 / 300 = 48.7
    // gives 49, and 100 × 73 / 300 = 24.3 gives 24.
    const std::vector<Case> cases = {
        {{300, 200}, "HD00042", {73, 49}},
        {{200, 200}, "HD00043", {73, 73}},
        {{100, 300}, "HD00044", {24, 73}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pictureId);
        const AddedPhoto added = addPhotoFromPicture(album.data, *album.paths, drawn(c.region));
        ASSERT_TRUE(added.ok()) << added.failure.toStdString();
        EXPECT_EQ(added.pictureId, c.pictureId);
        // The editor shows the new photo when the window closes.
        EXPECT_EQ(album.data.rsPhotoAlbum.value("PictureID").toString(), c.pictureId);
        // Dropping the two-letter prefix gives the file name: HD00042 is stored as 00042.jpg.
        const QString stem = QString::fromLatin1(c.pictureId).mid(2);
        EXPECT_EQ(pictureSize(album.path("Photos/" + stem + ".jpg")), c.region);
        EXPECT_EQ(pictureSize(album.path("Thumbnails/" + stem + ".jpg")), c.thumbnail);
        // JPEG is lossy, so the colour is compared within a tolerance rather than exactly.
        EXPECT_TRUE(test::nearColour(loadPicture(album.path("Photos/" + stem + ".jpg")).pixelColor(5, 5),
                                     QColor(90, 140, 200)));
    }
    // Two fixture photos plus three added; the six files are the three new photos and their
    // thumbnails, so the fixture's rows bring no files.
    EXPECT_EQ(album.data.rsPhotoAlbum.recordCount(), 5);
    EXPECT_EQ(album.files().size(), 6);
}

TEST(PhotoFromPicture, ASaveThatCannotBeMadeLeavesNoRowAndNoFileAndSaysWhy) {
    struct Case {
        const char* name;
        QStringList photos;
        std::function<void(const Album&)> spoil;
        const char* failure;
    };
    // The ways to fail: Photos loses its write permission, Thumbnails is a plain file so nothing
    // can be made in it, or the album already holds number 99999.
    const std::vector<Case> cases = {
        {"photos folder read-only", {"HD00041"},
         [](const Album& a) { QFile::setPermissions(a.path("Photos"), QFileDevice::ReadOwner | QFileDevice::ExeOwner); },
         "could not be written into the album's folders"},
        {"thumbnails folder is a file", {"HD00041"},
         [](const Album& a) {
             QDir(a.path("Thumbnails")).removeRecursively();
             QFile file(a.path("Thumbnails"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         "could not be written into the album's folders"},
        {"numbers used up", {"HD99999"}, [](const Album&) {},
         "The album is full: it holds photo number 99999, the highest a photo can have. No more photos can be added."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root ignores folder permissions, so a read-only case could not fail and is skipped.
        if (runningAsRoot() && QString::fromLatin1(c.name).contains("read-only")) continue;
        Album album(c.photos);
        c.spoil(album);
        const AddedPhoto added = addPhotoFromPicture(album.data, *album.paths, drawn({60, 40}));
        EXPECT_FALSE(added.ok());
        // The system's reason follows the program's own words.
        EXPECT_TRUE(added.failure.startsWith(QLatin1String(c.failure))) << added.failure.toStdString();
        // Only the fixture's one row remains: none was added for the failed photo.
        EXPECT_EQ(album.data.rsPhotoAlbum.recordCount(), 1);
        // Write permission is given back before listing and before the temporary folder's cleanup,
        // since entries of a folder without it cannot be removed.
        QFile::setPermissions(album.path("Photos"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner);
        EXPECT_EQ(album.files(), QStringList());
    }
}

TEST(PhotoFromPicture, AnUpdateReplacesBothFilesOrKeepsTheOldOnes) {
    Album album({"HD00001"});
    const QString photo = album.path("Photos/00001.jpg");
    const QString thumbnail = album.path("Thumbnails/00001.jpg");
    ASSERT_TRUE(test::writeJpeg(photo, 120, 90));
    ASSERT_TRUE(test::writeJpeg(thumbnail, 73, 55));

    // An empty failure string means the update succeeded.
    EXPECT_EQ(updatePhotoFromPicture(album.data, *album.paths, "HD00001", drawn({100, 300}, Qt::red)), QString());
    EXPECT_EQ(pictureSize(photo), QSize(100, 300));
    EXPECT_EQ(pictureSize(thumbnail), QSize(24, 73));
    EXPECT_TRUE(test::nearColour(loadPicture(photo).pixelColor(50, 150), Qt::red));
    // No temporary file is left beside the two replaced ones.
    EXPECT_EQ(album.files(), (QStringList{"Photos/00001.jpg", "Thumbnails/00001.jpg"}));

    struct Case {
        const char* name;
        QString pictureId;
        std::function<void(const Album&)> spoil;
        const char* failure;
    };
    // Failures come from the file system, from a CD key whose files cannot change, and from a
    // malformed key.
    const std::vector<Case> cases = {
        {"thumbnails folder read-only", "HD00001",
         [](const Album& a) {
             QFile::setPermissions(a.path("Thumbnails"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         },
         "could not be written into the album's folders"},
        {"photos folder gone", "HD00001", [](const Album& a) { QDir().rename(a.path("Photos"), a.path("Elsewhere")); },
         "could not be written into the album's folders"},
        {"a photo CD's photo", "CD00001", [](const Album&) {},
         "the photo's files are on a photo CD, which cannot be changed"},
        {"a malformed key", "HD1", [](const Album&) {}, "the photo has the malformed key \"HD1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (runningAsRoot() && QString::fromLatin1(c.name).contains("read-only")) continue;
        // A fresh album per case, with old files of known sizes to show they survive.
        Album spoilt({"HD00001"});
        const QString oldPhoto = spoilt.path("Photos/00001.jpg");
        const QString oldThumbnail = spoilt.path("Thumbnails/00001.jpg");
        ASSERT_TRUE(test::writeJpeg(oldPhoto, 120, 90));
        ASSERT_TRUE(test::writeJpeg(oldThumbnail, 73, 55));
        c.spoil(spoilt);
        const QString failure = updatePhotoFromPicture(spoilt.data, *spoilt.paths, c.pictureId, drawn({100, 300}));
        EXPECT_TRUE(failure.startsWith(QLatin1String(c.failure))) << failure.toStdString();
        // Permissions and the moved folder are put back, harmless where a case changed neither, so
        // the old files can be checked in place.
        QFile::setPermissions(spoilt.path("Thumbnails"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                             QFileDevice::ExeOwner);
        QDir().rename(spoilt.path("Elsewhere"), spoilt.path("Photos"));
        // The old sizes show neither file was replaced, even when only one folder was unwritable.
        EXPECT_EQ(pictureSize(oldPhoto), QSize(120, 90));
        EXPECT_EQ(pictureSize(oldThumbnail), QSize(73, 55));
        EXPECT_EQ(spoilt.files(), (QStringList{"Photos/00001.jpg", "Thumbnails/00001.jpg"}));
    }
}

}  // namespace
