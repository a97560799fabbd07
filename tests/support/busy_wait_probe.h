// What the program shows while one of its connections waits for another program's lock.
// SQLite calls a connection's busy handler at each turn of that wait, on the thread that
// waits: one put in place of the connection's timeout notes the cursor the user sees then,
// and ends the wait at once, the write refused as at the end of the timeout.
#pragma once

#include <QCursor>
#include <QGuiApplication>

#include <sqlite3.h>

#include <optional>
#include <vector>

namespace tresko::test {

class BusyWaitProbe {
public:
    explicit BusyWaitProbe(sqlite3* connection) : connection_(connection) { sqlite3_busy_handler(connection_, &note, this); }
    // Gone, it leaves the connection without any wait: a locked album is refused at once.
    ~BusyWaitProbe() { sqlite3_busy_handler(connection_, nullptr, nullptr); }
    BusyWaitProbe(const BusyWaitProbe&) = delete;
    BusyWaitProbe& operator=(const BusyWaitProbe&) = delete;

    // The cursor over the whole program at each wait; none where it showed its usual ones.
    std::vector<std::optional<Qt::CursorShape>> cursors;

private:
    static int note(void* self, int) {
        const QCursor* shown = QGuiApplication::overrideCursor();
        static_cast<BusyWaitProbe*>(self)->cursors.push_back(shown ? std::optional(shown->shape()) : std::nullopt);
        return 0;
    }

    sqlite3* connection_;
};

}  // namespace tresko::test
