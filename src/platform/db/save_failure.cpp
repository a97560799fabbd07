/*
 * Turns a DbError into text for the user. whyNotSaved and whyNotRead pick the wording by SQLite
 * result code first, then by a full disk, then by an I/O failure or a system error number.
 * withTechnicalReason then appends the database's own message. When no case matches, the user sees
 * only that message. saveFailureText puts the name of the change in front, and failureReason uses
 * the save wording for a DbError and the exception's own text for anything else; `again` is
 * spliced into each sentence as the user's next step.
 */
#include "platform/db/save_failure.h"

#include <sqlite3.h>

#include <cstring>

#include "platform/db/db_error.h"
#include "platform/db/system_error.h"

namespace tresko::db {

namespace {

QString locked(const QString& again) {
    return QStringLiteral("Another program is using the photo album and keeps it locked.\n"
                          "Close that program (an SQLite browser or a backup program, say) and %1.").arg(again);
}

// Any other failure of the disk: the system's own reason says which. `done` is what the disk
// could not do ("write", "read"), `then` what follows the user's next try.
QString failingDisk(const DbError& error, const QString& done, const QString& again, const QString& then) {
    const int system = error.systemError();
    // Only an I/O failure, or an error that carries a system error number, counts here; anything
    // else yields empty text, so the caller shows the database's message alone.
    if (error.code() != SQLITE_IOERR && system == 0) return {};
    const QString reason = system ? QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(system))) : QString();
    return QStringLiteral("The disk that holds the photo album could not %1 it%2.\n"
                          "Make sure the disk is there and working (a removed or failing disk, say) and %3%4.")
        .arg(done, reason, again, then);
}

// Appended after `again` by saves: with the default, the read-only text ends "Allow writing to it
// and save again; until then nothing you change is kept."
const QString kNothingKept = QStringLiteral("; until then nothing you change is kept");

QString whyNotSaved(const DbError& error, const QString& again) {
    switch (error.code()) {
    case SQLITE_READONLY:
        return QStringLiteral("The photo album file may not be written (it is read-only, or on a disk that is).\n"
                              "Allow writing to it and %1%2.").arg(again, kNothingKept);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return locked(again);
    default:
        // A full disk is tested before the generic disk text, since it may arrive as an I/O error
        // whose system error number says there is no space.
        if (diskFull(error)) return diskFullText(again);
        return failingDisk(error, QStringLiteral("write"), again, kNothingKept);
    }
}

QString whyNotRead(const DbError& error, const QString& again) {
    switch (error.code()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return locked(again);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        // The session's start took away the mark of a clean exit, so the next start checks the file.
        return QStringLiteral("The photo album file is damaged.\n"
                              "End Tresko and start it again: it checks the album and offers to restore it from its backup.");
    default:
        if (diskFull(error)) return diskFullText(again);
        // Reads pass an empty `then`, so their text ends right after the user's next try.
        return failingDisk(error, QStringLiteral("read"), again, {});
    }
}

QString withTechnicalReason(const QString& why, const DbError& error) {
    if (why.isEmpty()) return error.message();
    return QStringLiteral("%1\n\nTechnical reason: %2").arg(why, error.message());
}

}  // namespace

QString diskFullText(const QString& again) {
    return QStringLiteral("The disk that holds the photo album is full.\nMake room on it and %1.").arg(again);
}

QString saveFailureReason(const DbError& error, const QString& again) {
    return withTechnicalReason(whyNotSaved(error, again), error);
}

QString readFailureReason(const DbError& error, const QString& again) {
    return withTechnicalReason(whyNotRead(error, again), error);
}

QString failureReason(const std::exception& error) {
    if (const auto* dbError = dynamic_cast<const DbError*>(&error)) return saveFailureReason(*dbError);
    return QString::fromLocal8Bit(error.what());
}

QString saveFailureText(const QString& what, const DbError& error, const QString& again) {
    return QStringLiteral("%1 could not be saved.\n%2").arg(what, saveFailureReason(error, again));
}

}  // namespace tresko::db
