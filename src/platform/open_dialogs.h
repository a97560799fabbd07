// The modal dialogs open now: each runs its own event loop inside the window that opened it,
// so that window must not go while one is open.
#pragma once

namespace tresko {

// Ends every modal dialog open now as its Cancel would, the innermost first. Their event loops
// return once control is back in them. Returns whether any was open.
bool rejectOpenDialogs();

}  // namespace tresko
