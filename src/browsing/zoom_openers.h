// The way into the zoom window: a double click on a photo of the search or the viewer, and
// the viewer's Zoom.
#pragma once

#include <QString>

namespace tresko {

namespace db {
class Recordset;
}  // namespace db
struct AppContext;
class MDIForm1;
class WindowRegistry;
class Zoom;

// Puts the zoom's photos (rsZoom) on a photo of a window's photos, found by its key: a clone
// of them through the window's own filter. False, the zoom's photos left as they were, when
// they no longer hold it. Throws DbError.
bool zoomOnto(db::Recordset& zoomPhotos, const db::Recordset& photos, const QString& pictureId);

// The loaded zoom window, or null.
Zoom* loadedZoom(const WindowRegistry& windows);
// Shows the zoom window on rsZoom's current row with the caption.
Zoom* openZoom(AppContext& context, MDIForm1& mainWindow, const QString& caption);

// Offers the zoom window to the search and the viewer.
void wireZoom(AppContext& context, MDIForm1& mainWindow);

}  // namespace tresko
