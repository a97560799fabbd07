#include "browsing/zoom_openers.h"

#include "browsing/zoom_window.h"
#include "platform/db/recordset.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

namespace tresko {

Zoom* loadedZoom(const WindowRegistry& windows) {
    return qobject_cast<Zoom*>(windows.find(QStringLiteral("Zoom")));
}

bool zoomOnto(db::Recordset& zoomPhotos, const db::Recordset& photos, const QString& pictureId) {
    const QString key = QStringLiteral("PictureID");
    // An open zoom keeps its photos until it is shown on these.
    if (photos.indexOfKey(key, pictureId) < 0) return false;
    // Narrowed as the window narrowed its own (the viewer to its selection), without
    // filtering them again.
    zoomPhotos.cloneFrom(photos, db::CloneFilter::Same);
    return zoomPhotos.findKey(key, pictureId);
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
