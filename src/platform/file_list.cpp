#include "platform/file_list.h"

#include <QDir>
#include <QKeyEvent>

namespace tresko {

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(this, &QListWidget::itemClicked, this, [this] { announceChoice(QString()); });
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

QString FileList::chosenFile() const {
    const QListWidgetItem* entry = currentItem();
    return entry && entry->isSelected() ? filePath(currentRow()) : QString();
}

void FileList::keyPressEvent(QKeyEvent* event) {
    // Arrows, paging, Home and End, typed initials and the space bar all choose by moving
    // or selecting the current entry.
    const QString before = chosenFile();
    QListWidget::keyPressEvent(event);
    announceChoice(before);
}

void FileList::announceChoice(const QString& before) {
    // A click chooses again what was chosen (the user may want it opened anew); a key
    // that leaves the choice as it was chooses nothing.
    const QString now = chosenFile();
    if (!now.isEmpty() && now != before) emit fileChosen(now);
}

}  // namespace tresko
