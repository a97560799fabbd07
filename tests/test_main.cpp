// Runs the tests inside a QApplication, which windows and pictures need. Listing the
// tests makes none, so that listing works without a display.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/twips.h"
#include "shell/program_font.h"
#include "support/sane_config.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// SANE's test backend ends each pass's reader thread with an asynchronous cancel; one that
// strikes while the thread hands its malloc cache back at exit leaves the allocator's lock
// taken, and the next scan waits forever. Without the per-thread cache nothing is handed
// back. The allocator reads its settings only as a process starts: the tests start again
// with it set.
constexpr const char* kAllocatorSettings = "glibc.malloc.tcache_count=0";

void restartWithoutThreadCaches(char** argv) {
    const char* now = std::getenv("GLIBC_TUNABLES");
    if (now && std::strcmp(now, kAllocatorSettings) == 0) return;
    ::setenv("GLIBC_TUNABLES", kAllocatorSettings, 1);
    ::execv("/proc/self/exe", argv);
    std::perror("tresko_tests: could not restart with the allocator's settings");  // the tests run on as they are
}

// A test that hangs shows where: shortly before ctest gives up on it (120 s), every thread's
// stack goes to the test's output.
void showStacksOfAHang() {
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(100));
        const std::string command =
            "gdb -p " + std::to_string(::getpid()) + " -batch -ex 'thread apply all bt' 1>&2 2>/dev/null";
        std::fprintf(stderr, "tresko_tests: still running after 100 s; the stacks:\n");
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "tresko_tests: gdb could not show them\n");
    }).detach();
}

}  // namespace

int main(int argc, char** argv) {
    restartWithoutThreadCaches(argv);
    bool listing = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) listing = true;
    }
    ::testing::InitGoogleTest(&argc, argv);
    if (listing) return RUN_ALL_TESTS();
    showStacksOfAHang();

    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QT_MEDIA_BACKEND", "gstreamer", 0);
    QString ownRuntime;
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const QByteArray runtime = QDir::tempPath().toUtf8() + "/tresko-tests-runtime-" + QByteArray::number(::getpid());
        ::setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
        ownRuntime = QString::fromUtf8(runtime);
    }
    // Scanning sees only SANE's test backend as the project sets it up, never this machine's
    // scanners.
    QTemporaryDir ownSane;
    tresko::test::useOwnSaneConfig(ownSane.path());
    // Printing sees only the print server scripts/print_server starts, never this machine's
    // printers: without it, a server that is not there.
    if (!std::getenv("TRESKO_PRINT_QUEUE"))
        ::setenv("CUPS_SERVER", QFile::encodeName(ownSane.filePath(QStringLiteral("no-print-server"))).constData(), 1);
    // Sound plays and records only on the server scripts/sound_server starts, never on this
    // machine's own: without it, a server that is not there, and the sound tests skip.
    if (!std::getenv("TRESKO_SOUND_SERVER"))
        ::setenv("PULSE_SERVER", QFile::encodeName(ownSane.filePath(QStringLiteral("no-sound-server"))).constData(), 1);
    // Qt Multimedia's PulseAudio client can trip its own assertion while it is torn down at
    // exit: the application is left standing and the process ends once the results are in.
    new QApplication(argc, argv);
    // The windows are tested at the size and in the font they are drawn for; a test that shows
    // them on a larger screen says so. Under a real display (the screenshots) the screen decides.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) tresko::setScreenScaleForTests(1);
    tresko::useProgramFont();
    const int result = RUN_ALL_TESTS();
    if (!ownRuntime.isEmpty()) QDir(ownRuntime).removeRecursively();
    ownSane.remove();
    std::fflush(nullptr);
    ::_exit(result);
}
