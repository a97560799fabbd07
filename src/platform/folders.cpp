/*
 * Makes a folder and its missing parents with std::filesystem. On failure the error code's message
 * becomes *reason, which is written only then.
 */
#include "platform/folders.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace tresko {

bool makeFolder(const QString& path, QString* reason) {
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(path).toStdString(), error);
    if (!error) return true;
    *reason = QString::fromLocal8Bit(error.message());
    return false;
}

}  // namespace tresko
