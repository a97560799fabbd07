#include "browsing/zoom_openers.h"

#include "browsing/zoom_window.h"
#include "platform/db/recordset.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

namespace tresko {

Zoom* loadedZoom(const WindowRegistry& windows) {
    return qobject_cast<Zoom*>(windows.find(QStringLiteral("Zoom")));
}

bool zoomOnto(db::Recordset& zoomPhotos, const db::Recordset& photos, const QString& pictureId,
              const std::function<void(db::Recordset&)>& narrow) {
    // An open zoom keeps its photos until it is shown on these.
    const auto found = photos.clone();
    if (narrow) narrow(*found);
    if (!found->findKey(QStringLiteral("PictureID"), pictureId)) return false;
    zoomPhotos.cloneFrom(*found);
    if (narrow) narrow(zoomPhotos);
    zoomPhotos.setBookmark(found->bookmark());
    return true;
}

Zoom* openZoom(AppContext& context, MDIForm1& mainWindow, const QString& caption) {
    Zoom* zoom = loadedZoom(context.windows);
    if (!zoom) zoom = new Zoom(context);
    zoom->ShowZoomRecord();
    zoom->setWindowTitle(caption);
    mainWindow.showToolWindow(zoom);
    return zoom;
}

void wireZoom(AppContext& context, MDIForm1& mainWindow) {
    context.openers.zoomPhotos = [&context, &mainWindow](const QString& caption) { openZoom(context, mainWindow, caption); };
}

}  // namespace tresko
