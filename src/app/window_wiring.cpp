/*
 * Calls every window's wiring function once, in a fixed order, each given the shared context and,
 * where it needs it, the main window.
 */
#include "app/window_wiring.h"

#include "browsing/search_openers.h"
#include "browsing/sub_album_editor_openers.h"
#include "browsing/viewer_openers.h"
#include "browsing/zoom_openers.h"
#include "editing/batch_editor_openers.h"
#include "editing/data_editor_openers.h"
#include "media/add_audio_openers.h"
#include "media/scan_window_openers.h"
#include "output/export_openers.h"
#include "output/print_openers.h"
#include "output/send_mail_openers.h"

namespace tresko {

// loadMainWindow calls this after the main window has loaded and before it is shown.
void wireWindows(AppContext& context, MDIForm1& mainWindow) {
    wireScanWindow(context);
    wireAddAudio(context);
    wireSendMail(context);
    wireDataEditor(context, mainWindow);
    wireBatchEditor(context);
    wireSearch(context, mainWindow);
    wireViewer(context, mainWindow);
    wireZoom(context, mainWindow);
    wireSubAlbumEditor(context, mainWindow);
    wirePrinting(context, mainWindow);
    wireExport(context, mainWindow);
    wireExportDesigner(context, mainWindow);
}

}  // namespace tresko
