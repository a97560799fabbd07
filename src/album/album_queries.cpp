/*
 * Builds the SQL the album runs and runs the small lookups and updates that need no window. The
 * recordset sources only return statement text, sometimes with bound values, for a recordset to
 * open; the other functions take an open db::Connection and step a db::Statement, or call scalar
 * or execute, returning plain Qt values. Sorting by name asks for COLLATE NAMES in the query
 * itself, and clearNameFromPhotos is the one function here that throws DbError itself.
 */
#include "album/album_queries.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/statement.h"

namespace tresko::queries {

QString wholeAlbum() { return QStringLiteral("SELECT * FROM PhotoAlbum ORDER BY PictureID"); }

QString masterAlbumByYear() { return QStringLiteral("SELECT * FROM PhotoAlbum Order By Year, PictureID"); }

AlbumQuery subAlbumPhotos(int albumId) {
    // Photos with the same position keep the order in which they were added.
    return {QStringLiteral("SELECT PhotoAlbum.* From PhotoAlbum, SubAlbumPhotos Where "
                           "PhotoAlbum.PictureID = SubAlbumPhotos.PhotoID AND "
                           "(SubAlbumPhotos.AlbumID = ?) ORDER BY SubAlbumPhotos.`Index`, SubAlbumPhotos.rowid"),
            {albumId}};
}

QString events() { return QStringLiteral("Select * From Events Order By EventName COLLATE NAMES"); }

QString places() { return QStringLiteral("Select * From Places Order By PlaceName COLLATE NAMES"); }

QString allPeople() { return QStringLiteral("Select * From Appearances Order By AppearancesNames COLLATE NAMES"); }

QString peopleOfRelation(int relationId) {
    // The number is written into the text, so relation 7 yields "RelationID = 7" with nothing
    // bound.
    return QStringLiteral("Select * From Appearances where RelationID = %1 Order By AppearancesNames COLLATE NAMES").arg(relationId);
}

QString familyMembersAsStored() { return QStringLiteral("Select * From Appearances where RelationID = 0"); }

QString subAlbums() { return QStringLiteral("SELECT * From SubAlbums Order By AlbumName COLLATE NAMES"); }


QString helpTexts() { return QStringLiteral("SELECT * FROM Help"); }

namespace {

// Reads column 0 as the name and column 1 as the number, so both callers select AppearancesNames
// before AppearancesID.
std::vector<std::pair<QString, int>> peopleByName(db::Connection& album, const QString& sql) {
    std::vector<std::pair<QString, int>> people;
    db::Statement rows(album, sql);
    while (rows.step()) people.emplace_back(rows.column(0).toString(), rows.column(1).toInt());
    return people;
}

}  // namespace

std::vector<std::pair<QString, int>> familyMembers(db::Connection& album) {
    return peopleByName(album, QStringLiteral("SELECT AppearancesNames, AppearancesID FROM Appearances WHERE relationID = 0 "
                                              "ORDER BY AppearancesNames COLLATE NAMES"));
}

std::vector<std::pair<QString, int>> everyPerson(db::Connection& album) {
    return peopleByName(album, QStringLiteral("SELECT AppearancesNames, AppearancesID FROM Appearances "
                                              "ORDER BY AppearancesNames COLLATE NAMES"));
}

QHash<int, QString> peopleNames(db::Connection& album) {
    QHash<int, QString> names;
    db::Statement rows(album, QStringLiteral("SELECT AppearancesID, AppearancesNames FROM Appearances"));
    while (rows.step()) names.insert(rows.column(0).toInt(), rows.column(1).toString());
    return names;
}

QVariant highestPictureId(db::Connection& album) {
    // MAX over an empty table gives one NULL row, passed on unchanged as a null QVariant.
    return album.scalar(QStringLiteral("SELECT MAX(PictureID) FROM PhotoAlbum"));
}

bool photoExists(db::Connection& album, const QString& pictureId) {
    // EXISTS always yields 0 or 1, so the comparison is enough.
    return album.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM PhotoAlbum WHERE PictureID = ?)"), {pictureId}).toInt() != 0;
}

QString jsonList(const QStringList& values) {
    // Compact output puts the list on one line: "a" and "b" become ["a","b"].
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact));
}

QString firstPhotoWithoutYear(db::Connection& album) {
    // Found through the Year index: it costs the photos without a year, not the album.
    return album.scalar(QStringLiteral("SELECT PictureID FROM PhotoAlbum WHERE Year IS NULL ORDER BY PictureID LIMIT 1")).toString();
}

QStringList photosMissing(db::Connection& album, const QStringList& pictureIds) {
    // json_each numbers the elements in its key column; ordering by it returns the missing IDs in
    // the caller's order. For ["7","9"] with only 7 stored, the result is ["9"].
    db::Statement missing(album, QStringLiteral("SELECT value FROM json_each(?) WHERE value NOT IN (SELECT PictureID FROM PhotoAlbum) "
                                                "ORDER BY key"));
    missing.bind(1, jsonList(pictureIds));
    QStringList ids;
    while (missing.step()) ids << missing.column(0).toString();
    return ids;
}

QVariant birthYear(db::Connection& album, int person) {
    return album.scalar(QStringLiteral("SELECT BirthYear FROM Appearances WHERE AppearancesID = ?"), {person});
}

void forEachPhotoNaming(db::Connection& album, const QString& personCode,
                        const std::function<void(const QVariant&, const QVariant&, const QVariant&)>& visit) {
    // instr matches the code anywhere in the NamesInPhoto text, at any position.
    db::Statement photos(album, QStringLiteral("SELECT Year, PlaceID, EventID FROM PhotoAlbum WHERE instr(NamesInPhoto, ?) > 0"));
    photos.bind(1, personCode);
    while (photos.step()) visit(photos.column(0), photos.column(1), photos.column(2));
}

void clearNameFromPhotos(db::Connection& album, NameKind kind, const QVariant& id) {
    // Photos keep their rows; only the reference is set to NULL.
    switch (kind) {
    case NameKind::Events:
        album.execute(QStringLiteral("UPDATE PhotoAlbum SET EventID = NULL WHERE EventID = ?"), {id});
        return;
    case NameKind::Places:
        album.execute(QStringLiteral("UPDATE PhotoAlbum SET PlaceID = NULL WHERE PlaceID = ?"), {id});
        return;
    case NameKind::People:
        // Breaking out reaches the throw, as does any value outside the three cases.
        break;
    }
    // People are taken out of photos by the people editor, through their codes.
    throw db::DbError(QStringLiteral("People are not cleared from photos by number"));
}

}  // namespace tresko::queries
