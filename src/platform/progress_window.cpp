#include "platform/progress_window.h"

#include <QApplication>
#include <QProgressBar>
#include <QScreen>

#include "platform/open_dialogs.h"
#include "platform/twips.h"

namespace tresko {

ProgressWindow::ProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Progress"));
    setWindowTitle(QStringLiteral("Search In Progress"));
    setFixedSize(twipsToPixels(3990), twipsToPixels(945 - 300));  // less the title bar the frame adds
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    setTwipsGeometry(ProgressBar1, QRectF(90, 60, 3690, 510));
}

void ProgressWindow::setValue(int value) {
    ProgressBar1->setValue(value);
    ProgressBar1->repaint();
}

void ProgressWindow::showNow() {
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    show();
    repaint();
    // The work it shows goes on after this: a close that comes now waits for it.
    const EventsInPassing inPassing;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace tresko
