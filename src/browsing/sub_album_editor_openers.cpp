/*
 * Registers the sub-album editor in the context's openers and shows it modally for whichever
 * window asks; the editor lives on the stack, so it is destroyed once exec returns.
 */
#include "browsing/sub_album_editor_openers.h"

#include <QPushButton>

#include "browsing/sub_album_editor.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

namespace tresko {

void openSubAlbumEditor(AppContext& context, MDIForm1& mainWindow, const QString& opener, int albumShown, QWidget* parent) {
    AddSubAlbum editor(context, mainWindow.mnuEdit, mainWindow.mnuRemove, parent);
    if (opener == QLatin1String("Viewer")) {
        // When the viewer opens the editor, the buttons for creating and deleting albums and for
        // adding photos are hidden.
        for (QPushButton* hidden : {editor.Command1, editor.Command2, editor.OKButton}) hidden->hide();
    }
    editor.setTag(opener, albumShown);
    editor.exec();
}

void wireSubAlbumEditor(AppContext& context, MDIForm1& mainWindow) {
    context.openers.editSubAlbums = [&context, &mainWindow](const QString& opener, int albumShown, QWidget* parent) {
        openSubAlbumEditor(context, mainWindow, opener, albumShown, parent);
    };
    mainWindow.mnuRemove->setEnabled(true);
}

}  // namespace tresko
