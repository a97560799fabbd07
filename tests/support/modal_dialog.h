// Runs a test's steps inside a modal dialog that a click opens: the dialog's own event loop
// blocks the click until the dialog closes, so the steps run from inside that loop.
#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace tresko::test {

// Clicks `opener` and runs `steps` in the Dialog it shows, looking again until the dialog is
// up (it may open a file before its loop starts); a dialog still open afterwards is closed
// with its close box. False when no such dialog came up.
template <class Dialog>
bool inModalDialog(QWidget* opener, const std::function<void(Dialog&)>& steps) {
    bool ran = false;
    std::function<void(int)> whenUp = [&](int tries) {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog && tries > 0) {
            QTimer::singleShot(10, [&whenUp, tries] { whenUp(tries - 1); });
            return;
        }
        if (!dialog) return;
        ran = true;
        steps(*dialog);
        if (dialog->isVisible()) dialog->close();
    };
    QTimer::singleShot(0, [&whenUp] { whenUp(500); });
    QTest::mouseClick(opener, Qt::LeftButton);
    return ran;
}

}  // namespace tresko::test
