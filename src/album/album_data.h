// The album's data: the connection AlbumDB, the six shared recordsets every window reads
// and edits, and rsHelp on the help database. All live for the whole run.
#pragma once

#include <QString>

#include <array>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace tresko {

class AlbumData {
public:
    AlbumData();

    db::Connection AlbumDB;
    db::Recordset rsEvents;
    db::Recordset rsPhotoAlbum;
    db::Recordset rsPlaces;
    db::Recordset rsAppearances;
    db::Recordset rsSubAlbums;
    db::Recordset rsSubAlbumPhotos;

    db::Connection HelpDB;
    db::Recordset rsHelp;

    // The commands' own sources.
    static const QString kEventsSource;
    static const QString kPhotoAlbumSource;
    static const QString kPlacesSource;
    static const QString kAppearancesSource;
    static const QString kSubAlbumsSource;
    static const QString kSubAlbumPhotosTable;
    static const QString kHelpSource;

    // The shared recordsets in collection order.
    std::array<db::Recordset*, 6> recordsets();
    // Opens each shared recordset on its own source, in collection order. Throws DbError.
    void openSharedRecordsets();
};

}  // namespace tresko
