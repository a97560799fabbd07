// The way into the zoom window: a double click on a photo of the search or the viewer, and
// the viewer's Zoom.
#pragma once

#include <QString>

namespace tresko {

struct AppContext;
class MDIForm1;
class WindowRegistry;
class Zoom;

// The loaded zoom window, or null.
Zoom* loadedZoom(const WindowRegistry& windows);
// Shows the zoom window on rsZoom's current row with the caption.
Zoom* openZoom(AppContext& context, MDIForm1& mainWindow, const QString& caption);

// Offers the zoom window to the search and the viewer.
void wireZoom(AppContext& context, MDIForm1& mainWindow);

}  // namespace tresko
