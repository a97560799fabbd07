// The rows of a sub-album: the statement that reads its photos in one of the editor's
// orders, and the writes the editor makes (order, additions, removal, deletion), each
// in one transaction; each write announces the album whose photos it changed.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tresko {

class AlbumData;

namespace db {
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

// The photos of rows read with subAlbumQuery, in the rows' order. Throws DbError.
std::vector<SubAlbumPhoto> readSubAlbumPhotos(const db::Recordset& rows);

// Writes the positions 0 to n-1 of the photos in this order. A photo the album no
// longer holds changes nothing; the photos' positions in other albums stay.
void writeSubAlbumOrder(AlbumData& data, int albumId, const QStringList& photoIds);

// Adds the photos the album does not hold yet, after its last photo and in the order
// given; returns how many were added.
int addPhotosToSubAlbum(AlbumData& data, int albumId, const QStringList& photoIds);

void removePhotoFromSubAlbum(AlbumData& data, int albumId, const QString& photoId);

// Deletes the album's row and its membership rows; the photos themselves stay.
void deleteSubAlbumRows(AlbumData& data, int albumId);

}  // namespace tresko
