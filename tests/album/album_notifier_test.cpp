// The album's notices: its write functions name the photos and sub-albums they changed,
// and a hold gathers them into one notice when it ends.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

#include "album/album_data.h"
#include "album/album_notifier.h"
#include "album/album_store.h"
#include "album/photo_deletion.h"
#include "album/photo_from_picture.h"
#include "album/photo_paths.h"
#include "album/program_state.h"
#include "album/sub_album_rows.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "support/album_fixture.h"
#include "support/message_recorder.h"

using namespace tresko;

namespace {

QStringList photosOf(const QSignalSpy& spy, int notice) {
    return spy.at(notice).at(0).toStringList();
}

// An album of four photos and two sub-albums, HD00001 and HD00002 in the first.
struct NoticedAlbum {
    test::AlbumFixture fixture;
    test::MessageRecorder messages;
    std::unique_ptr<ProgramFolder> program;
    AlbumData data;
    ProgramState state;
    std::unique_ptr<AlbumStore> store;
    std::unique_ptr<PhotoPaths> paths;

    NoticedAlbum() {
        fixture.addPhotos({"HD00001", "HD00002", "HD00003", "HD00004"});
        fixture.connection.execute("INSERT INTO SubAlbums (AlbumID, AlbumName) VALUES (1, 'One'), (2, 'Two')");
        fixture.connection.execute("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES "
                                   "(1, 'HD00001', 0), (1, 'HD00002', 1)");
        program = std::make_unique<ProgramFolder>(fixture.folder.root());
        store = std::make_unique<AlbumStore>(*program, data);
        EXPECT_TRUE(store->start(askWith(nullptr)));
        EXPECT_TRUE(store->openSharedRecordsets(askWith(nullptr)));
        data.openWholeAlbum();
        paths = std::make_unique<PhotoPaths>(*program, [] { return std::vector<Volume>{}; });
    }
};

}  // namespace

TEST(AlbumNotifier, AHoldGathersTheNoticesIntoOneWhenTheLastHoldEnds) {
    AlbumNotifier notifier;
    QSignalSpy photos(&notifier, &AlbumNotifier::photosChanged);
    QSignalSpy albums(&notifier, &AlbumNotifier::subAlbumPhotosChanged);
    notifier.announcePhotos({"HD00001"});
    ASSERT_EQ(photos.count(), 1);
    EXPECT_EQ(photosOf(photos, 0), QStringList{"HD00001"});
    {
        AlbumNotifier::Hold outer(notifier);
        {
            AlbumNotifier::Hold inner(notifier);
            notifier.announcePhotos({"HD00002", "HD00003"});
            notifier.announceSubAlbumPhotos(2);
        }
        notifier.announcePhotos({"HD00003", "HD00004"});
        notifier.announceSubAlbumPhotos(2);
        notifier.announceSubAlbumPhotos(1);
        EXPECT_EQ(photos.count(), 1);
        EXPECT_EQ(albums.count(), 0);
    }
    ASSERT_EQ(photos.count(), 2);
    EXPECT_EQ(photosOf(photos, 1), (QStringList{"HD00002", "HD00003", "HD00004"}));
    ASSERT_EQ(albums.count(), 2);
    EXPECT_EQ(albums.at(0).at(0).toInt(), 1);
    EXPECT_EQ(albums.at(1).at(0).toInt(), 2);
    {
        // A hold with nothing announced sends nothing.
        AlbumNotifier::Hold quiet(notifier);
    }
    EXPECT_EQ(photos.count(), 2);
    EXPECT_EQ(albums.count(), 2);
}

TEST(AlbumNotifier, TheSubAlbumWritesNameTheAlbumTheyChangedAndOnlyWhenTheyChangedIt) {
    NoticedAlbum album;
    QSignalSpy albums(&album.data.notifier, &AlbumNotifier::subAlbumPhotosChanged);
    struct Case {
        const char* write;
        std::function<void()> run;
        QList<int> announced;
    };
    const std::vector<Case> cases = {
        {"the order as it stands", [&] { writeSubAlbumOrder(album.data, 1, {"HD00001", "HD00002"}); }, {}},
        {"a new order", [&] { writeSubAlbumOrder(album.data, 1, {"HD00002", "HD00001"}); }, {1}},
        {"photos it holds already", [&] { addPhotosToSubAlbum(album.data, 1, {"HD00001"}); }, {}},
        {"a new photo", [&] { addPhotosToSubAlbum(album.data, 2, {"HD00003"}); }, {2}},
        {"a photo it does not hold", [&] { removePhotoFromSubAlbum(album.data, 2, "HD00004"); }, {}},
        {"a photo it holds", [&] { removePhotoFromSubAlbum(album.data, 2, "HD00003"); }, {2}},
        {"the album", [&] { deleteSubAlbumRows(album.data, 1); }, {1}},
    };
    for (const Case& c : cases) {
        albums.clear();
        c.run();
        QList<int> announced;
        for (const QList<QVariant>& notice : albums) announced << notice.at(0).toInt();
        EXPECT_EQ(announced, c.announced) << c.write;
    }
}

TEST(AlbumNotifier, DeletingAndAddingPhotosNameThePhotos) {
    NoticedAlbum album;
    QSignalSpy photos(&album.data.notifier, &AlbumNotifier::photosChanged);
    db::Recordset& rows = album.data.rsPhotoAlbum;
    rows.moveFirst();
    const db::Bookmark first = rows.bookmark();
    rows.moveNext();
    deletePhotos(album.data, album.state, *album.paths, rows, {first, rows.bookmark()});
    ASSERT_EQ(photos.count(), 1);
    EXPECT_EQ(photosOf(photos, 0), (QStringList{"HD00001", "HD00002"}));

    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const AddedPhoto added = addPhotoFromPicture(album.data, *album.paths, picture);
    ASSERT_FALSE(added.pictureId.isEmpty());
    ASSERT_EQ(photos.count(), 2);
    EXPECT_EQ(photosOf(photos, 1), QStringList{added.pictureId});
}
