// The ways into the viewer: the search window's View, the View Albums items and the start
// page's album list; and the viewer's player, which the zoom window hands a photo's sound.
#pragma once

#include <QString>

namespace tresko {

struct AppContext;
class MDIForm1;
class Viewer;
class WindowRegistry;

// The loaded viewer, or null.
Viewer* loadedViewer(const WindowRegistry& windows);
// Opens the viewer on rsViewer as the openers prepared it.
Viewer* openViewer(AppContext& context, MDIForm1& mainWindow, const QString& caption, const QString& albumTag);

// Connects the main window's albums and the search's View to the viewer, and offers its
// player to the zoom window.
void wireViewer(AppContext& context, MDIForm1& mainWindow);

}  // namespace tresko
