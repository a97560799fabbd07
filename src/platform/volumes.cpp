/*
 * Turns the system's mounted volumes into Volume records and answers questions about such lists:
 * which one is the photo CD, which one holds a path, and whether one can be written to.
 * mountedVolumes reads each listed volume once and fills the space fields only for ready ones. The
 * other functions work only on the lists they are given, so FindPhotoCdDrive can be handed any
 * lister in place of the system's.
 */
#include "platform/volumes.h"

#include <QDir>
#include <QStorageInfo>

#include "platform/program_folder.h"

namespace tresko {

namespace {

// A volume counts as optical by its file system type, compared in lower case, or by a device path
// under /dev/sr or /dev/cdrom; either one is enough.
bool isOptical(const QStorageInfo& storage) {
    const QByteArray type = storage.fileSystemType().toLower();
    const QByteArray device = storage.device();
    return type == "iso9660" || type == "udf" || device.startsWith("/dev/sr") || device.startsWith("/dev/cdrom");
}

// An empty path counts as holding nothing, rather than letting QDir read the current folder;
// subfolders alone do not count as files.
bool holdsAFile(const QString& folder) {
    if (folder.isEmpty()) return false;
    return !QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty();
}

}  // namespace

std::vector<Volume> mountedVolumes() {
    std::vector<Volume> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        Volume volume;
        volume.rootPath = storage.rootPath();
        volume.displayName = storage.displayName();
        volume.optical = isOptical(storage);
        volume.ready = storage.isValid() && storage.isReady();
        volume.readOnly = storage.isReadOnly();
        // Space is asked only of a ready volume; otherwise both fields keep -1.
        if (volume.ready) {
            volume.bytesFree = storage.bytesFree();
            volume.bytesAvailable = storage.bytesAvailable();
        }
        volumes.push_back(volume);
    }
    return volumes;
}

QString FindPhotoCdDrive(const VolumeLister& volumes) {
    QString lastReady;
    // A ready optical volume with a file in its Photos folder wins at once; otherwise each ready
    // one overwrites lastReady, so with two ready discs and no photos the second root is returned.
    for (const Volume& volume : volumes()) {
        if (!volume.optical || !volume.ready) continue;
        if (holdsAFile(findIgnoringCase(volume.rootPath, QStringLiteral("Photos")))) return volume.rootPath;
        lastReady = volume.rootPath;
    }
    return lastReady;
}

bool liesUnder(const QString& root, const QString& path) {
    const QString cleanRoot = QDir::cleanPath(root);
    const QString clean = QDir::cleanPath(path);
    // The added slash keeps /media/cd from claiming /media/cd2; a root already ending in a slash,
    // such as /, is used as it is, so every absolute path lies under it.
    return clean == cleanRoot || clean.startsWith(cleanRoot.endsWith(u'/') ? cleanRoot : cleanRoot + u'/');
}

std::optional<Volume> volumeHolding(const std::vector<Volume>& volumes, const QString& path) {
    std::optional<Volume> holding;
    for (const Volume& volume : volumes) {
        // Deepest means the longest cleaned root: for /home/ann/pics, with / and /home both
        // mounted, /home (5 characters) beats / (1), and a tie keeps the earlier volume.
        const qsizetype depth = QDir::cleanPath(volume.rootPath).size();
        if (liesUnder(volume.rootPath, path) && (!holding || depth > QDir::cleanPath(holding->rootPath).size()))
            holding = volume;
    }
    return holding;
}

// An unknown size of -1 passes these checks, so only a known zero marks the space as used up.
bool isWritableVolume(const Volume& volume) {
    // The space of a volume that is not ready is never asked for.
    return volume.ready && !volume.readOnly && volume.bytesFree != 0 && volume.bytesAvailable != 0;
}

}  // namespace tresko
