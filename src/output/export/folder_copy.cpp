/*
 * Copies files and folder trees over what the target holds: copyFolderInto walks the source's
 * entries, recursing into folders and handing each file to copyReplacing, which removes the old
 * target before copying.
 */
#include "output/export/folder_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tresko {

bool copyReplacing(const QString& source, const QString& target, QString* error) {
    // QFile::copy does not overwrite an existing file, so the target is removed first; a removal
    // that fails stops before any copy.
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        *error = QStringLiteral("Could not replace %1.").arg(QDir::toNativeSeparators(target));
        return false;
    }
    QFile file(source);
    if (file.copy(target)) return true;
    *error = QStringLiteral("Could not copy %1 to %2: %3")
                 .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target), file.errorString());
    return false;
}

bool copyFolderInto(const QString& source, const QString& target, QString* error, const QStringList& leaveOut) {
    if (!QDir().mkpath(target)) {
        *error = QStringLiteral("Could not make the folder %1.").arg(QDir::toNativeSeparators(target));
        return false;
    }
    const QDir from(source);
    // Hidden and system entries are copied too; leaveOut applies only at the top level, since the
    // recursive call passes none.
    for (const QFileInfo& entry : from.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (leaveOut.contains(entry.fileName(), Qt::CaseInsensitive)) continue;
        const QString to = QDir(target).filePath(entry.fileName());
        const bool copied = entry.isDir() ? copyFolderInto(entry.filePath(), to, error) : copyReplacing(entry.filePath(), to, error);
        if (!copied) return false;
    }
    return true;
}

}  // namespace tresko
