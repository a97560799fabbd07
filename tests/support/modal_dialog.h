// Runs a test's steps inside a modal dialog that a click or a call opens: the dialog's own
// event loop blocks the click until the dialog closes, so the steps run from inside that loop.
// A dialog that never comes fails the test at once with what was up instead, and never
// leaves the click waiting for ctest's time limit.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

namespace tresko::test {

// How long a dialog may take to come up: a file it opens first on a loaded machine, far short
// of ctest's limit.
inline constexpr int kModalDialogWait = 30000;

inline std::string describeWindow(const QWidget* window) {
    return std::string(window->metaObject()->className()) + " \"" + window->windowTitle().toStdString() + "\"";
}

// Runs `opening`, which shows a modal Dialog and waits in its loop, and `steps` in that Dialog
// once it is up, looking again until it is (it may open a file before its loop starts); a
// dialog still open afterwards is closed with its close box. When no Dialog comes up within
// kModalDialogWait, or `opening` returns without one, the test fails saying so and what modal
// window was up instead; every modal window then still up is closed, so that `opening`
// returns. True when the steps ran.
template <class Dialog>
bool whileModalOpen(const std::function<void()>& opening, const std::function<void(Dialog&)>& steps) {
    const std::string wanted = Dialog::staticMetaObject.className();
    bool ran = false;
    bool failed = false;
    std::string seen = "no modal window";
    const QDeadlineTimer deadline(kModalDialogWait);
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!failed) {
            if (auto* dialog = qobject_cast<Dialog*>(modal)) {
                poll.stop();
                ran = true;
                steps(*dialog);
                if (dialog->isVisible()) dialog->close();
                return;
            }
            if (modal) seen = describeWindow(modal);
            if (!deadline.hasExpired()) return;
            failed = true;
            ADD_FAILURE() << "no " << wanted << " came up within " << kModalDialogWait / 1000 << " s; " << seen
                          << " was up instead";
        }
        // Past the deadline: whatever modal window is up goes, one at a time, until `opening`
        // returns.
        if (auto* box = qobject_cast<QDialog*>(modal))
            box->reject();
        else if (modal)
            modal->close();
    });
    poll.start();
    opening();
    poll.stop();
    if (!ran && !failed) ADD_FAILURE() << "no " << wanted << " came up; " << seen << " was up";
    return ran;
}

// Clicks `opener` and runs `steps` in the Dialog it shows, as whileModalOpen does.
template <class Dialog>
bool inModalDialog(QWidget* opener, const std::function<void(Dialog&)>& steps) {
    return whileModalOpen<Dialog>([opener] { QTest::mouseClick(opener, Qt::LeftButton); }, steps);
}

}  // namespace tresko::test
