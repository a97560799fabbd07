// The way into the sub-album editor: the data editor's, the search window's and the
// viewer's buttons, and the main window's Remove From Sub-Album.
#pragma once

#include <QString>

class QWidget;

namespace tresko {

struct AppContext;
class MDIForm1;

// Shows the editor modally for one of its openers: the data editor ("DBeditor"), the
// search window ("Search") or the viewer ("Viewer", which shows the one album albumShown).
void openSubAlbumEditor(AppContext& context, MDIForm1& mainWindow, const QString& opener, int albumShown, QWidget* parent);

// Offers the editor to the data editor, the search window and the viewer, and enables
// the main window's Remove From Sub-Album.
void wireSubAlbumEditor(AppContext& context, MDIForm1& mainWindow);

}  // namespace tresko
