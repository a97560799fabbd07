#include "platform/program_folder.h"

#include <QDir>
#include <QFileInfo>

namespace tresko {

ProgramFolder::ProgramFolder(const QString& root) : root_(QDir::cleanPath(QDir(root).absolutePath())) {}

QString ProgramFolder::path(const QString& relative) const {
    const QString found = findIgnoringCase(root_, relative);
    return found.isEmpty() ? QDir::cleanPath(root_ + u'/' + relative) : found;
}

QString findIgnoringCase(const QString& base, const QString& relative) {
    const QString exact = QDir::cleanPath(base + u'/' + relative);
    if (QFileInfo::exists(exact)) return exact;
    QString current = QDir::cleanPath(base);
    const QStringList parts = QDir::fromNativeSeparators(relative).split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString direct = current + u'/' + part;
        if (QFileInfo::exists(direct)) {
            current = direct;
            continue;
        }
        const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                            QDir::NoDotAndDotDot);
        QString match;
        for (const QString& entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        }
        if (match.isEmpty()) return {};
        current += u'/' + match;
    }
    return current;
}

}  // namespace tresko
