#include "output/export/whole_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "output/export/stop_point.h"
#include "platform/logging.h"

namespace tresko {

namespace {

const QString kMarker = QStringLiteral(".tresko-export");
const QByteArray kMarkerText = "Written by Tresko. When Tresko writes this folder again, it replaces it whole.\r\n";

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Written straight to its name (not beside it and renamed): the file counts from the moment
// it exists, so no moment leaves a folder of ours unmarked but for the empty one mkdir made.
bool writeMarker(const QString& folder, QString* error) {
    QFile marker(QDir(folder).filePath(kMarker));
    if (marker.open(QIODevice::WriteOnly) && marker.write(kMarkerText) == kMarkerText.size() && marker.flush()) return true;
    *error = QStringLiteral("Could not write %1: %2").arg(shown(marker.fileName()), marker.errorString());
    return false;
}

// Removes a folder of ours with everything in it, the marker last, so that what a kill
// leaves of it is still known as ours.
bool removeOurs(const QString& folder) {
    QDir dir(folder);
    bool removed = true;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.fileName() == kMarker) continue;
        const bool gone = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath());
        removed = gone && removed;
    }
    stopPoint(QStringLiteral("whole-folder:emptied"));
    if (!removed) return false;
    return (!QFileInfo::exists(dir.filePath(kMarker)) || dir.remove(kMarker)) && QDir().rmdir(folder);
}

// A leftover beside the place is ours to clear when it holds the marker, or nothing at all.
bool isOurLeftover(const QString& folder) {
    return QFileInfo(folder).isDir() && (WholeFolder::isMarked(folder) || QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

QString notOurs(const QString& folder) {
    return QStringLiteral("%1 is in the way, and Tresko did not write it. Please move it away, then try again.").arg(shown(folder));
}

}  // namespace

bool WholeFolder::isMarked(const QString& folder) {
    return QFileInfo(QDir(folder).filePath(kMarker)).isFile();
}

bool WholeFolder::leftBeside() const {
    return QFileInfo::exists(staging()) || QFileInfo::exists(earlier());
}

bool WholeFolder::recover(QString* error) const {
    if (QFileInfo::exists(earlier())) {
        if (!isOurLeftover(earlier())) {
            *error = notOurs(earlier());
            return false;
        }
        // Only a stop between moving the earlier folder aside and putting the new one in
        // its place leaves the place empty: the earlier folder is whole, and goes back.
        if (!QFileInfo::exists(place_)) {
            if (!QDir().rename(earlier(), place_)) {
                *error = QStringLiteral("%1 could not be put back in its place %2.").arg(shown(earlier()), shown(place_));
                return false;
            }
        } else if (!removeOurs(earlier())) {
            *error = QStringLiteral("Could not remove %1, left by a write that was cut short.").arg(shown(earlier()));
            return false;
        }
    }
    if (QFileInfo::exists(staging())) {
        if (!isOurLeftover(staging())) {
            *error = notOurs(staging());
            return false;
        }
        if (!removeOurs(staging())) {
            *error = QStringLiteral("Could not remove %1, left by a write that was cut short.").arg(shown(staging()));
            return false;
        }
    }
    return true;
}

bool WholeFolder::begin(QString* error) const {
    if (!QDir().mkpath(staging())) {
        *error = QStringLiteral("Could not make the folder %1.").arg(shown(staging()));
        return false;
    }
    if (!writeMarker(staging(), error)) return false;
    stopPoint(QStringLiteral("whole-folder:begun"));
    return true;
}

bool WholeFolder::finish(QString* error) const {
    const bool hadEarlier = QFileInfo::exists(place_);
    if (hadEarlier) {
        // Marked before it moves aside, so that a stop from here on knows it for ours.
        if (!isMarked(place_) && !writeMarker(place_, error)) return false;
        if (!QDir().rename(place_, earlier())) {
            *error = QStringLiteral("%1 could not be moved aside for the new one; it is kept as it was.").arg(shown(place_));
            return false;
        }
        stopPoint(QStringLiteral("whole-folder:earlier-aside"));
    }
    if (!QDir().rename(staging(), place_)) {
        *error = QStringLiteral("The new folder could not take the place of %1.").arg(shown(place_));
        if (hadEarlier && !QDir().rename(earlier(), place_))
            *error += QStringLiteral(" The earlier one is whole in %1 and goes back at the next try.").arg(shown(earlier()));
        return false;
    }
    stopPoint(QStringLiteral("whole-folder:in-place"));
    if (hadEarlier && !removeOurs(earlier()))
        qCWarning(logOutput) << "could not remove the replaced" << earlier() << "; the next write to" << place_ << "does";
    return true;
}

void WholeFolder::abandon() const {
    if (isOurLeftover(staging()) && !removeOurs(staging()))
        qCWarning(logOutput) << "could not remove" << staging() << "; the next write to" << place_ << "does";
}

}  // namespace tresko
