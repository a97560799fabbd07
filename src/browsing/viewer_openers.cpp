/*
 * Opens the viewer window, reusing one that is already loaded, and registers the openers that the
 * main window, the search window and the zoom window use to reach it. An album tag is an album ID
 * as text. An empty tag means search results. Edit Sub-Album is enabled only for a tag above zero,
 * and only when the sub-album editor is registered.
 */
#include "browsing/viewer_openers.h"

#include <QPushButton>

#include "browsing/viewer_window.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

namespace tresko {

Viewer* loadedViewer(const WindowRegistry& windows) {
    return qobject_cast<Viewer*>(windows.find(QStringLiteral("Viewer")));
}

Viewer* openViewer(AppContext& context, MDIForm1& mainWindow, const QString& caption, const QString& albumTag) {
    // An open viewer is reused, and load makes it follow the recordset as the opener has just
    // prepared it.
    Viewer* viewer = loadedViewer(context.windows);
    // An open viewer shows the photos its opener has just prepared, from their first page.
    if (viewer) viewer->load();
    else viewer = new Viewer(context);
    const QString prefix = QStringLiteral("Viewing Album: ");
    // The album name is the part of the caption after "Viewing Album: ". Any other caption gives
    // "Master Album".
    viewer->setAlbum(albumTag, caption.startsWith(prefix) ? caption.mid(prefix.size()) : QStringLiteral("Master Album"));
    viewer->setWindowTitle(caption);
    const bool subAlbum = albumTag.toInt() > 0;
    viewer->Command5->setEnabled(subAlbum && static_cast<bool>(context.openers.editSubAlbums));
    mainWindow.showToolWindow(viewer);
    return viewer;
}

void wireViewer(AppContext& context, MDIForm1& mainWindow) {
    mainWindow.setViewerOpener([&context, &mainWindow](int albumId, const QString& caption) {
        openViewer(context, mainWindow, caption, QString::number(albumId));
    });
    context.openers.viewSearchResults = [&context, &mainWindow](const QString& criteria) {
        // A viewer that is already open is unloaded first, so the search results get a new viewer
        // built on the cloned recordset.
        if (Viewer* open = loadedViewer(context.windows)) context.windows.unload(open);
        context.state.rsViewer.cloneFrom(context.state.rsSearch);
        context.state.gViewFrom = QStringLiteral("Search");
        Viewer* viewer = openViewer(context, mainWindow, QStringLiteral("Viewing Search Results For: ") + criteria, QString());
        viewer->setSearchCriteria(criteria);
        // Search results have no sub-album to edit, so the button is hidden.
        viewer->Command5->hide();
    };
    context.openers.playOverAlbumMusic = [&context](const QString& soundPath) {
        Viewer* viewer = loadedViewer(context.windows);
        if (viewer) viewer->playPhotoSound(soundPath);
        // Returns whether a viewer was loaded to play the sound.
        return viewer != nullptr;
    };
    context.openers.endPhotoSound = [&context](const QString& soundPath) {
        if (Viewer* viewer = loadedViewer(context.windows)) viewer->endPhotoSound(soundPath);
    };
}

}  // namespace tresko
