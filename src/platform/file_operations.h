// Removing files and making folders, and knowing why one could not be: the system's reason,
// so a message can name it (a full disk, a read-only folder, a disk gone).
#pragma once

#include <QString>

namespace tresko {

// Removes the file. Empty when it is gone (also when it was never there); else the
// system's reason, without the file's name.
QString removeFileReason(const QString& path);

// Makes the folder and any missing folder above it. Empty when it is there; else the
// system's reason, without the folder's name.
QString makeFoldersReason(const QString& path);

// The file's name and the reason, as a line of a message listing what could not be removed.
QString notRemovedLine(const QString& path, const QString& reason);

}  // namespace tresko
