#include "album/photo_deletion.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include "platform/db/criteria.h"
#include "platform/db/db_error.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "album/album_data.h"
#include "album/photo_paths.h"
#include "album/program_state.h"
#include "album/picture_id.h"

namespace tresko {

namespace {

QString jsonList(const QStringList& values) {
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact));
}

// A shared recordset that holds rows of its own reads them again, on the photo it showed.
void reload(db::Recordset& recordset) {
    if (!recordset.isOpen()) return;
    QVariant shown;
    if (recordset.absolutePosition() > 0 && recordset.hasField(QStringLiteral("PictureID")))
        shown = recordset.value(QStringLiteral("PictureID"));
    recordset.requery();
    if (shown.isValid() && !recordset.find(db::Criteria::equals(QStringLiteral("PictureID"), shown))) recordset.moveFirst();
}

}  // namespace

DeletionResult deletePhotos(AlbumData& data, ProgramState& state, const PhotoPaths& paths, db::Recordset& photos, const std::vector<db::Bookmark>& rows) {
    const auto doomed = photos.clone();
    doomed->setFilter(rows);
    QStringList pictureIds;
    QSet<QString> stems;
    QStringList files;
    for (int i = 0; i < doomed->recordCount(); ++i) {
        const QString pictureId = doomed->valueAt(i, QStringLiteral("PictureID")).toString();
        pictureIds << pictureId;
        if (const auto id = PictureId::parse(pictureId)) {
            stems.insert(id->fileStem());
            if (!id->onCd()) files << paths.picture(pictureId) << paths.thumbnailFile(pictureId);
        }
    }
    if (pictureIds.isEmpty()) return {};

    db::Connection& album = data.AlbumDB;
    try {
        db::Transaction transaction(album);
        doomed->deleteFiltered();
        album.execute(QStringLiteral("DELETE FROM SubAlbumPhotos WHERE PhotoID IN (SELECT value FROM json_each(?))"),
                      {jsonList(pictureIds)});
        transaction.commit();
    } catch (const db::DbError&) {
        // The cached rows may have run ahead of the rolled-back database: read them again.
        try {
            photos.requery();
        } catch (const db::DbError&) {
            // The caller reports the refused deletion rethrown below; this must not hide it.
        }
        throw;
    }
    DeletionResult result;
    for (db::Recordset* shared : {&data.rsPhotoAlbum, &state.rsSearch, &state.rsViewer}) {
        if (shared != &photos && !shared->sharesRowsWith(photos)) {
            try {
                reload(*shared);
            } catch (const db::DbError& error) {
                result.refreshErrors << error.message();
            }
        }
    }
    try {
        if (data.rsSubAlbumPhotos.isOpen()) data.rsSubAlbumPhotos.requery();
    } catch (const db::DbError& error) {
        result.refreshErrors << error.message();
    }

    // An HD and a CD photo of the same number share their sound: it goes with the last of
    // them. The photos are gone whatever this finds; when it cannot tell, the sounds stay.
    try {
        db::Statement unused(album, QStringLiteral("SELECT value FROM json_each(?) WHERE NOT EXISTS "
                                                   "(SELECT 1 FROM PhotoAlbum WHERE PictureID IN ('HD' || value, 'CD' || value))"));
        unused.bind(1, jsonList(QStringList(stems.begin(), stems.end())));
        while (unused.step()) files << paths.soundFiles(unused.column(0).toString());
    } catch (const db::DbError&) {
        // A sound kept too many harms nothing; one deleted while a photo uses it is lost.
    }
    for (const QString& file : files) {
        if (QFileInfo::exists(file) && !QFile::remove(file)) result.filesLeft << file;
    }
    data.notifier.announcePhotos(pictureIds);
    return result;
}

}  // namespace tresko
