// SIGTERM (a session ending) and SIGINT (Ctrl+C), held by the program for the whole run
// whatever a library loaded later does with signals, and handed to the event loop.
#pragma once

#include <functional>

class QObject;
class QProcess;

namespace tresko {

// Blocks SIGTERM and SIGINT in the calling thread, which must be the process's only thread
// yet (first thing in main): every thread made after it inherits the block. Until
// onShutdownSignal is called, one that arrives waits.
void holdShutdownSignals();

// Runs `onSignal` on the calling thread's event loop, while `context` lives, each time
// SIGTERM or SIGINT arrives. Called from the main thread. Where the signals cannot be read
// from a descriptor, a handler catches them instead. False, with the reason logged, when
// neither can be done: they then wait unanswered.
bool onShutdownSignal(QObject* context, std::function<void()> onSignal);

// A program this one starts gets the signal mask this process was given, not the block:
// `child` starts with it. Qt starts a QProcess without fork(), so fork's own handlers do
// not reach it.
void releaseShutdownSignals(QProcess& child);

}  // namespace tresko
