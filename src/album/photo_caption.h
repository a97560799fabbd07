// How a photo's year, event and place read where a window or page names them in one line:
// a part the photo lacks is left out with the word or separator that would join it, so no
// line begins or ends with a dangling "in", comma or dash.
#pragma once

#include <QString>
#include <QStringList>

namespace tresko {

// The parts that are not empty, joined by the separator; empty when none is.
QString joinPresent(const QStringList& parts, const QString& separator);

// "Event in Place"; the event or the place alone when the other is missing.
QString eventInPlace(const QString& event, const QString& place);

// "Year, Event in Place", each missing part left out as above ("Year, Place", "Event", ...).
QString yearEventInPlace(const QString& year, const QString& event, const QString& place);

}  // namespace tresko
