// The folder list of a file dialog: the open folders from the drive's root down to the
// current folder, then the current folder's subfolders. Double-clicking opens a folder.
#pragma once

#include <QListWidget>

namespace tresko {

class FolderList : public QListWidget {
    Q_OBJECT

public:
    explicit FolderList(QWidget* parent = nullptr);

    // Shows the folder; false (and nothing changes) when it does not exist.
    bool setPath(const QString& folder);
    QString path() const { return path_; }
    // The drive the list starts from.
    void setRoot(const QString& root) { root_ = root; }

signals:
    void pathChanged(const QString& folder);

private:
    QString root_ = QStringLiteral("/");
    QString path_;
};

}  // namespace tresko
