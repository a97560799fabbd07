#include "album/photo_deletion.h"

#include <algorithm>

#include <QSet>

#include "platform/db/db_error.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/file_operations.h"
#include "platform/logging.h"
#include "album/album_data.h"
#include "album/album_queries.h"
#include "album/pending_files.h"
#include "album/photo_paths.h"
#include "album/picture_id.h"
#include "album/write_steps.h"

namespace tresko {

namespace {

// A shared recordset that holds rows of its own lets the deleted ones go (the rest are not
// read again: their cost does not grow with the album), on the photo it showed or, when
// that one went, on the photo that followed it (the last one when none did).
void reload(db::Recordset& recordset, const QStringList& shownThenFollowing, const QStringList& deleted) {
    if (!recordset.isOpen()) return;
    // What was typed for a photo that is gone cannot be written: it goes with the photo.
    if (!shownThenFollowing.isEmpty() && deleted.contains(shownThenFollowing.front())) recordset.discardRowEdit();
    recordset.refreshKeys(QStringLiteral("PictureID"), deleted);
    if (shownThenFollowing.isEmpty()) {
        recordset.moveFirst();
        return;
    }
    for (const QString& pictureId : shownThenFollowing)
        if (recordset.findKey(QStringLiteral("PictureID"), pictureId)) return;
    recordset.moveLast();
}

}  // namespace

QStringList shownThenFollowing(const db::Recordset& recordset, qsizetype deleting) {
    const QString key = QStringLiteral("PictureID");
    QStringList ids;
    if (!recordset.isOpen() || recordset.absolutePosition() < 1 || !recordset.hasField(key)) return ids;
    const int from = recordset.absolutePosition() - 1;
    const int to = std::min<qsizetype>(recordset.recordCount(), from + deleting + 1);
    for (int index = from; index < to; ++index) ids << recordset.valueAt(index, key).toString();
    return ids;
}

DeletionResult deletePhotos(AlbumData& data, const PhotoPaths& paths, db::Recordset& photos, const std::vector<db::Bookmark>& rows) {
    const auto doomed = photos.clone();
    doomed->setFilter(rows);
    QStringList pictureIds;
    QSet<QString> stems;
    std::vector<PendingFile> freed;
    for (int i = 0; i < doomed->recordCount(); ++i) {
        const QString pictureId = doomed->valueAt(i, QStringLiteral("PictureID")).toString();
        pictureIds << pictureId;
        if (const auto id = PictureId::parse(pictureId)) {
            stems.insert(id->fileStem());
            if (!id->onCd()) {
                freed.push_back({paths.picture(pictureId), pictureId, {}});
                freed.push_back({paths.thumbnailFile(pictureId), pictureId, {}});
            }
        }
    }
    if (pictureIds.isEmpty()) return {};
    // The photos an editor walks cannot keep a deleted row under it. The search and the viewer
    // read theirs again, on the page they show, when the deletion's notice reaches them.
    const bool reloadEditorPhotos = &data.rsPhotoAlbum != &photos && !data.rsPhotoAlbum.sharesRowsWith(photos);
    QStringList editorShown;
    QString editorShownError;  // told with the deletion's result: the editor's photos start from their first
    try {
        if (reloadEditorPhotos) editorShown = shownThenFollowing(data.rsPhotoAlbum, pictureIds.size());
    } catch (const db::DbError& error) {
        editorShownError = error.message();
    }

    // The files the rows free are recorded with the rows' deletion, in one transaction: a
    // deletion stopped before its files are gone is finished by the next start.
    db::Connection& album = data.AlbumDB;
    try {
        db::Transaction transaction(album);
        doomed->deleteFiltered();
        album.execute(QStringLiteral("DELETE FROM SubAlbumPhotos WHERE PhotoID IN (SELECT value FROM json_each(?))"),
                      {queries::jsonList(pictureIds)});
        // An HD and a CD photo of the same number share their sound: it goes with the last of them.
        db::Statement unused(album, QStringLiteral("SELECT value FROM json_each(?) WHERE NOT EXISTS "
                                                   "(SELECT 1 FROM PhotoAlbum WHERE PictureID IN ('HD' || value, 'CD' || value))"));
        unused.bind(1, queries::jsonList(QStringList(stems.begin(), stems.end())));
        while (unused.step()) {
            const QString stem = unused.column(0).toString();
            for (const QString& sound : paths.soundFiles(stem)) freed.push_back({sound, stem, {}});
        }
        recordPendingFiles(album, paths.folder(), PendingAction::Remove, freed);
        transaction.commit();
    } catch (const db::DbError&) {
        // The cached rows may have run ahead of the rolled-back database: read them again.
        try {
            photos.requery();
        } catch (const db::DbError& error) {
            // The refused deletion rethrown below is what the user is told; this must not hide it.
            qCWarning(logAlbum).noquote() << "The photos could not be read again after a refused deletion:" << error.message();
        }
        throw;
    }
    reachWriteStep(WriteStep::DeletionCommitted);
    DeletionResult result;
    if (!editorShownError.isEmpty()) result.refreshErrors << editorShownError;
    if (reloadEditorPhotos) {
        try {
            reload(data.rsPhotoAlbum, editorShown, pictureIds);
        } catch (const db::DbError& error) {
            result.refreshErrors << error.message();
        }
    }
    try {
        if (data.rsSubAlbumPhotos.isOpen()) data.rsSubAlbumPhotos.requery();
    } catch (const db::DbError& error) {
        result.refreshErrors << error.message();
    }

    QStringList removed;
    for (const PendingFile& file : freed) {
        const QString reason = removeFileReason(file.file);
        if (!reason.isEmpty()) {
            result.filesLeft << notRemovedLine(file.file, reason);
            continue;
        }
        removed << file.file;
        reachWriteStep(WriteStep::FileRemoved);
    }
    // What could not go stays recorded: the next start tries again.
    try {
        clearPendingFiles(album, paths.folder(), PendingAction::Remove, removed);
    } catch (const db::DbError& error) {
        // The files are gone: at the next start the record finds nothing left to remove.
        qCWarning(logAlbum).noquote() << "The record of the deleted photos' files stays until the next start:" << error.message();
    }
    data.notifier.announcePhotos(pictureIds);
    return result;
}

}  // namespace tresko
