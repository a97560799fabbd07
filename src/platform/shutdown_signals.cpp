#include "platform/shutdown_signals.h"

#include <QProcess>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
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
// The block also passes across exec, so every program started from here gets the mask this
// process was given back: by fork's child handler (libraries' helpers, startDetached) and by
// releaseShutdownSignals for a QProcess, which Qt starts without fork().

namespace tresko {

namespace {

sigset_t givenMask;  // the mask the process was started with
bool held = false;

sigset_t shutdownSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

// Runs in a new child between its fork and its exec: async-signal-safe calls only.
void restoreGivenMask() {
    if (held) pthread_sigmask(SIG_SETMASK, &givenMask, nullptr);
}

}  // namespace

void holdShutdownSignals() {
    const sigset_t shutdown = shutdownSignals();
    if (const int failed = pthread_sigmask(SIG_BLOCK, &shutdown, &givenMask); failed != 0) {
        qCWarning(logPlatform) << "SIGTERM and SIGINT could not be blocked:" << std::strerror(failed);
        return;
    }
    held = true;
    if (const int failed = pthread_atfork(nullptr, nullptr, restoreGivenMask); failed != 0)
        qCWarning(logPlatform) << "Forked children keep SIGTERM and SIGINT blocked:" << std::strerror(failed);
}

bool onShutdownSignal(QObject* context, std::function<void()> onSignal) {
    const sigset_t shutdown = shutdownSignals();
    const int descriptor = ::signalfd(-1, &shutdown, SFD_NONBLOCK | SFD_CLOEXEC);
    if (descriptor < 0) {
        qCWarning(logPlatform) << "SIGTERM and SIGINT cannot be read:" << std::strerror(errno);
        return false;
    }
    auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, context);
    QObject::connect(notifier, &QObject::destroyed, [descriptor] { ::close(descriptor); });
    QObject::connect(notifier, &QSocketNotifier::activated, context, [descriptor, onSignal = std::move(onSignal)] {
        signalfd_siginfo arrived;
        bool any = false;
        while (::read(descriptor, &arrived, sizeof arrived) == static_cast<ssize_t>(sizeof arrived)) any = true;
        if (any) onSignal();
    });
    return true;
}

void releaseShutdownSignals(QProcess& child) {
    child.setChildProcessModifier(restoreGivenMask);
}

}  // namespace tresko
