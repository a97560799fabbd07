// A window's save that never ends the program: a database error it raises is told to the user.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace tresko {

// Runs a save of the window's; a database error it raises is told over the window, titled
// with its title: `what` (e.g. "The photo's changes") could not be saved, and why. The
// program goes on. False when the save failed.
bool saveOrTell(QWidget* window, const QString& what, const std::function<void()>& save);

}  // namespace tresko
