// The machine's mounted volumes, and the photo CD among them.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tresko {

struct Volume {
    QString rootPath;     // where it is mounted
    QString displayName;  // as the user knows it
    bool optical = false; // a CD or DVD
    bool ready = false;   // mounted and readable
    bool readOnly = false;
    qint64 bytesFree = -1;       // free on the volume; -1 when unknown
    qint64 bytesAvailable = -1;  // of those, what this user may fill; -1 when unknown
};

// Mounted volumes in the order the system lists them.
std::vector<Volume> mountedVolumes();

using VolumeLister = std::function<std::vector<Volume>()>;

// The root of the photo CD: the first ready optical volume whose Photos folder holds a
// file, else the last ready optical volume; empty when there is none. Volumes are
// examined anew at every call.
QString FindPhotoCdDrive(const VolumeLister& volumes = mountedVolumes);

// Whether the path is the mount point root or lies below it.
bool liesUnder(const QString& root, const QString& path);

// The volume a path lies on: the one with the deepest mount point holding it.
std::optional<Volume> volumeHolding(const std::vector<Volume>& volumes, const QString& path);

// Whether files can be written onto the volume: it is ready, not read-only, and neither its
// free space nor the space left to this user is used up.
bool isWritableVolume(const Volume& volume);

}  // namespace tresko
