/*
 * Empty parts are dropped before joining, so yearEventInPlace builds on eventInPlace. With only a
 * year and a place, the inner call gives the place alone and the line reads "1990, Rome".
 */
#include "album/photo_caption.h"

namespace tresko {

QString joinPresent(const QStringList& parts, const QString& separator) {
    QStringList present;
    for (const QString& part : parts)
        if (!part.isEmpty()) present << part;
    return present.join(separator);
}

QString eventInPlace(const QString& event, const QString& place) {
    return joinPresent({event, place}, QStringLiteral(" in "));
}

QString yearEventInPlace(const QString& year, const QString& event, const QString& place) {
    return joinPresent({year, eventInPlace(event, place)}, QStringLiteral(", "));
}

}  // namespace tresko
