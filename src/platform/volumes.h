// The machine's mounted volumes, and the photo CD among them.
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace tresko {

struct Volume {
    QString rootPath;     // where it is mounted
    QString displayName;  // as the user knows it
    bool optical = false; // a CD or DVD
    bool ready = false;   // mounted and readable
};

// Mounted volumes in the order the system lists them.
std::vector<Volume> mountedVolumes();

using VolumeLister = std::function<std::vector<Volume>()>;

// The root of the photo CD: the first ready optical volume whose Photos folder holds a
// file, else the last ready optical volume; empty when there is none. Volumes are
// examined anew at every call.
QString FindPhotoCdDrive(const VolumeLister& volumes = mountedVolumes);

}  // namespace tresko
