// The album's notices: its write functions name the photos and sub-albums they changed,
// and a hold gathers them into one notice when it ends.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>
#include <optional>

#include "album/album_data.h"
#include "album/album_notifier.h"
#include "album/photo_deletion.h"
#include "album/photo_from_picture.h"
#include "album/name_rows.h"
#include "album/sub_album_rows.h"
#include "platform/db/criteria.h"
#include "platform/message_box.h"
#include "shell/app_context.h"
#include "support/album_fixture.h"
#include "support/message_recorder.h"

using namespace tresko;

namespace {

// The photo IDs in the spy's notice at position notice, read from its first argument.
QStringList photosOf(const QSignalSpy& spy, int notice) {
    return spy.at(notice).at(0).toStringList();
}

// An album of four photos and two sub-albums, HD00001 and HD00002 in the first, open as
// the program holds it.
struct NoticedAlbum {
    // fixture comes first, so its rows are written before context opens the same folder.
    test::AlbumFixture fixture;
    test::MessageRecorder messages;
    std::unique_ptr<AppContext> context;

    NoticedAlbum() {
        fixture.addPhotos({"HD00001", "HD00002", "HD00003", "HD00004"});
        fixture.connection.execute("INSERT INTO SubAlbums (AlbumID, AlbumName) VALUES (1, 'One'), (2, 'Two')");
        fixture.connection.execute("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES "
                                   "(1, 'HD00001', 0), (1, 'HD00002', 1)");
        // The AppContext opens the folder the fixture just filled, so its store sees these rows.
        context = std::make_unique<AppContext>(fixture.folder.root());
        EXPECT_TRUE(context->store.start(askWith(nullptr)) && context->store.openSharedRecordsets(askWith(nullptr)));
        // openWholeAlbum fills rsPhotoAlbum, which the deletion test moves through.
        context->data.openWholeAlbum();
    }
};

}  // namespace

// Outside a hold, a notice goes out at once. The inner hold's gathered IDs pass on to the outer
// one, which sends HD00002, HD00003, HD00004 once: duplicates merged, first-seen order kept. In
// the last hold, sub-albums 2, 1, 2 give two notices, 1 and then 2, so duplicates are merged and
// album IDs come out in ascending order.
TEST(AlbumNotifier, AHoldSendsWhatItGatheredAsOneNoticeWhenItEnds) {
    AlbumNotifier notifier;
    QSignalSpy photos(&notifier, &AlbumNotifier::photosChanged);
    QSignalSpy albums(&notifier, &AlbumNotifier::subAlbumPhotosChanged);
    notifier.announcePhotos({"HD00001"});
    ASSERT_EQ(photos.count(), 1);
    EXPECT_EQ(photosOf(photos, 0), QStringList{"HD00001"});
    {
        AlbumNotifier::Hold outer(notifier);
        {
            // Opened for the outer hold's editor: what it gathered goes on to that one.
            AlbumNotifier::Hold inner(notifier);
            notifier.announcePhotos({"HD00002", "HD00003"});
            notifier.announceSubAlbumPhotos(2);
        }
        notifier.announcePhotos({"HD00003", "HD00004"});
        notifier.announceSubAlbumPhotos(1);
        EXPECT_EQ(photos.count(), 1);
        EXPECT_EQ(albums.count(), 0);
    }
    ASSERT_EQ(photos.count(), 2);
    EXPECT_EQ(photosOf(photos, 1), (QStringList{"HD00002", "HD00003", "HD00004"}));
    // The photos' notice has every view read its photos again, a sub-album's with them.
    EXPECT_EQ(albums.count(), 0);
    {
        AlbumNotifier::Hold subAlbums(notifier);
        notifier.announceSubAlbumPhotos(2);
        notifier.announceSubAlbumPhotos(1);
        notifier.announceSubAlbumPhotos(2);
    }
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

// An empty list stands for a notice naming no photos; merged with a named one in either order, the
// hold still sends an empty list. The next hold sends only HD00003, so the unnamed notice does not
// carry over.
TEST(AlbumNotifier, AHoldThatKeptANoticeNamingNoPhotosSendsOneNamingNone) {
    // Views read again only the photos a notice names: one that could not name them must
    // still have them read everything, whatever else the hold kept, in either order.
    for (const bool unnamedFirst : {true, false}) {
        AlbumNotifier notifier;
        QSignalSpy photos(&notifier, &AlbumNotifier::photosChanged);
        {
            AlbumNotifier::Hold hold(notifier);
            if (unnamedFirst) notifier.announcePhotos({});
            notifier.announcePhotos({"HD00002"});
            if (!unnamedFirst) notifier.announcePhotos({});
        }
        ASSERT_EQ(photos.count(), 1) << unnamedFirst;
        EXPECT_TRUE(photosOf(photos, 0).isEmpty()) << unnamedFirst;
        {
            AlbumNotifier::Hold next(notifier);
            notifier.announcePhotos({"HD00003"});
        }
        ASSERT_EQ(photos.count(), 2) << unnamedFirst;
        EXPECT_EQ(photosOf(photos, 1), QStringList{"HD00003"}) << unnamedFirst;
    }
}

// A hold that gathers only during its actions lets HD00001 out at once but keeps HD00002, sent as
// the third notice when the editor is reset. The batch hold collects both HD00003 and HD00004,
// since the hold opened inside it is in no action. Sub-album 1, handed to the editor, never goes
// out on its own: albums stays at 1.
TEST(AlbumNotifier, AnEditorOpenBesideTheViewsKeepsOnlyTheNoticesOfItsOwnActions) {
    AlbumNotifier notifier;
    QSignalSpy photos(&notifier, &AlbumNotifier::photosChanged);
    QSignalSpy albums(&notifier, &AlbumNotifier::subAlbumPhotosChanged);
    std::optional<AlbumNotifier::Hold> editor(std::in_place, notifier, AlbumNotifier::Hold::Gathers::DuringItsActions);
    notifier.announcePhotos({"HD00001"});
    ASSERT_EQ(photos.count(), 1);
    {
        const AlbumNotifier::Hold::Action deleting(*editor);
        notifier.announcePhotos({"HD00002"});
    }
    EXPECT_EQ(photos.count(), 1);
    {
        // Another editor, opened beside it, and one opened by that editor's work.
        AlbumNotifier::Hold batch(notifier);
        notifier.announcePhotos({"HD00003"});
        AlbumNotifier::Hold separately(notifier, AlbumNotifier::Hold::Gathers::DuringItsActions);
        notifier.announcePhotos({"HD00004"});
    }
    ASSERT_EQ(photos.count(), 2);
    EXPECT_EQ(photosOf(photos, 1), (QStringList{"HD00003", "HD00004"}));
    {
        // A sub-album editor opened by one of its actions works for it.
        const AlbumNotifier::Hold::Action adding(*editor);
        AlbumNotifier::Hold subAlbums(notifier);
        notifier.announceSubAlbumPhotos(1);
    }
    {
        // The same opened beside it sends its own.
        AlbumNotifier::Hold subAlbums(notifier);
        notifier.announceSubAlbumPhotos(2);
    }
    ASSERT_EQ(albums.count(), 1);
    EXPECT_EQ(albums.at(0).at(0).toInt(), 2);
    editor.reset();
    ASSERT_EQ(photos.count(), 3);
    EXPECT_EQ(photosOf(photos, 2), QStringList{"HD00002"});
    EXPECT_EQ(albums.count(), 1);
}

// Ending the older hold sends nothing, because the notice was kept by the newer one; it goes out
// only when that hold ends.
TEST(AlbumNotifier, ANoticeGoesToTheNewestHoldStillGatheringEvenWhenAnOlderOneEndsFirst) {
    AlbumNotifier notifier;
    QSignalSpy photos(&notifier, &AlbumNotifier::photosChanged);
    std::optional<AlbumNotifier::Hold> older(std::in_place, notifier);
    std::optional<AlbumNotifier::Hold> newer(std::in_place, notifier);
    notifier.announcePhotos({"HD00005"});
    older.reset();
    EXPECT_EQ(photos.count(), 0) << "the newer hold keeps its notice while it gathers";
    newer.reset();
    ASSERT_EQ(photos.count(), 1);
    EXPECT_EQ(photosOf(photos, 0), QStringList{"HD00005"});
}

// The opened hold still gathers after the action ends, and its notice goes out when it ends, while
// the hold beside the views is still open.
TEST(AlbumNotifier, AnEditorsChangeReachesTheViewsAsItEndsThoughTheEditorBeneathItGatheredFirst) {
    AlbumNotifier notifier;
    QSignalSpy photos(&notifier, &AlbumNotifier::photosChanged);
    // The data editor beside the views gathers during one of its actions, which opens another
    // editor; the action is over before that editor is.
    AlbumNotifier::Hold beside(notifier, AlbumNotifier::Hold::Gathers::DuringItsActions);
    std::optional<AlbumNotifier::Hold::Action> action(std::in_place, beside);
    std::optional<AlbumNotifier::Hold> opened(std::in_place, notifier);
    notifier.announcePhotos({"HD00007"});
    action.reset();
    EXPECT_EQ(photos.count(), 0) << "the opened editor keeps its change while it is open";
    opened.reset();
    ASSERT_EQ(photos.count(), 1) << "the opened editor's change waits for the editor beneath it to close";
    EXPECT_EQ(photosOf(photos, 0), QStringList{"HD00007"});
}

// The cases share one album and run in order, so later ones depend on earlier ones: "a photo it
// holds" removes the HD00003 that "a new photo" added. The spy is cleared before each write so
// that only its own notices are counted.
TEST(AlbumNotifier, TheSubAlbumWritesNameTheAlbumTheyChangedAndOnlyWhenTheyChangedIt) {
    NoticedAlbum album;
    QSignalSpy albums(&album.context->data.notifier, &AlbumNotifier::subAlbumPhotosChanged);
    struct Case {
        const char* write;
        std::function<void()> run;
        QList<int> announced;
    };
    const std::vector<Case> cases = {
        {"the order as it stands", [&] { writeSubAlbumOrder(album.context->data, 1, {"HD00001", "HD00002"}); }, {}},
        {"a new order", [&] { writeSubAlbumOrder(album.context->data, 1, {"HD00002", "HD00001"}); }, {1}},
        {"photos it holds already", [&] { addPhotosToSubAlbum(album.context->data, 1, {"HD00001"}); }, {}},
        {"a new photo", [&] { addPhotosToSubAlbum(album.context->data, 2, {"HD00003"}); }, {2}},
        {"a photo it does not hold", [&] { removePhotoFromSubAlbum(album.context->data, 2, "HD00004"); }, {}},
        {"a photo it holds", [&] { removePhotoFromSubAlbum(album.context->data, 2, "HD00003"); }, {2}},
        {"the album", [&] { deleteSubAlbum(album.context->data, 1); }, {1}},
    };
    for (const Case& c : cases) {
        // Only the notices of the write about to run are counted.
        albums.clear();
        c.run();
        QList<int> announced;
        for (const QList<QVariant>& notice : albums) announced << notice.at(0).toInt();
        EXPECT_EQ(announced, c.announced) << c.write;
    }
}

// Deleting two photos by bookmark gives one notice naming both, and adding a picture gives one
// naming the new ID.
TEST(AlbumNotifier, DeletingAndAddingPhotosNameThePhotos) {
    NoticedAlbum album;
    QSignalSpy photos(&album.context->data.notifier, &AlbumNotifier::photosChanged);
    db::Recordset& rows = album.context->data.rsPhotoAlbum;
    rows.moveFirst();
    const db::Bookmark first = rows.bookmark();
    rows.moveNext();
    deletePhotos(album.context->data, album.context->paths, rows, {first, rows.bookmark()});
    ASSERT_EQ(photos.count(), 1);
    EXPECT_EQ(photosOf(photos, 0), (QStringList{"HD00001", "HD00002"}));

    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const AddedPhoto added = addPhotoFromPicture(album.context->data, album.context->paths, picture);
    ASSERT_FALSE(added.pictureId.isEmpty());
    ASSERT_EQ(photos.count(), 2);
    EXPECT_EQ(photosOf(photos, 1), QStringList{added.pictureId});
}

// The slot reads rsSubAlbums when each notice arrives, so each expected list shows the recordset
// already held the change. The list is in name order: "Alps" comes first, and after the rename
// "Zermatt" comes last.
TEST(AlbumNotifier, SubAlbumsCreatedRenamedOrDeletedAreAnnouncedOnceTheListHoldsThem) {
    NoticedAlbum album;
    AlbumData& data = album.context->data;
    QStringList namesAtNotice;
    QObject::connect(&data.notifier, &AlbumNotifier::subAlbumsChanged, [&] {
        QStringList names;
        for (int i = 0; i < data.rsSubAlbums.recordCount(); ++i) names << data.rsSubAlbums.valueAt(i, "albumName").toString();
        namesAtNotice = names;
    });
    const int created = createSubAlbum(data, "Alps");
    EXPECT_EQ(namesAtNotice, (QStringList{"Alps", "One", "Two"}));
    ASSERT_TRUE(data.rsSubAlbums.find(db::Criteria::equals("AlbumID", created)));
    data.rsSubAlbums.setValue("albumName", "Zermatt");
    saveSubAlbum(data);
    EXPECT_EQ(namesAtNotice, (QStringList{"One", "Two", "Zermatt"}));
    EXPECT_EQ(data.rsSubAlbums.value("AlbumID").toInt(), created);
    // An empty result is what the test takes as a deletion that succeeded.
    EXPECT_TRUE(deleteSubAlbum(data, 1).isEmpty());
    EXPECT_EQ(namesAtNotice, (QStringList{"Two", "Zermatt"}));
}

// Adding and deleting an event each send namesChanged with NameKind::Events, and the slot then
// sees the event list with and then without "Wedding"; adding a person sends NameKind::People.
TEST(AlbumNotifier, NamesAddedOrDeletedAreAnnouncedForTheirListOnceItHoldsThem) {
    NoticedAlbum album;
    AlbumData& data = album.context->data;
    QList<NameKind> kinds;
    QStringList eventsAtNotice;
    QObject::connect(&data.notifier, &AlbumNotifier::namesChanged, [&](NameKind kind) {
        kinds << kind;
        eventsAtNotice.clear();
        for (int i = 0; i < data.rsEvents.recordCount(); ++i) eventsAtNotice << data.rsEvents.valueAt(i, "EventName").toString();
    });
    addNameRow(data, NameKind::Events, data.rsEvents, "EventName", "Wedding");
    EXPECT_TRUE(eventsAtNotice.contains("Wedding"));
    ASSERT_TRUE(data.rsEvents.find(db::Criteria::equals("EventName", "Wedding")));
    deleteNameRow(data, NameKind::Events, data.rsEvents, "EventID", data.rsEvents.value("EventID"));
    EXPECT_FALSE(eventsAtNotice.contains("Wedding"));
    const int person = addPersonRow(data, "Ann");
    EXPECT_GT(person, 0);
    EXPECT_EQ(kinds, (QList<NameKind>{NameKind::Events, NameKind::Events, NameKind::People}));
}
