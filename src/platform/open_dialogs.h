// The modal dialogs open now: each runs its own event loop inside the window that opened it,
// so that window must not go while one is open.
#pragma once

namespace tresko {

// Notes, from now on, the event-loop level each modal window's own loop runs at, which
// rejectOpenDialogs() reports. Called once the application exists, before the dialogs it is
// to know of open; later calls change nothing.
void watchModalLoops();

// Ends every modal dialog open now as its Cancel would, the innermost first. Their event loops
// return once control is back in them. Returns the event-loop level the outermost one's own
// loop runs at: once the thread's loop level is below it, every dialog ended has returned from
// its exec(). 0 when none was open.
int rejectOpenDialogs();

}  // namespace tresko
