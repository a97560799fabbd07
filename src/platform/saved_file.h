// Writing a whole file safely: the bytes go to a file beside the target, which takes the
// target's name only once every byte is written and on the disk.
#pragma once

#include <QByteArray>
#include <QString>

namespace tresko {

// Writes `bytes` as the file at `path`, replacing any file of that name only on success.
// A full disk or any short write fails, leaves the old file whole, and gives the reason in
// *reason (the system's words, without the file's name).
bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* reason);

}  // namespace tresko
