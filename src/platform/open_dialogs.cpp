#include "platform/open_dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace tresko {

namespace {

int currentLoopLevel() {
    return QThread::currentThread()->loopLevel();
}

// A modal window shown, and the event-loop level its own loop runs at.
struct ModalLoop {
    QPointer<QWidget> window;
    int level;
};

// The main thread's alone: windows live there.
std::vector<ModalLoop> modalLoops;
int eventsInPassing = 0;

// A dialog's exec() has returned once it is hidden and the loops run below its own: a dialog
// that hides itself goes on running its code inside its loop until it returns there.
void forgetReturnedLoops() {
    const int level = currentLoopLevel();
    std::erase_if(modalLoops, [level](const ModalLoop& loop) {
        return !loop.window || (!loop.window->isVisible() && level < loop.level);
    });
}

// QDialog::exec() shows the dialog just before it enters its loop, one level above the code
// that called it: the level is noted then.
class ModalLoopWatch : public QObject {
public:
    explicit ModalLoopWatch(QObject* parent) : QObject(parent) { setObjectName(kName); }

    static constexpr char kName[] = "ModalLoopWatch";

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A spontaneous show comes from the window system, from inside the window's own loop.
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->isModal()) noteShown(widget);
        }
        return false;
    }

private:
    static void noteShown(QWidget* window) {
        forgetReturnedLoops();
        // Shown again from inside its own loop, it keeps the level of that loop.
        const auto known = std::find_if(modalLoops.begin(), modalLoops.end(),
                                        [window](const ModalLoop& loop) { return loop.window == window; });
        if (known == modalLoops.end()) modalLoops.push_back({window, currentLoopLevel() + 1});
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

void rejectOpenDialogs() {
    // Each one ended hides itself, which brings the one beneath it forward; a window that
    // stays shown is not asked twice.
    const int most = QApplication::topLevelWidgets().size();
    for (int asked = 0; asked < most; ++asked) {
        QWidget* modal = openModalWidget();
        if (!modal) break;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        if (modal->isVisible()) break;
    }
}

bool closeMustWait() {
    if (eventsInPassing > 0) return true;
    forgetReturnedLoops();
    // One still shown refused to close, or was shown before the watch began.
    return !modalLoops.empty() || openModalWidget();
}

EventsInPassing::EventsInPassing() {
    ++eventsInPassing;
}

EventsInPassing::~EventsInPassing() {
    --eventsInPassing;
}

}  // namespace tresko
