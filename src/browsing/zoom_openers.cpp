#include "browsing/zoom_openers.h"

#include "browsing/zoom_window.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

namespace tresko {

Zoom* loadedZoom(const WindowRegistry& windows) {
    return qobject_cast<Zoom*>(windows.find(QStringLiteral("Zoom")));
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
