#include "browsing/search_openers.h"

#include <QAction>

#include "browsing/search_window.h"
#include "shell/app_context.h"
#include "shell/main_window.h"
#include "shell/start_page.h"

namespace tresko {

Search* loadedSearch(const WindowRegistry& windows) {
    return qobject_cast<Search*>(windows.find(QStringLiteral("Search")));
}

Search* openSearch(AppContext& context, MDIForm1& mainWindow) {
    Search* search = loadedSearch(context.windows);
    if (!search) search = new Search(context);
    // The photos the opener shows; the whole album when no window has read the photos yet.
    if (!context.data.rsPhotoAlbum.isOpen()) context.data.openWholeAlbum();
    context.state.rsSearch.cloneFrom(context.data.rsPhotoAlbum);
    mainWindow.showToolWindow(search);
    return search;
}

void wireSearch(AppContext& context, MDIForm1& mainWindow) {
    mainWindow.mnuSearch->setEnabled(true);
    QObject::connect(mainWindow.mnuSearch, &QAction::triggered, &mainWindow, [&context, &mainWindow] {
        CloseOtherWindows(context.windows);
        context.state.gViewFrom = QStringLiteral("Search");
        openSearch(context, mainWindow);
    });
    if (Startup* page = mainWindow.startPage()) {
        QObject::connect(page, &Startup::searchClicked, &mainWindow, [&context, &mainWindow] {
            context.state.gViewFrom = QStringLiteral("Search");
            openSearch(context, mainWindow);
        });
    }
    context.openers.findPhoto = [&context, &mainWindow] {
        openSearch(context, mainWindow);
        context.state.rsSearch.moveFirst();
    };
}

}  // namespace tresko
