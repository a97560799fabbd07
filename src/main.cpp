// Tresko: a family photo album.
#include <QApplication>
#include <QTimer>

#include <memory>

#include "platform/message_box.h"
#include "platform/open_dialogs.h"
#include "platform/shutdown_signals.h"
#include "app/program_start.h"
#include "shell/single_instance.h"

int main(int argc, char** argv) {
    // Before any thread exists, so that every thread keeps them blocked for the whole run.
    tresko::holdShutdownSignals();
    tresko::setUpProcess();
    QApplication app(argc, argv);
    const QString programFolder = QApplication::applicationDirPath();
    tresko::setUpApplication(programFolder);

    // A session that ends while the program starts ends the start: each question the start asks
    // then, and any it asks after, is answered as its No or Cancel would be, so nothing it asked
    // about is done. The main window, once up, takes the signals over.
    bool endAsked = false;
    QTimer laterQuestions;
    laterQuestions.setInterval(50);
    QObject::connect(&laterQuestions, &QTimer::timeout, [] { tresko::rejectOpenDialogs(); });
    auto startWatch = std::make_unique<QObject>();
    tresko::onShutdownSignal(startWatch.get(), [&endAsked, &laterQuestions] {
        endAsked = true;
        tresko::rejectOpenDialogs();
        laterQuestions.start();
    });

    tresko::SingleInstance instance(programFolder);
    switch (instance.start()) {
        case tresko::SingleInstance::Start::Opened:
            break;
        case tresko::SingleInstance::Start::HandedOver:
            QApplication::setApplicationName(QStringLiteral("Tresko2"));
            return 0;
        case tresko::SingleInstance::Start::Unreachable:
            tresko::showMessage(nullptr, instance.unreachableMessage(), {}, tresko::MessageButtons::Ok,
                                tresko::MessageIcon::Critical);
            return 1;
    }

    const std::unique_ptr<tresko::RunningProgram> program = tresko::startProgram(programFolder);
    startWatch.reset();
    laterQuestions.stop();
    if (!program) return 1;
    tresko::MDIForm1& window = *program->window;
    QObject::connect(&instance, &tresko::SingleInstance::raiseRequested, &window, &tresko::MDIForm1::bringToFront);
    QObject::connect(&window, &tresko::MDIForm1::exitStarting, &instance, &tresko::SingleInstance::announceExit);
    tresko::closeOnShutdownSignal(window);
    if (endAsked) QTimer::singleShot(0, &window, &tresko::MDIForm1::endSession);
    const int result = QApplication::exec();
    return window.shutDownSucceeded() ? result : 1;
}
