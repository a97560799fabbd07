#include "platform/open_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace tresko {

namespace {

// The active one first; a dialog that has not been activated yet counts all the same.
QWidget* openModalWidget() {
    if (QWidget* active = QApplication::activeModalWidget()) return active;
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (shown->isVisible() && shown->isModal()) return shown;
    return nullptr;
}

}  // namespace

bool rejectOpenDialogs() {
    bool any = false;
    // Each one ended hides itself, which brings the one beneath it forward; a window that
    // stays shown is not asked twice.
    const int most = QApplication::topLevelWidgets().size();
    for (int asked = 0; asked < most; ++asked) {
        QWidget* modal = openModalWidget();
        if (!modal) break;
        any = true;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        if (modal->isVisible()) break;
    }
    return any;
}

}  // namespace tresko
