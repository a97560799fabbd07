// Tresko: a family photo album.
#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/message_box.h"
#include "app/program_start.h"
#include "shell/single_instance.h"

namespace {

int signalPipe[2] = {-1, -1};

void onTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// A session ending (SIGTERM) or Ctrl+C closes the main window like Quit, so the
// album is compacted and backed up as at every exit.
void closeOnTerminate(tresko::MDIForm1& window) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char byte;
        [[maybe_unused]] const auto read = ::read(signalPipe[0], &byte, 1);
        window.close();
    });
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    tresko::setUpProcess();
    QApplication app(argc, argv);
    const QString programFolder = QApplication::applicationDirPath();
    tresko::setUpApplication(programFolder);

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
    if (!program) return 1;
    tresko::MDIForm1& window = *program->window;
    QObject::connect(&instance, &tresko::SingleInstance::raiseRequested, &window, &tresko::MDIForm1::bringToFront);
    QObject::connect(&window, &tresko::MDIForm1::exitStarting, &instance, &tresko::SingleInstance::announceExit);
    closeOnTerminate(window);
    const int result = QApplication::exec();
    return window.shutDownSucceeded() ? result : 1;
}
