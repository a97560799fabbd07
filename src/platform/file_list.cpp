#include "platform/file_list.h"

#include <QDir>

namespace tresko {

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void FileList::setPath(const QString& folder) {
    path_ = folder;
    refresh();
}

void FileList::refresh() {
    clear();
    QDir dir(path_);
    dir.setNameFilters(patterns_);
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    // Name filters match without regard to case: QDir's default on every platform.
    addItems(dir.entryList());
}

QString FileList::filePath(int row) const {
    const QListWidgetItem* entry = item(row);
    return entry ? QDir(path_).filePath(entry->text()) : QString();
}

}  // namespace tresko
