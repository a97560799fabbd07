// Every query the program runs on the album, named by what it asks: the sources the
// recordsets open on and the statements the windows' work needs. Windows hold no SQL.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <utility>
#include <vector>

#include "album/album_notifier.h"

namespace tresko {

namespace db {
class Connection;
}  // namespace db

// A statement's text with its bound values, as a recordset opens it.
struct AlbumQuery {
    QString sql;
    QVariantList params;
};

namespace queries {

// Recordset sources.
QString wholeAlbum();          // every photo, in PictureID order
QString masterAlbumByYear();   // every photo, by year: the master album as the viewer shows it
AlbumQuery subAlbumPhotos(int albumId);  // a sub-album's photos in their stored order
QString events();
QString places();
QString allPeople();
QString peopleOfRelation(int relationId);  // a family member and the people related to them
QString familyMembersAsStored();            // the family members, unsorted: the data editor's first list
QString subAlbums();
QString helpTexts();

// The family members (relation 0) by name, as (name, AppearancesID). Throws DbError.
std::vector<std::pair<QString, int>> familyMembers(db::Connection& album);
// Every person by name, as (name, AppearancesID), whatever a window narrowed rsAppearances
// to: what lists that offer people to look for show. Throws DbError.
std::vector<std::pair<QString, int>> everyPerson(db::Connection& album);
// Every person's screen name by number. Throws DbError.
QHash<int, QString> peopleNames(db::Connection& album);
// The greatest PictureID in the album; Null when it is empty. Throws DbError.
QVariant highestPictureId(db::Connection& album);
// Values as the JSON array that `json_each(?)` reads: lists of PictureIDs never become long OR chains.
QString jsonList(const QStringList& values);
// The first photo, in wholeAlbum()'s order, whose year is not known; empty when every photo
// has one. Throws DbError.
QString firstPhotoWithoutYear(db::Connection& album);
// Whether the album holds a photo of this PictureID. Throws DbError.
bool photoExists(db::Connection& album, const QString& pictureId);
// Those of these PictureIDs the album no longer holds, in the order given. Throws DbError.
QStringList photosMissing(db::Connection& album, const QStringList& pictureIds);
// A person's birth year as stored (Null when unknown). Throws DbError.
QVariant birthYear(db::Connection& album, int person);
// Calls back with Year, PlaceID and EventID of each photo whose names hold this code.
void forEachPhotoNaming(db::Connection& album, const QString& personCode,
                        const std::function<void(const QVariant& year, const QVariant& place, const QVariant& event)>& visit);
// Takes an event or place out of every photo that refers to it. Throws DbError.
void clearNameFromPhotos(db::Connection& album, NameKind kind, const QVariant& id);

}  // namespace queries

}  // namespace tresko
