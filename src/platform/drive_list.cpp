#include "platform/drive_list.h"

#include <QDir>

namespace tresko {

DriveList::DriveList(QWidget* parent, VolumeLister volumes) : QComboBox(parent), volumes_(std::move(volumes)) {
    refresh();
    // The list has moved to the chosen entry by the time it tells of the choice: the drive
    // that stood before is the one last chosen or set.
    connect(this, &QComboBox::activated, this, [this] {
        if (drive() == shown_) return;
        shown_ = drive();
        emit driveChosen(shown_);
    });
}

void DriveList::refresh() {
    const QString chosen = drive();
    filling_ = true;
    clear();
    const QString home = QDir::homePath();
    addItem(QStringLiteral("Home (%1)").arg(home), home);
    for (const Volume& volume : volumes_()) {
        if (!volume.ready && !volume.optical) continue;
        const QString name = volume.displayName.isEmpty() || volume.displayName == volume.rootPath
                                 ? volume.rootPath
                                 : QStringLiteral("%1 (%2)").arg(volume.displayName, volume.rootPath);
        addItem(name, volume.rootPath);
    }
    filling_ = false;
    if (!chosen.isEmpty()) setCurrentIndex(std::max(0, findData(chosen)));
    shown_ = drive();
}

void DriveList::setDriveOf(const QString& path) {
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = QDir::cleanPath(itemData(i).toString());
        if (liesUnder(root, path) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    if (best >= 0) setCurrentIndex(best);
    shown_ = drive();
}

}  // namespace tresko
