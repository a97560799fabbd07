#include "platform/volumes.h"

#include <QDir>
#include <QStorageInfo>

#include "platform/program_folder.h"

namespace tresko {

namespace {

bool isOptical(const QStorageInfo& storage) {
    const QByteArray type = storage.fileSystemType().toLower();
    const QByteArray device = storage.device();
    return type == "iso9660" || type == "udf" || device.startsWith("/dev/sr") || device.startsWith("/dev/cdrom");
}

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
        volumes.push_back(volume);
    }
    return volumes;
}

QString FindPhotoCdDrive(const VolumeLister& volumes) {
    QString lastReady;
    for (const Volume& volume : volumes()) {
        if (!volume.optical || !volume.ready) continue;
        if (holdsAFile(findIgnoringCase(volume.rootPath, QStringLiteral("Photos")))) return volume.rootPath;
        lastReady = volume.rootPath;
    }
    return lastReady;
}

}  // namespace tresko
