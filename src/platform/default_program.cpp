#include "platform/default_program.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace tresko {

bool nav(const QString& navTarget) {
    // A path on disk must not be read as a relative web address.
    const QUrl url = QFileInfo::exists(navTarget) ? QUrl::fromLocalFile(QFileInfo(navTarget).absoluteFilePath())
                                                  : QUrl::fromUserInput(navTarget, QDir::currentPath());
    return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace tresko
