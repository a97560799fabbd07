#include "platform/open_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace tresko {

bool rejectOpenDialogs() {
    bool any = false;
    // Each one ended hides itself, which makes the one beneath it the active one; a window that
    // stays shown is not asked twice.
    const int most = QApplication::topLevelWidgets().size();
    for (int asked = 0; asked < most; ++asked) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) break;
        any = true;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        if (modal->isVisible()) break;
    }
    return any;
}

}  // namespace tresko
