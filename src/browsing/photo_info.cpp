#include "browsing/photo_info.h"

#include <QTableWidget>

#include "album/names_encoding.h"

namespace tresko {

QString eventInPlace(const QVariant& eventId, const QVariant& placeId, const QHash<qint64, QString>& events,
                     const QHash<qint64, QString>& places) {
    QString where;
    if (!placeId.isNull() && places.contains(placeId.toLongLong())) where = places.value(placeId.toLongLong());
    if (!eventId.isNull() && events.contains(eventId.toLongLong()))
        where = events.value(eventId.toLongLong()) + QStringLiteral(" in ") + where;
    return where;
}

void fillNamesGrid(QTableWidget* grid, const QVariant& namesInPhoto, const QVariant& namesCords,
                   const QHash<qint64, QString>& people, const QIcon& marker, int minimumRows) {
    grid->clearContents();
    grid->setRowCount(0);
    for (int person : peopleInPhoto(namesInPhoto)) {
        if (!people.contains(person)) continue;
        const int row = grid->rowCount();
        grid->insertRow(row);
        const bool marked = markedPositionOf(namesCords, person).has_value();
        auto* name = new QTableWidgetItem(marked ? QStringLiteral("   ") + people.value(person) : people.value(person));
        if (marked) name->setIcon(marker);
        grid->setItem(row, 0, name);
        grid->setItem(row, 1, new QTableWidgetItem(QString::number(person)));
    }
    if (grid->rowCount() < minimumRows) grid->setRowCount(minimumRows);
    grid->setVerticalScrollBarPolicy(grid->rowCount() > minimumRows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

}  // namespace tresko
