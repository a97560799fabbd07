// Opening a document, folder or web address with the program the desktop associates with it
// (Help opens its guide this way, and the web export the album it wrote). The desktop's
// opener, xdg-open, says by its exit status whether anything took the target; it may stay
// until the program it started ends, so that answer comes later, never waited for.
#pragma once

#include <QString>

#include <functional>

class QObject;

namespace tresko {

// Hands the target to xdg-open. When xdg-open cannot be started or ends without having opened
// the target, `failed` runs with the reason in a few words, while `receiver` still exists.
void nav(const QString& navTarget, QObject* receiver, std::function<void(const QString& reason)> failed);

}  // namespace tresko
