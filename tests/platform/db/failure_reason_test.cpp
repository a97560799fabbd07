// What the user is told of a failed save or read of the album, decided by SQLite's result
// code and the system's error number, which every copy of the error keeps.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/db/db_error.h"
#include "platform/db/save_failure.h"
#include "platform/db/system_error.h"

using namespace tresko;

namespace {

// Copying must not drop the system's number. The check runs on the copy pushed into the vector and
// on the copies made for the loop's braced list, and each must still report ENOSPC and count as a
// full disk.
TEST(FailureReason, ACopyOfTheErrorKeepsTheSystemsErrorNumber) {
    // SQLite's code here says only SQLITE_IOERR, so diskFull can be true only by reading the
    // ENOSPC the error carries beside it.
    const std::optional<db::DbError> kept = db::DbError("disk I/O error", SQLITE_IOERR, ENOSPC);
    std::vector<db::DbError> copies;
    copies.push_back(*kept);
    for (const db::DbError& error : {*kept, copies.front()}) {
        EXPECT_EQ(error.systemError(), ENOSPC);
        EXPECT_TRUE(db::diskFull(error));
    }
}

// One case: the error, whether it came from a read or a save, the words the caller passes for the
// next try, and what the user must and must not be told.
struct Told {
    const char* name;
    db::DbError error;
    bool reading;
    // The caller's next step, which closes the advice: "export again" gives "Make room on it and
    // export again."
    QString again;
    QString why;       // the user's words, before the technical reason
    QString notSaid;   // words that belong to another failure
};

TEST(FailureReason, EachSaysWhyAndTheCallersNextTry) {
    // SQLITE_FULL, ENOSPC and EDQUOT all give the same full-disk words, while EIO, a lock and a
    // damaged file each get their own. An EIO read says "could not read" and, unlike an EIO save,
    // warns of nothing lost.
    const std::vector<Told> cases = {
        {"a full disk (SQLite's code)", db::DbError("database or disk is full", SQLITE_FULL), false, "export again",
         "The disk that holds the photo album is full.\nMake room on it and export again.", "save again"},
        {"a full disk (the system's number)", db::DbError("disk I/O error", SQLITE_IOERR, ENOSPC), false,
         "add the files not added again",
         "The disk that holds the photo album is full.\nMake room on it and add the files not added again.", "could not write"},
        {"a disk over its quota", db::DbError("disk I/O error", SQLITE_IOERR, EDQUOT), false, "save again",
         "The disk that holds the photo album is full.\nMake room on it and save again.", "could not write"},
        {"a failing disk", db::DbError("disk I/O error", SQLITE_IOERR, EIO), false, "export again",
         "The disk that holds the photo album could not write it (Input/output error).\n"
         "Make sure the disk is there and working (a removed or failing disk, say) and export again; "
         "until then nothing you change is kept.",
         "save again"},
        {"a read of a locked album", db::DbError("database is locked", SQLITE_BUSY), true, "open the search again",
         "Another program is using the photo album and keeps it locked.\n"
         "Close that program (an SQLite browser or a backup program, say) and open the search again.",
         "save again"},
        {"a read of a failing disk", db::DbError("disk I/O error", SQLITE_IOERR, EIO), true, "try again",
         "The disk that holds the photo album could not read it (Input/output error).\n"
         "Make sure the disk is there and working (a removed or failing disk, say) and try again.",
         "nothing you change is kept"},
        {"a read of a full disk", db::DbError("disk I/O error", SQLITE_IOERR, ENOSPC), true, "try again",
         "The disk that holds the photo album is full.\nMake room on it and try again.", "save"},
        {"a read of a damaged album", db::DbError("database disk image is malformed", SQLITE_CORRUPT), true, "try again",
         "The photo album file is damaged.\nEnd Tresko and start it again: it checks the album and offers to restore it "
         "from its backup.",
         "save"},
    };
    for (const Told& c : cases) {
        SCOPED_TRACE(c.name);
        // The reading flag picks which of the two functions words the case.
        const QString told = c.reading ? db::readFailureReason(c.error, c.again) : db::saveFailureReason(c.error, c.again);
        // Every reason ends with a blank line, "Technical reason: " and the error's own message,
        // such as "disk I/O error" for each SQLITE_IOERR case.
        EXPECT_EQ(told, c.why + "\n\nTechnical reason: " + c.error.message());
        // Catches wording of another failure leaking in; for example, the EDQUOT save must not say
        // "could not write" as the EIO save does.
        EXPECT_FALSE(told.contains(c.notSaid)) << told.toStdString();
    }
}

}  // namespace
