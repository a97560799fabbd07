// Opening a document, folder or web address with the program the desktop associates
// with it (the web export opens the album it wrote this way).
#pragma once

#include <QString>

namespace tresko {

// Hands the target to the desktop's default handler; false when none took it.
bool nav(const QString& navTarget);

}  // namespace tresko
