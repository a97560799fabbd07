// The modal dialogs open now: each runs its own event loop inside the window that opened it,
// so that window must not go while one is open, nor while one that has hidden itself still
// runs the code of its exec().
#pragma once

namespace tresko {

// Notes, from now on, the event-loop level each modal window's own loop runs at, so that
// closeMustWait() knows which dialogs' exec() are still on the stack. Called once the
// application exists, before the dialogs it is to know of open; later calls change nothing.
void watchModalLoops();

// Ends every modal dialog shown now as its Cancel would, the innermost first. Their event
// loops return once control is back in them.
void rejectOpenDialogs();

// Whether a close that came now must be put off and tried again: some dialog's exec() is still
// on the stack, shown or hidden by its own code on its way out, or the events are being
// processed in passing (EventsInPassing). The code under it goes on once the close's event
// returns, with whatever the close would have deleted.
bool closeMustWait();

// While one lives, the events this thread processes are processed in passing, by code that
// goes on with its work afterwards (a progress window painting itself): a close that comes in
// them is put off until that code is done.
class EventsInPassing {
public:
    EventsInPassing();
    ~EventsInPassing();
    EventsInPassing(const EventsInPassing&) = delete;
    EventsInPassing& operator=(const EventsInPassing&) = delete;
};

}  // namespace tresko
