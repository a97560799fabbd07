// The photos the page designer offers for a template's photo box: those of one person,
// place or event, by year, a page at a time.
#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace tresko {

namespace db {
class Connection;
}  // namespace db

enum class PhotoCriterion { Person, Place, Event };

struct DesignerSearch {
    PhotoCriterion criterion = PhotoCriterion::Person;
    int id = 0;  // AppearancesID, PlaceID or EventID
};

struct DesignerPhoto {
    QString pictureId;
    QVariant year;  // Null stays Null
    QVariant eventName;
    QVariant placeName;
};

// How many photos the search finds. Throws DbError.
int countDesignerPhotos(db::Connection& album, const DesignerSearch& search);
// At most `count` of them from position `first` on, by year (ties by PictureID). Throws DbError.
std::vector<DesignerPhoto> designerPhotoPage(db::Connection& album, const DesignerSearch& search, int first, int count);

// A photo's tool tip: year, ", ", event, " in ", place; a missing value counts as empty.
QString designerPhotoTip(const DesignerPhoto& photo);

}  // namespace tresko
