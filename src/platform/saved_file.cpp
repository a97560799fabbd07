#include "platform/saved_file.h"

#include <QSaveFile>

namespace tresko {

bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* reason) {
    // Unbuffered, because Qt's buffered flush on commit takes a short write (a disk filling
    // up part way) for success and renames a cut-off file into place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *reason = file.errorString();
        return false;
    }
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        // A short write has no error of its own; writing the rest gives the system's reason.
        if (written >= 0) file.write(bytes.mid(written));
        *reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

}  // namespace tresko
