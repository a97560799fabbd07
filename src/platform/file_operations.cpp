/*
 * Removes files and makes folders with the system calls themselves, so a failure returns the text
 * strerror gives for errno. Success is always an empty string.
 */
#include "platform/file_operations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tresko {

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

QString removeFileReason(const QString& path) {
    // A file that was never there (ENOENT) counts as removed.
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT) return {};
    return systemReason(errno);
}

QString makeFoldersReason(const QString& path) {
    const QFileInfo folder(path);
    if (folder.isDir()) return {};
    if (folder.exists()) return systemReason(ENOTDIR);
    const QString parent = folder.absolutePath();
    // At the root the parent path equals the folder's own, which ends the recursion. A parent that
    // fails stops the walk before this folder is tried.
    if (parent != folder.absoluteFilePath()) {
        if (QString reason = makeFoldersReason(parent); !reason.isEmpty()) return reason;
    }
    if (::mkdir(QFile::encodeName(folder.absoluteFilePath()).constData(), 0777) == 0 || errno == EEXIST) return {};
    return systemReason(errno);
}

QString notRemovedLine(const QString& path, const QString& reason) {
    return QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(path), reason);
}

}  // namespace tresko
