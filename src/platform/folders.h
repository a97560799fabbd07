// Making folders with the system's reason when it cannot be done, which QDir::mkpath keeps
// to itself.
#pragma once

#include <QString>

namespace tresko {

// Makes the folder and any missing folder above it; true when it is there after. Otherwise
// *reason holds the system's words (without the folder's name).
bool makeFolder(const QString& path, QString* reason);

}  // namespace tresko
