#include "album/album_data.h"

namespace tresko {

const QString AlbumData::kEventsSource = QStringLiteral("Select * From Events Order By EventName COLLATE NAMES");
const QString AlbumData::kPhotoAlbumSource = QStringLiteral("SELECT * FROM PhotoAlbum ORDER BY PictureID");
const QString AlbumData::kPlacesSource = QStringLiteral("Select * From Places Order By PlaceName COLLATE NAMES");
const QString AlbumData::kAppearancesSource = QStringLiteral("Select * From Appearances Order By AppearancesNames COLLATE NAMES");
const QString AlbumData::kSubAlbumsSource = QStringLiteral("SELECT * From SubAlbums Order By AlbumName COLLATE NAMES ");
const QString AlbumData::kSubAlbumPhotosTable = QStringLiteral("SubAlbumPhotos");
const QString AlbumData::kHelpSource = QStringLiteral("SELECT * FROM Help");

AlbumData::AlbumData() {
    for (db::Recordset* recordset : recordsets()) recordset->setConnection(&AlbumDB);
    rsHelp.setConnection(&HelpDB);
}

std::array<db::Recordset*, 6> AlbumData::recordsets() {
    return {&rsEvents, &rsPhotoAlbum, &rsPlaces, &rsAppearances, &rsSubAlbums, &rsSubAlbumPhotos};
}

void AlbumData::openSharedRecordsets() {
    rsEvents.open(kEventsSource);
    rsPhotoAlbum.open(kPhotoAlbumSource);
    rsPlaces.open(kPlacesSource);
    rsAppearances.open(kAppearancesSource);
    rsSubAlbums.open(kSubAlbumsSource);
    rsSubAlbumPhotos.open(kSubAlbumPhotosTable, db::CommandType::Table);
}

}  // namespace tresko
