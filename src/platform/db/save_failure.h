// What the user is told when a change could not be written to the album (or the album could
// not be read): what was not done, why in the user's words where the reason is one the user
// can do something about, and the database's own reason after it.
#pragma once

#include <QString>

#include <exception>

namespace tresko::db {

class DbError;

// Why, in the user's words and with what to do where the user can do something about it,
// then the database's own reason; or only the latter. `again` names the user's next try.
QString saveFailureReason(const DbError& error, const QString& again = QStringLiteral("save again"));

// The same for a read of the album that failed: why it could not be read and what to do.
QString readFailureReason(const DbError& error, const QString& again = QStringLiteral("try again"));

// The same for any failure of a save: the database's in the user's words, another's own text.
QString failureReason(const std::exception& error);

// That the disk that holds the album is full, and to make room on it and then `again`: for
// the album's own files as for the album.
QString diskFullText(const QString& again);

// "<what> could not be saved." and the reason; `what` names the change, e.g. "The photo's changes".
QString saveFailureText(const QString& what, const DbError& error, const QString& again = QStringLiteral("save again"));

}  // namespace tresko::db
