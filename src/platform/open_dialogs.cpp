#include "platform/open_dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QThread>
#include <QWidget>

#include <algorithm>

namespace tresko {

namespace {

// The property a modal window carries: the event-loop level its own loop runs at.
constexpr char kLoopLevel[] = "treskoModalLoopLevel";

int currentLoopLevel() {
    return QThread::currentThread()->loopLevel();
}

// QDialog::exec() shows the dialog just before it enters its loop, one level above the code
// that called it: the level is noted then, for the dialog may be ended from a loop nested
// deeper still (a message box it opened).
class ModalLoopWatch : public QObject {
public:
    explicit ModalLoopWatch(QObject* parent) : QObject(parent) { setObjectName(kName); }

    static constexpr char kName[] = "ModalLoopWatch";

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A spontaneous show comes from the window system, from inside the window's own loop.
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->isModal()) widget->setProperty(kLoopLevel, currentLoopLevel() + 1);
        }
        return false;
    }
};

// The active one first; a dialog that has not been activated yet counts all the same.
QWidget* openModalWidget() {
    if (QWidget* active = QApplication::activeModalWidget()) return active;
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (shown->isVisible() && shown->isModal()) return shown;
    return nullptr;
}

}  // namespace

void watchModalLoops() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application->findChild<QObject*>(ModalLoopWatch::kName, Qt::FindDirectChildrenOnly)) return;
    application->installEventFilter(new ModalLoopWatch(application));
}

int rejectOpenDialogs() {
    int outermost = 0;
    // Each one ended hides itself, which brings the one beneath it forward; a window that
    // stays shown is not asked twice.
    const int most = QApplication::topLevelWidgets().size();
    for (int asked = 0; asked < most; ++asked) {
        QWidget* modal = openModalWidget();
        if (!modal) break;
        // One shown before the watch began is taken to run the loop this close came in.
        const QVariant noted = modal->property(kLoopLevel);
        const int level = noted.isValid() ? noted.toInt() : currentLoopLevel();
        if (level > 0) outermost = outermost > 0 ? std::min(outermost, level) : level;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        if (modal->isVisible()) break;
    }
    return outermost;
}

}  // namespace tresko
