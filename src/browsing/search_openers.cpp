#include "browsing/search_openers.h"

#include <QAction>

#include "browsing/search_window.h"
#include "platform/db/db_error.h"
#include "platform/db/save_failure.h"
#include "platform/message_box.h"
#include "shell/app_context.h"
#include "shell/main_window.h"
#include "shell/start_page.h"

namespace tresko {

Search* loadedSearch(const WindowRegistry& windows) {
    return qobject_cast<Search*>(windows.find(QStringLiteral("Search")));
}

Search* openSearch(AppContext& context, MDIForm1& mainWindow) {
    // A search brought back keeps its own results, criteria and selection, whatever another
    // window did to the shared photos meanwhile: what it shows is what its buttons act on.
    if (Search* loaded = loadedSearch(context.windows)) {
        mainWindow.showToolWindow(loaded);
        return loaded;
    }
    auto* search = new Search(context);
    try {
        // A new one starts on the photos the opener shows; the whole album when no window has
        // read the photos yet.
        if (!context.data.rsPhotoAlbum.isOpen()) context.data.openWholeAlbum();
        context.state.rsSearch.cloneFrom(context.data.rsPhotoAlbum);
    } catch (const db::DbError& error) {
        showMessage(&mainWindow,
                    QStringLiteral("The search could not be opened: the photos could not be read.\n%1")
                        .arg(db::readFailureReason(error, QStringLiteral("open the search again"))),
                    search->windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
        delete search;
        return nullptr;
    }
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
    };
}

}  // namespace tresko
