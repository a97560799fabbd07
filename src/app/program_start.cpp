#include "app/program_start.h"

#include <QApplication>
#include <QScreen>

#include <cstdlib>

#include "app/window_wiring.h"
#include "output/export/stopped_exports.h"
#include "platform/message_box.h"
#include "platform/shutdown_signals.h"
#include "shell/program_font.h"
#include "shell/program_icon.h"

namespace tresko {

void setUpProcess() {
    // GStreamer plays MIDI through its FluidSynth decoder; Qt's other backend cannot.
    ::setenv("QT_MEDIA_BACKEND", "gstreamer", 0);
}

void setUpApplication(const QString& programFolder) {
    QApplication::setApplicationName(QStringLiteral("Tresko"));
    useProgramFont();
    useProgramIcon(ProgramFolder(programFolder));
}

std::unique_ptr<MDIForm1> loadMainWindow(AppContext& context) {
    if (!context.store.start(askWith(nullptr))) return nullptr;
    // With the album's own unfinished writes finished by its start: the web albums an export
    // stopped on the way are made whole or taken back before anything can export again.
    finishStoppedExports(context.data.AlbumDB);
    auto window = std::make_unique<MDIForm1>(context);
    if (!window->load()) return nullptr;
    wireWindows(context, *window);
    return window;
}

std::unique_ptr<RunningProgram> startProgram(const QString& programFolder) {
    auto program = std::make_unique<RunningProgram>(programFolder);
    program->window = loadMainWindow(program->context);
    if (!program->window) return nullptr;
    MDIForm1& window = *program->window;
    // Maximised even where no window manager does it for us.
    if (const QScreen* screen = QApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return program;
}

void closeOnShutdownSignal(MDIForm1& window) {
    onShutdownSignal(&window, [&window] { window.endSession(); });
}

}  // namespace tresko
