// The album's data: the connection AlbumDB, the six shared recordsets every window reads
// and edits, and rsHelp on the help database. All live for the whole run.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "album/album_notifier.h"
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

    // What the views subscribe to; writers announce their changes here.
    AlbumNotifier notifier;

    // The shared recordsets in collection order.
    std::array<db::Recordset*, 6> recordsets();
    // Opens the four lists the windows choose from (events, places, people, sub-albums) on
    // their own sources. The photos and the sub-albums' memberships are read by the window
    // that needs them (openWholeAlbum, or a query of its own), so that a start costs the
    // same whatever the album's size. Throws DbError.
    void openSharedRecordsets();
    // Reads every photo into rsPhotoAlbum, in PictureID order, on its first row. Throws DbError.
    void openWholeAlbum();
    // Moves rsPhotoAlbum, open on the whole album, to the first photo whose year is not known,
    // found by a query and then by its key, wherever it stands; to the first photo when every
    // photo has a year. Throws DbError.
    void moveToFirstPhotoWithoutYear();
    // Gives rsAppearances back every person (windows narrow it to a family). Throws DbError.
    void showAllPeople();
    // Ends an editor's work on photos it wrote through its recordset (pictureIds, empty when
    // it cannot name them): every person is shown again, then the photos are announced.
    // Throws DbError when the people cannot be read again; the photos are announced all the same.
    void endPhotoEdits(const QStringList& pictureIds);
    // Ends the people editor's work on the people it wrote through rsAppearances: the lists
    // of people are announced as changed.
    void endPeopleEdits();

    // Every person's screen name by AppearancesID, whatever a window narrowed rsAppearances
    // to. Read by a query of its own the first time it is asked for after the people changed
    // (namesChanged(People), or the lists opened again), so that the windows that show many
    // photos look names up without reading them for each page. Throws DbError when it
    // cannot be read; it is then read again the next time.
    QHash<int, QString> peopleNames();

private:
    std::optional<QHash<int, QString>> peopleNames_;
};

}  // namespace tresko
