#include "platform/shutdown_signals.h"

#include <QProcess>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "platform/logging.h"

// Why the signals are blocked and read, not caught by a handler: a signal's disposition
// belongs to the whole process, and libraries loaded later change it from threads of their
// own. SANE's backends run their reader as a thread of this process, and a reader written
// for a forked process sets SIGTERM for itself: the test backend's puts it back to the
// default (death) as every scan starts, while the program waits for the picture. A handler
// installed again after each call would be lost again by the next scan's thread, at a moment
// the program does not choose. A blocked signal is never delivered, whatever its disposition
// says: it waits until signalfd reads it here. The block is a thread's own and passes to the
// threads it makes, so it is set before any other thread exists. What it cannot hold: a
// library thread that unblocks the signals itself, or one that sets them to be ignored at the
// moment one waits (that one is dropped).
//
// The block also passes across exec, so every program started from here has the two signals
// released again (as far as the process was given them unblocked): by fork's child handler
// (libraries' helpers, startDetached) and by releaseShutdownSignals for a QProcess, which Qt
// starts without fork(). A program a library starts through posix_spawn keeps them blocked:
// that runs no fork handler, and the program itself starts none that way.
//
// Where no signalfd can be made (a sandbox that refuses it), the signals are caught by a
// handler on the main thread instead, unblocked there alone; that one is lost to a library
// that sets the signals' disposition again, which the block is proof against.

namespace tresko {

namespace {

sigset_t released;  // the two, less those the process was given blocked
bool held = false;
int handlerPipe[2] = {-1, -1};  // written by the handler, read on the event loop

sigset_t shutdownSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

// Runs in a new child between its fork and its exec: async-signal-safe calls only. Whatever
// else the thread that started it blocks stays blocked.
void restoreGivenMask() {
    if (held) pthread_sigmask(SIG_UNBLOCK, &released, nullptr);
}

extern "C" void noteShutdownSignal(int) {
    const int saved = errno;
    const char arrived = 1;
    // A full pipe already holds a signal not yet read: one more adds nothing.
    [[maybe_unused]] const ssize_t written = ::write(handlerPipe[1], &arrived, 1);
    errno = saved;
}

// The read end of the handler's pipe, made and the handler installed on first use; -1, with
// the reason logged, when neither can be.
int caughtSignals() {
    static bool installed = false;
    if (installed) return handlerPipe[0];
    if (handlerPipe[0] < 0 && ::pipe2(handlerPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        qCWarning(logPlatform) << "SIGTERM and SIGINT cannot be caught either:" << std::strerror(errno);
        return -1;
    }
    struct sigaction action {};
    action.sa_handler = noteShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, nullptr) != 0 || ::sigaction(SIGINT, &action, nullptr) != 0) {
        qCWarning(logPlatform) << "SIGTERM and SIGINT cannot be caught either:" << std::strerror(errno);
        return -1;
    }
    // The other threads keep them blocked: they come to this one, where the handler runs
    // beside the event loop.
    const sigset_t shutdown = shutdownSignals();
    pthread_sigmask(SIG_UNBLOCK, &shutdown, nullptr);
    installed = true;
    return handlerPipe[0];
}

// Runs `onSignal` once for all that has arrived, each time `descriptor` has records of
// `recordSize` bytes (at most a signalfd's) to read.
QSocketNotifier* answerReadable(QObject* context, int descriptor, std::size_t recordSize, std::function<void()> onSignal) {
    auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [descriptor, recordSize, onSignal = std::move(onSignal)] {
        signalfd_siginfo arrived;
        bool any = false;
        while (::read(descriptor, &arrived, recordSize) == static_cast<ssize_t>(recordSize)) any = true;
        if (any) onSignal();
    });
    return notifier;
}

}  // namespace

void holdShutdownSignals() {
    const sigset_t shutdown = shutdownSignals();
    sigset_t given;
    if (const int failed = pthread_sigmask(SIG_BLOCK, &shutdown, &given); failed != 0) {
        qCWarning(logPlatform) << "SIGTERM and SIGINT could not be blocked:" << std::strerror(failed);
        return;
    }
    released = shutdown;
    for (const int signal : {SIGTERM, SIGINT})
        if (sigismember(&given, signal) == 1) sigdelset(&released, signal);
    held = true;
    if (const int failed = pthread_atfork(nullptr, nullptr, restoreGivenMask); failed != 0)
        qCWarning(logPlatform) << "Forked children keep SIGTERM and SIGINT blocked:" << std::strerror(failed);
}

bool onShutdownSignal(QObject* context, std::function<void()> onSignal) {
    const sigset_t shutdown = shutdownSignals();
    if (const int descriptor = ::signalfd(-1, &shutdown, SFD_NONBLOCK | SFD_CLOEXEC); descriptor >= 0) {
        QSocketNotifier* notifier = answerReadable(context, descriptor, sizeof(signalfd_siginfo), std::move(onSignal));
        QObject::connect(notifier, &QObject::destroyed, [descriptor] { ::close(descriptor); });
        return true;
    }
    qCWarning(logPlatform) << "SIGTERM and SIGINT cannot be read, and are caught by a handler instead:" << std::strerror(errno);
    // The pipe serves every caller, one after another, for the rest of the run.
    const int caught = caughtSignals();
    if (caught < 0) return false;
    answerReadable(context, caught, 1, std::move(onSignal));
    return true;
}

void releaseShutdownSignals(QProcess& child) {
    child.setChildProcessModifier(restoreGivenMask);
}

}  // namespace tresko
