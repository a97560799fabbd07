#include "platform/db/save_failure.h"

#include <sqlite3.h>

#include <cstring>

#include "platform/db/db_error.h"
#include "platform/db/system_error.h"

namespace tresko::db {

namespace {

QString whyAndWhatToDo(const DbError& error, const QString& again) {
    switch (error.code()) {
    case SQLITE_READONLY:
        return QStringLiteral("The photo album file may not be written (it is read-only, or on a disk that is).\n"
                              "Allow writing to it and %1; until then nothing you change is kept.").arg(again);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Another program is using the photo album and keeps it locked.\n"
                              "Close that program (an SQLite browser or a backup program, say) and %1.").arg(again);
    default:
        if (diskFull(error))
            return QStringLiteral("The disk that holds the photo album is full.\nMake room on it and save again.");
        // Any other failure of the disk: the system's own reason says which.
        if (error.code() == SQLITE_IOERR || systemErrorOf(error) != 0)
            return QStringLiteral("The disk that holds the photo album could not write it%1.\n"
                                  "Make sure the disk is there and working (a removed or failing disk, say) and save again; "
                                  "until then nothing you change is kept.")
                .arg(systemErrorOf(error) ? QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(systemErrorOf(error))))
                                          : QString());
        return {};
    }
}

}  // namespace

QString saveFailureReason(const DbError& error, const QString& again) {
    const QString why = whyAndWhatToDo(error, again);
    if (why.isEmpty()) return error.message();
    return QStringLiteral("%1\n\nTechnical reason: %2").arg(why, error.message());
}

QString failureReason(const std::exception& error) {
    if (const auto* dbError = dynamic_cast<const DbError*>(&error)) return saveFailureReason(*dbError);
    return QString::fromLocal8Bit(error.what());
}

QString saveFailureText(const QString& what, const DbError& error, const QString& again) {
    return QStringLiteral("%1 could not be saved.\n%2").arg(what, saveFailureReason(error, again));
}

}  // namespace tresko::db
