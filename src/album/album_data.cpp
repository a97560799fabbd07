#include "album/album_data.h"

#include "platform/db/db_error.h"

#include "album/album_queries.h"

namespace tresko {

AlbumData::AlbumData() {
    for (db::Recordset* recordset : recordsets()) recordset->setConnection(&AlbumDB);
    rsHelp.setConnection(&HelpDB);
    // The whole album, held through every window and every addition of photos: its memory
    // must not grow with the album beyond the photos' keys.
    rsPhotoAlbum.setRowReading(db::RowReading::OnDemand);
    // Connected first, so that every view told of the change reads the names as they are now.
    QObject::connect(&notifier, &AlbumNotifier::namesChanged, &notifier, [this](NameKind kind) {
        if (kind == NameKind::People) peopleNames_.reset();
    });
}

std::array<db::Recordset*, 6> AlbumData::recordsets() {
    return {&rsEvents, &rsPhotoAlbum, &rsPlaces, &rsAppearances, &rsSubAlbums, &rsSubAlbumPhotos};
}

void AlbumData::openSharedRecordsets() {
    peopleNames_.reset();
    rsEvents.open(queries::events());
    rsPlaces.open(queries::places());
    rsAppearances.open(queries::allPeople());
    rsSubAlbums.open(queries::subAlbums());
}

void AlbumData::openWholeAlbum() {
    rsPhotoAlbum.close();
    rsPhotoAlbum.open(queries::wholeAlbum());
}

void AlbumData::moveToFirstPhotoWithoutYear() {
    const QString first = queries::firstPhotoWithoutYear(AlbumDB);
    if (first.isEmpty() || !rsPhotoAlbum.findKey(QStringLiteral("PictureID"), first)) rsPhotoAlbum.moveFirst();
}

void AlbumData::showAllPeople() {
    rsAppearances.close();
    rsAppearances.open(queries::allPeople());
    emit notifier.allPeopleShown();
}

void AlbumData::endPhotoEdits(const QStringList& pictureIds) {
    try {
        showAllPeople();
    } catch (const db::DbError&) {
        notifier.announcePhotos(pictureIds);
        throw;
    }
    notifier.announcePhotos(pictureIds);
}

void AlbumData::endPeopleEdits() {
    emit notifier.namesChanged(NameKind::People);
}

QHash<int, QString> AlbumData::peopleNames() {
    if (!peopleNames_) peopleNames_ = queries::peopleNames(AlbumDB);
    return *peopleNames_;
}

}  // namespace tresko
