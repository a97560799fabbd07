// What the viewer's tiles and the zoom window show beside a photo: "Event in Place" and
// the people of the photo, a marker icon beside those whose position is stored.
#pragma once

#include <QHash>
#include <QIcon>
#include <QString>
#include <QVariant>

class QTableWidget;

namespace tresko {

// The event's name, " in " and the place's name; either alone when the other is missing.
QString eventInPlace(const QVariant& eventId, const QVariant& placeId, const QHash<qint64, QString>& events,
                     const QHash<qint64, QString>& places);

// Fills a names grid: column 0 the screen name (three blanks and the marker for a marked
// person), column 1 the person's number; at least minimumRows rows.
void fillNamesGrid(QTableWidget* grid, const QVariant& namesInPhoto, const QVariant& namesCords,
                   const QHash<qint64, QString>& people, const QIcon& marker, int minimumRows);

}  // namespace tresko
