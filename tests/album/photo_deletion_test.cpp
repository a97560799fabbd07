// Deleting photos beside the data editor's photos on an album larger than the rows the
// editor keeps in memory: what the editor showed is known from before the deletion.
#include <gtest/gtest.h>

#include <memory>

#include "album/album_data.h"
#include "album/photo_deletion.h"
#include "platform/message_box.h"
#include "shell/app_context.h"
#include "support/album_fixture.h"
#include "support/message_recorder.h"

using namespace tresko;

namespace {

QString photoNumber(int number) {
    return QStringLiteral("HD%1").arg(number, 5, 10, QLatin1Char('0'));
}

}  // namespace

// The editor stands on photo 290 of 600 with a change typed for it; another window's reading of
// the editor's rows has since let that row go from memory. Deleting 290 and 291 through the
// search's own rows drops the change with the photo, tells no failure and leaves the editor on 292.
TEST(PhotoDeletion, BesideAnEditorWhoseRowLeftMemoryTheEditorGoesOnToTheNextPhotoAndDropsTheChange) {
    test::AlbumFixture fixture;
    test::MessageRecorder messages;
    QStringList ids;
    for (int number = 1; number <= 600; ++number) ids << photoNumber(number);
    fixture.addPhotos(ids);
    auto context = std::make_unique<AppContext>(fixture.folder.root());
    ASSERT_TRUE(context->store.start(askWith(nullptr)) && context->store.openSharedRecordsets(askWith(nullptr)));
    AlbumData& data = context->data;
    data.openWholeAlbum();

    db::Recordset& editor = data.rsPhotoAlbum;
    editor.setAbsolutePosition(290);
    ASSERT_EQ(editor.value("PictureID").toString(), photoNumber(290));
    editor.setValue("Description", "typed for a photo about to go");
    // A clone walks the last rows: the editor's own row is no longer held in memory.
    const auto walker = editor.clone();
    for (int index = 300; index < 600; ++index) walker->valueAt(index, "PictureID");

    db::Recordset search;
    search.setConnection(&data.AlbumDB);
    search.open(QStringLiteral("SELECT * FROM PhotoAlbum WHERE PictureID IN ('HD00290', 'HD00291') ORDER BY PictureID"));
    ASSERT_EQ(search.recordCount(), 2);
    const DeletionResult deleted =
        deletePhotos(data, context->paths, search, {search.bookmarkAt(0), search.bookmarkAt(1)});

    EXPECT_TRUE(deleted.refreshErrors.isEmpty()) << deleted.refreshErrors.join(u'\n').toStdString();
    EXPECT_EQ(editor.value("PictureID").toString(), photoNumber(292));
    EXPECT_EQ(editor.recordCount(), 598);
    EXPECT_EQ(data.AlbumDB.scalar("SELECT COUNT(*) FROM PhotoAlbum WHERE Description IS NOT NULL").toInt(), 0);
    EXPECT_EQ(data.AlbumDB.scalar("SELECT COUNT(*) FROM PhotoAlbum WHERE PictureID IN ('HD00290', 'HD00291')").toInt(), 0);
}
