#include "platform/program_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <filesystem>

namespace tresko {

ProgramFolder::ProgramFolder(const QString& root) : root_(QDir::cleanPath(QDir(root).absolutePath())) {}

QString ProgramFolder::path(const QString& relative) const {
    const QString found = findIgnoringCase(root_, relative);
    return found.isEmpty() ? QDir::cleanPath(root_ + u'/' + relative) : found;
}

namespace {

// A folder's names by their case-folded form. A photo missing from a folder of tens of
// thousands would otherwise cost a full listing of it for every picture shown: the
// names are kept until the folder changes.
QString entryIgnoringCase(const QString& folder, const QString& name) {
    using Stamp = std::filesystem::file_time_type;
    struct Listing {
        Stamp modified;
        QHash<QString, QString> names;
    };
    static QMutex mutex;
    static QHash<QString, Listing> listings;
    std::error_code unknown;
    const Stamp modified = std::filesystem::last_write_time(QFile::encodeName(folder).toStdString(), unknown);
    QMutexLocker lock(&mutex);
    Listing& listing = listings[folder];
    if (unknown || listing.modified != modified) {
        listing.modified = modified;
        listing.names.clear();
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            const QString folded = entry.toCaseFolded();
            if (!listing.names.contains(folded)) listing.names.insert(folded, entry);  // the first in name order
        }
    }
    return listing.names.value(name.toCaseFolded());
}

}  // namespace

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
        const QString match = entryIgnoringCase(current, part);
        if (match.isEmpty()) return {};
        current += u'/' + match;
    }
    return current;
}

}  // namespace tresko
