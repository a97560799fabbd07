#include "output/print_openers.h"

#include <QAction>
#include <QPrinterInfo>

#include "output/print_dialog.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

namespace tresko {

void wirePrinting(AppContext& context, MDIForm1& mainWindow) {
    context.openers.print = [](const QString& tag, PrintablePage& page, QWidget* parent) {
        // The system's print queues, read afresh at every opening.
        frmPrint dialog(tag, QPrinterInfo::availablePrinterNames(), page, parent);
        if (dialog.loaded()) dialog.exec();
    };
    mainWindow.mnuPrint->setEnabled(true);
}

}  // namespace tresko
