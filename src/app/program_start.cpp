#include "app/program_start.h"

#include <QApplication>
#include <QScreen>

#include <cstdlib>

#include "browsing/search_openers.h"
#include "browsing/sub_album_editor_openers.h"
#include "browsing/viewer_openers.h"
#include "browsing/zoom_openers.h"
#include "editing/batch_editor_openers.h"
#include "editing/data_editor_openers.h"
#include "media/add_audio_openers.h"
#include "media/scan_window_openers.h"
#include "output/print_openers.h"
#include "output/send_mail_openers.h"
#include "output/export_openers.h"
#include "platform/message_box.h"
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

std::unique_ptr<RunningProgram> startProgram(const QString& programFolder) {
    auto program = std::make_unique<RunningProgram>(programFolder);
    AppContext& context = program->context;
    if (!context.store.start(askWith(nullptr))) return nullptr;

    program->window = std::make_unique<MDIForm1>(context);
    MDIForm1& window = *program->window;
    if (!window.load()) return nullptr;
    wireScanWindow(context);
    wireAddAudio(context);
    wireSendMail(context);
    wireDataEditor(context, window);
    wireBatchEditor(context);
    wireSearch(context, window);
    wireViewer(context, window);
    wireZoom(context, window);
    wireSubAlbumEditor(context, window);
    wirePrinting(context, window);
    wireExport(context, window);
    wireExportDesigner(context, window);
    // Maximised even where no window manager does it for us.
    if (const QScreen* screen = QApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return program;
}

}  // namespace tresko
