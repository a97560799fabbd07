/*
 * Builds the two searches behind the page designer's photo picker. condition picks the WHERE
 * clause for the search's criterion and value gives its one bound parameter, so the count and the
 * page filter photos the same way. The page query left-joins places and events, so a photo without
 * either still appears, with Null names.
 */
#include "album/designer_photos.h"

#include "album/names_encoding.h"
#include "album/photo_caption.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace tresko {

namespace {

// The condition on PhotoAlbum and its one bound value.
QString condition(const DesignerSearch& search) {
    switch (search.criterion) {
    case PhotoCriterion::Person: return QStringLiteral("PhotoAlbum.NamesInPhoto LIKE ?");
    case PhotoCriterion::Place: return QStringLiteral("PhotoAlbum.PlaceID = ?");
    case PhotoCriterion::Event: return QStringLiteral("PhotoAlbum.EventID = ?");
    }
    return {};
}

// For person 7 the pattern is %007%; a place or event binds its id as it is, to be matched by
// equality.
QVariant value(const DesignerSearch& search) {
    // Each person is written as three digits and a comma, so the code cannot match
    // across two people's numbers.
    if (search.criterion == PhotoCriterion::Person) return QStringLiteral("%") + personCode(search.id) + QStringLiteral("%");
    return search.id;
}

}  // namespace

int countDesignerPhotos(db::Connection& album, const DesignerSearch& search) {
    db::Statement rows(album, QStringLiteral("SELECT COUNT(*) FROM PhotoAlbum WHERE ") + condition(search));
    rows.bind(1, value(search));
    // COUNT(*) yields one row; the 0 covers a step that returns none.
    return rows.step() ? rows.column(0).toInt() : 0;
}

std::vector<DesignerPhoto> designerPhotoPage(db::Connection& album, const DesignerSearch& search, int first, int count) {
    db::Statement rows(album, QStringLiteral(
        "SELECT PhotoAlbum.PictureID, PhotoAlbum.Year, Events.EventName, Places.PlaceName "
        "FROM (PhotoAlbum LEFT JOIN Places ON PhotoAlbum.PlaceID = Places.PlaceID) "
        "LEFT JOIN Events ON PhotoAlbum.EventID = Events.EventID WHERE ") + condition(search) +
        QStringLiteral(" ORDER BY PhotoAlbum.Year, PhotoAlbum.PictureID LIMIT ? OFFSET ?"));
    // Parameters are positional: the condition's value is 1, LIMIT 2 and OFFSET 3, so first 20 and
    // count 10 give the 21st to 30th photos.
    rows.bind(1, value(search));
    rows.bind(2, count);
    rows.bind(3, first);
    std::vector<DesignerPhoto> photos;
    while (rows.step()) photos.push_back({rows.column(0).toString(), rows.column(1), rows.column(2), rows.column(3)});
    return photos;
}

QString designerPhotoTip(const DesignerPhoto& photo) {
    return yearEventInPlace(photo.year.toString(), photo.eventName.toString(), photo.placeName.toString());
}

}  // namespace tresko
