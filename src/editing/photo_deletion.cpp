/*
 * Deletes the current photo row and its SubAlbumPhotos rows in one transaction, then removes its
 * picture, thumbnail and sound files. The file list is built before the row goes, because
 * PictureID comes from the current row and the sharing count must include it. When the database
 * fails, both cached recordsets are read again, the error is rethrown and no file is touched. File
 * removals that fail are collected in the result rather than thrown.
 */
#include "editing/photo_deletion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/db/criteria.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "shell/app_context.h"
#include "shell/picture_id.h"

namespace tresko {

namespace {

// Example: the pattern stem.* also matches "stem.old.wav", whose complete base name is "stem.old",
// so the base-name check drops it.
QStringList soundFiles(const AppContext& context, const PictureId& id) {
    QStringList files;
    const QDir audio(context.folder.path(QStringLiteral("Audio")));
    for (const QString& name : audio.entryList({id.fileStem() + QStringLiteral(".*")}, QDir::Files)) {
        if (QFileInfo(name).completeBaseName() == id.fileStem()) files << audio.filePath(name);
    }
    return files;
}

}  // namespace

DeletionResult deleteCurrentPhoto(AppContext& context) {
    db::Recordset& photos = context.data.rsPhotoAlbum;
    db::Recordset& memberships = context.data.rsSubAlbumPhotos;
    const QString pictureId = photos.value(QStringLiteral("PictureID")).toString();
    const auto id = PictureId::parse(pictureId);

    // The files to remove, named by the row itself.
    QStringList files;
    // A PictureID that does not parse still gets its rows deleted, but no files are removed.
    if (id) {
        // CD photos have no picture or thumbnail in the album folder.
        if (!id->onCd()) {
            files << context.folder.path(QStringLiteral("Photos/") + id->fileStem() + QStringLiteral(".jpg"))
                  << context.folder.path(QStringLiteral("Thumbnails/") + id->fileStem() + QStringLiteral(".jpg"));
        }
        // An HD and a CD photo of the same number share their sound: it goes with the last of them.
        const int sharing = context.data.AlbumDB
                                .scalar(QStringLiteral("SELECT count(*) FROM PhotoAlbum WHERE substr(PictureID, 3) = ?"),
                                        {id->fileStem()})
                                .toInt();
        // The count includes this row, so 1 means it is the last photo of this number; an HD and a
        // CD photo of the same number give 2, and the sound is kept.
        if (sharing <= 1) files << soundFiles(context, *id);
    }

    try {
        db::Transaction transaction(context.data.AlbumDB);
        photos.deleteCurrent();
        // The open membership recordset is cleaned so its cache matches; the DELETE below removes
        // the table rows whether it is open or not.
        if (memberships.isOpen()) {
            memberships.setFilter(db::Criteria::equals(QStringLiteral("PhotoID"), pictureId));
            memberships.deleteFiltered();
            memberships.clearFilter();
        }
        context.data.AlbumDB.execute(QStringLiteral("DELETE FROM SubAlbumPhotos WHERE PhotoID = ?"), {pictureId});
        transaction.commit();
    } catch (const db::DbError&) {
        // The cached rows may have run ahead of the rolled-back database: read them again.
        try {
            photos.requery();
            if (memberships.isOpen()) memberships.requery();
        } catch (const db::DbError&) {
        }
        // Rethrown before the file loop, so a refused deletion leaves every file in place.
        throw;
    }

    DeletionResult result;
    for (const QString& file : files) {
        // Missing files are skipped without notice; only failed removals are reported.
        if (QFileInfo::exists(file) && !QFile::remove(file)) result.filesLeft << file;
    }
    return result;
}

}  // namespace tresko
