// The sub-albums and their rows: the statement that reads an album's photos in one of the
// editor's orders, and the writes the editor makes (albums created, renamed and deleted,
// photos ordered, added and removed), each
// in one transaction; each write announces the sub-albums or the album's photos it changed,
// once rsSubAlbums holds the change.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tresko {

class AlbumData;

namespace db {
class Connection;
class Recordset;
}  // namespace db

// The orders of the editor's Auto Arrange list, by entry.
enum class SubAlbumOrder { Stored, ByYear, ByEvent, ByPlace, ByScanOrder };

// The album's memberships with what the grid shows of each photo (its year, event and
// place), in the order asked for.
// Photos with the same position keep the order in which they were added.
QString subAlbumQuery(int albumId, SubAlbumOrder order = SubAlbumOrder::Stored);

// A photo of a sub-album as the editor's grid shows it.
struct SubAlbumPhoto {
    QString tag;      // the PictureID
    QString toolTip;  // "Year, Event in Place"
};

// The album's photos in the order asked for, read from subAlbumQuery's statement straight
// into the grid's texts: a sub-album of ten thousand photos is read each time the user
// chooses or arranges it. Throws DbError.
std::vector<SubAlbumPhoto> readSubAlbumPhotos(const db::Connection& album, int albumId, SubAlbumOrder order);

// Writes the positions 0 to n-1 of the photos in this order. A photo the album no
// longer holds changes nothing; the photos' positions in other albums stay.
void writeSubAlbumOrder(AlbumData& data, int albumId, const QStringList& photoIds);

// Adds the photos the album does not hold yet, after its last photo and in the order
// given; returns how many were added.
int addPhotosToSubAlbum(AlbumData& data, int albumId, const QStringList& photoIds);

void removePhotoFromSubAlbum(AlbumData& data, int albumId, const QString& photoId);

// Adds a sub-album of this name without a description and reads rsSubAlbums again; returns
// its AlbumID. Throws DbError; the album is then not added.
int createSubAlbum(AlbumData& data, const QString& name);

// Writes rsSubAlbums' current row (the name and description its bound controls wrote into
// it) and reads the rows again in name order, on that album. Throws DbError.
void saveSubAlbum(AlbumData& data);

// Deletes the album's row and its membership rows; the photos themselves stay. Throws
// DbError when the database refused; then nothing is deleted. rsSubAlbums and
// rsSubAlbumPhotos are read again: why that failed is returned, the album is gone all the same.
QString deleteSubAlbum(AlbumData& data, int albumId);

}  // namespace tresko
