/*
 * Keeps one process-wide watcher in a function-local static; each reached step calls it only while
 * one is set.
 */
#include "album/write_steps.h"

#include <utility>

namespace tresko {

namespace {

WriteStepWatcher& watcher() {
    static WriteStepWatcher watching;
    return watching;
}

}  // namespace

void watchWriteSteps(WriteStepWatcher watching) {
    watcher() = std::move(watching);
}

void reachWriteStep(WriteStep step) {
    if (const WriteStepWatcher& watching = watcher()) watching(step);
}

}  // namespace tresko
