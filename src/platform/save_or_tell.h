// A window's save that never ends the program: a database error it raises is told to the user.
#pragma once

#include <QString>

#include <functional>

#include "platform/message.h"

class QWidget;

namespace tresko {

// Where the window's own title and a warning do not fit the message of a failed save.
struct SaveTelling {
    QString title;  // empty: the window's title
    MessageIcon icon = MessageIcon::Warning;
    QString again = QStringLiteral("save again");  // the user's next try, once the cause is put right
};

// Runs a save of the window's; a database error it raises is told over the window: `what`
// (e.g. "The photo's changes") could not be saved, and why. The program goes on. False when
// the save failed.
bool saveOrTell(QWidget* window, const QString& what, const std::function<void()>& save, const SaveTelling& telling = {});

// The same for a change told in its own words: `notDone` (e.g. "The photos could not be
// deleted:") is the first line of the message, why the second.
bool changeOrTell(QWidget* window, const QString& notDone, const std::function<void()>& change,
                  const SaveTelling& telling = {});

}  // namespace tresko
