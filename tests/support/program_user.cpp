// A user of the real program, preloaded into it (LD_PRELOAD) by a test that starts build's
// tresko: once the main window is up it opens the data editor (Build Album) and clicks Add
// From Scanner, and says on the program's standard output "scan shown" when the scan window
// shows its picture. With TRESKO_USER_CLOSES_SCAN set it then clicks the window's Close and
// says "scan closed" once the window is gone. With TRESKO_USER_READS_QUESTION set it only
// says "question shown" when a message box asks something, and leaves it unanswered; with
// TRESKO_USER_WAITS_FOR_WINDOW, only "window shown" once the main window is up; with
// TRESKO_USER_QUITS, it chooses File > Quit once the main window is up and then says
// "question shown" when a message box asks something, leaving it unanswered. It finds
// everything by name, as the tests do.
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

QWidget* shownWidget(const char* name) {
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == QLatin1String(name) && widget->isVisible()) return widget;
    return nullptr;
}

void say(const char* what) {
    std::printf("%s\n", what);
    std::fflush(stdout);
}

enum class Step { ReadQuestion, WaitForWindow, Quit, BuildAlbum, AddFromScanner, WaitForPicture, WaitForClose, Done };

// A click that opens a modal window returns only when it closes, and a timer does not fire
// again while its own call runs: the click comes after the step, from the event loop.
void clickLater(QPushButton* button) {
    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
}

// Each step waits for what the user would wait to see.
void takeNextStep(Step& step) {
    switch (step) {
        case Step::ReadQuestion:
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (qobject_cast<QMessageBox*>(window) && window->isVisible()) {
                    say("question shown");
                    step = Step::Done;
                    return;
                }
            }
            return;
        case Step::WaitForWindow:
        case Step::Quit:
        case Step::BuildAlbum:
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* build = window->findChild<QAction*>(QStringLiteral("mnuBuildAlbum"));
                if (build && window->isVisible() && build->isEnabled()) {
                    if (step == Step::WaitForWindow) {
                        say("window shown");
                        step = Step::Done;
                        return;
                    }
                    if (step == Step::Quit) {
                        // The exit runs inside the click, and its question with it.
                        auto* quit = window->findChild<QAction*>(QStringLiteral("mnuQuit"));
                        QTimer::singleShot(0, quit, &QAction::trigger);
                        step = Step::ReadQuestion;
                        return;
                    }
                    step = Step::AddFromScanner;
                    build->trigger();
                    return;
                }
            }
            return;
        case Step::AddFromScanner:
            if (QWidget* editor = shownWidget("DBeditor")) {
                auto* add = editor->findChild<QPushButton*>(QStringLiteral("Command13"));
                if (!add || !add->isVisible() || !add->isEnabled()) return;
                step = Step::WaitForPicture;
                clickLater(add);
            }
            return;
        case Step::WaitForPicture:
            if (QWidget* scan = shownWidget("Scan")) {
                // Auto Levels comes on with the picture.
                auto* autoLevels = scan->findChild<QPushButton*>(QStringLiteral("Command10"));
                if (!autoLevels || !autoLevels->isEnabled()) return;
                say("scan shown");
                step = qEnvironmentVariableIsSet("TRESKO_USER_CLOSES_SCAN") ? Step::WaitForClose : Step::Done;
                if (step == Step::WaitForClose)
                    clickLater(scan->findChild<QPushButton*>(QStringLiteral("BtnClose")));
            }
            return;
        case Step::WaitForClose:
            if (!shownWidget("Scan")) {
                step = Step::Done;
                say("scan closed");
            }
            return;
        case Step::Done:
            return;
    }
}

void startUsing() {
    auto* timer = new QTimer(QCoreApplication::instance());
    auto* step = new Step(qEnvironmentVariableIsSet("TRESKO_USER_READS_QUESTION")      ? Step::ReadQuestion
                          : qEnvironmentVariableIsSet("TRESKO_USER_WAITS_FOR_WINDOW") ? Step::WaitForWindow
                          : qEnvironmentVariableIsSet("TRESKO_USER_QUITS")            ? Step::Quit
                                                                                      : Step::BuildAlbum);
    QObject::connect(timer, &QTimer::timeout, [step] { takeNextStep(*step); });
    timer->start(50);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startUsing)
