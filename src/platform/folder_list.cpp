#include "platform/folder_list.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace tresko {

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    // Activation alone: a double click activates the item too, and the list it rebuilds
    // would leave a second handler of the same click without its item.
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item) setPath(item->data(Qt::UserRole).toString());
    });
}

bool FolderList::setPath(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable()) return false;
    path_ = QDir::cleanPath(info.absoluteFilePath());
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // The open folders from the root down.
    QStringList chain;
    for (QDir dir(path_);; ) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || QDir::cleanPath(dir.absolutePath()) == QDir::cleanPath(root_) || !dir.cdUp()) break;
    }
    int depth = 0;
    for (const QString& step : chain) {
        const QString name = QDir(step).isRoot() || step == QDir::cleanPath(root_) ? step : QDir(step).dirName();
        auto* item = new QListWidgetItem(open, QString(depth * 2, u' ') + name, this);
        item->setData(Qt::UserRole, step);
        ++depth;
    }
    const QStringList children = QDir(path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& child : children) {
        auto* item = new QListWidgetItem(closed, QString(depth * 2, u' ') + child, this);
        item->setData(Qt::UserRole, QDir(path_).filePath(child));
    }
    setCurrentRow(static_cast<int>(chain.size()) - 1);
    emit pathChanged(path_);
    return true;
}

}  // namespace tresko
