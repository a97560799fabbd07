// The ways into the data editor: Tools > Build Album, the start page's Build, and the
// photos of a search or an album that other windows hand it.
#pragma once

#include <QString>

namespace tresko {

struct AppContext;
class WindowRegistry;
class DBeditor;
class MDIForm1;

// The loaded data editor, or null.
DBeditor* loadedDataEditor(const WindowRegistry& windows);

// What the editor walks: new photos can be added only to the whole album in PictureID
// order, where they are numbered after its last row.
enum class EditorScope { WholeAlbum, ChosenPhotos };

// Shows the data editor on the current row of rsPhotoAlbum with the caption, loading it
// at the top left of the main window when it is not loaded.
DBeditor* showDataEditor(AppContext& context, MDIForm1& mainWindow, const QString& caption, EditorScope scope);

// Build Album: closes the other windows and opens the editor on the whole album, at the
// first photo without a year.
void openBuildAlbum(AppContext& context, MDIForm1& mainWindow);
// The start page's Build: the whole album from its first photo; an open editor is reused.
void openBuildFromStartPage(AppContext& context, MDIForm1& mainWindow);

// Connects the menu item and the start page's button to the openers, and offers the editor
// to the windows that hand it photos.
void wireDataEditor(AppContext& context, MDIForm1& mainWindow);

}  // namespace tresko
