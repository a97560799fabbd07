#include "platform/file_list.h"

#include <QDir>
#include <QItemSelectionModel>

namespace tresko {

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Whatever moves the choice (arrows, paging, Home and End, typed initials, the space bar,
    // a click or a drag) moves the current entry or the selection. The list keeps its
    // selection model for life.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &FileList::followChoice);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &FileList::followChoice);
    connect(this, &QListWidget::itemClicked, this, [this] {
        // A click on the file already chosen chooses it again: the user may want it opened anew.
        const QString chosen = chosenFile();
        if (!choiceSincePress_ && !chosen.isEmpty()) emit fileChosen(chosen);
    });
}

void FileList::setPath(const QString& folder) {
    path_ = folder;
    refresh();
}

void FileList::refresh() {
    // Clearing tells no one: the selection model resets in silence.
    clear();
    announced_.clear();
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

void FileList::mousePressEvent(QMouseEvent* event) {
    choiceSincePress_ = false;
    QListWidget::mousePressEvent(event);
}

void FileList::followChoice() {
    const QString chosen = chosenFile();
    if (chosen == announced_) return;
    announced_ = chosen;
    if (chosen.isEmpty()) return;
    choiceSincePress_ = true;
    emit fileChosen(chosen);
}

}  // namespace tresko
