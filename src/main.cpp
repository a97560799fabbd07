// Tresko: a family photo album.
#include <QApplication>
#include <QScreen>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

#include "browsing/search_window.h"
#include "browsing/sub_album_editor.h"
#include "browsing/viewer_window.h"
#include "editing/data_editor_openers.h"
#include "media/scan_window_openers.h"
#include "shell/app_context.h"
#include "shell/main_window.h"
#include "platform/message_box.h"
#include "shell/program_font.h"
#include "shell/program_icon.h"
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
    // GStreamer plays MIDI through its FluidSynth decoder; Qt's other backend cannot.
    ::setenv("QT_MEDIA_BACKEND", "gstreamer", 0);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tresko"));
    tresko::useProgramFont();
    const QString programFolder = QApplication::applicationDirPath();

    tresko::useProgramIcon(tresko::ProgramFolder(programFolder));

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

    tresko::AppContext context(programFolder);
    if (!context.store.start(tresko::askWith(nullptr))) return 1;

    tresko::MDIForm1 window(context);
    if (!window.load()) return 1;
    tresko::wireScanWindow(context);
    tresko::wireDataEditor(context, window);
    tresko::wireSearch(context, window);
    tresko::wireViewer(context, window);
    tresko::wireSubAlbumEditor(context, window);
    QObject::connect(&instance, &tresko::SingleInstance::raiseRequested, &window, &tresko::MDIForm1::bringToFront);
    QObject::connect(&window, &tresko::MDIForm1::exitStarting, &instance, &tresko::SingleInstance::announceExit);
    closeOnTerminate(window);
    // Maximised even where no window manager does it for us.
    if (const QScreen* screen = QApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    const int result = QApplication::exec();
    return window.shutDownSucceeded() ? result : 1;
}
