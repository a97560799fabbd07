// The ways into the search window: Tools > Search Photos, the start page's Search and the
// data editor's Find Photo.
#pragma once

namespace tresko {

struct AppContext;
class MDIForm1;
class Search;
class WindowRegistry;

// The loaded search window, or null.
Search* loadedSearch(const WindowRegistry& windows);
// Shows the search window: a loaded one as it is, with its own results; a new one on the
// photos rsPhotoAlbum holds. Null when the photos could not be read; the user has been told.
Search* openSearch(AppContext& context, MDIForm1& mainWindow);

// Connects the menu item and the start page's button, and offers the search to the data editor.
void wireSearch(AppContext& context, MDIForm1& mainWindow);

}  // namespace tresko
