/*
 * Wires the export dialog and the page designer into the main window by storing opener callbacks
 * in the context and enabling their menu items. The dialog is built and run modally on each call.
 * The designer is a single window, found again by name, and it is framed and centred only when it
 * is first created.
 */
#include "output/export_openers.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

#include "output/designer/page_writer.h"
#include "output/export_designer.h"
#include "output/export_dialog.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

namespace tresko {

void wireExport(AppContext& context, MDIForm1& mainWindow) {
    context.openers.exportAlbum = [&context](QWidget* parent) {
        Export dialog(context, parent);
        dialog.exec();
    };
    mainWindow.mnuExport->setEnabled(true);
}

void wireExportDesigner(AppContext& context, MDIForm1& mainWindow) {
    // What a designer killed while writing its page left behind is put right once, before the menu
    // item is enabled.
    restoreDesignedPage(context.folder);
    context.openers.designExport = [&context, &mainWindow] {
        auto* designer = qobject_cast<ExportDesigner*>(context.windows.find(QStringLiteral("ExportDesigner")));
        const bool opened = designer;
        if (!opened) designer = new ExportDesigner(context);
        mainWindow.showToolWindow(designer);
        // A designer that already exists is only shown again, so its place and frame are not
        // reset.
        if (opened) return;
        // No close box: Done writes the page and Escape leaves without writing.
        auto* frame = qobject_cast<QMdiSubWindow*>(designer->parentWidget());
        frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        frame->resize(frame->minimumSizeHint());
        const QSize area = mainWindow.mdiArea()->viewport()->size();
        // The frame is centred in the viewport and clamped at 0: a 1000-wide frame in an 800-wide
        // area gives -100, which becomes 0.
        frame->move(std::max(0, (area.width() - frame->width()) / 2), std::max(0, (area.height() - frame->height()) / 2));
        frame->show();
    };
    mainWindow.mnuDesignExport->setEnabled(true);
}

}  // namespace tresko
