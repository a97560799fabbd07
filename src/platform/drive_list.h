// The drive list of a file dialog: the mounted volumes and the user's home folder.
#pragma once

#include <QComboBox>

#include "platform/volumes.h"

namespace tresko {

class DriveList : public QComboBox {
    Q_OBJECT

public:
    explicit DriveList(QWidget* parent = nullptr, VolumeLister volumes = mountedVolumes);

    // Lists the drives afresh.
    void refresh();
    // The root of the chosen drive.
    QString drive() const { return currentData().toString(); }
    // Chooses the drive that holds the path (the deepest mount point that contains it).
    void setDriveOf(const QString& path);

signals:
    // The user chose another drive than the one shown: choosing the shown one again is no change.
    void driveChosen(const QString& root);

private:
    VolumeLister volumes_;
    bool filling_ = false;
    QString shown_;  // the drive as it stood before the user's choice
};

}  // namespace tresko
