#include "shell/main_window.h"

#include <QCloseEvent>
#include <QMdiArea>

#include "platform/progress_window.h"
#include "shell/app_context.h"

namespace tresko {

MDIForm1::MDIForm1(AppContext& context, QWidget* parent) : QMainWindow(parent), context_(context) {
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Tresko"));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea_);
    resize(800, 600);
}

bool MDIForm1::load() {
    return context_.store.openSharedRecordsets(this);
}

void MDIForm1::bringToFront() {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void MDIForm1::closeEvent(QCloseEvent* event) {
    if (shutDownDone_) {
        event->accept();
        return;
    }
    // The tool windows close first, each through its own closing step.
    mdiArea_->closeAllSubWindows();
    if (!mdiArea_->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    ProgressWindow progress;
    context_.store.shutDown(progress, this);
    shutDownDone_ = true;
    event->accept();
}

}  // namespace tresko
