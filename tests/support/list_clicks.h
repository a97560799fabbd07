// Picking from the program's lists with the mouse, as the user does.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QListWidget>
#include <QTest>

#include "platform/drive_list.h"

namespace tresko::test {

// Clicks the row of a list.
inline void clickRow(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list->scrollToItem(found.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
}

// Picks a drive from the open drive list.
inline void chooseDrive(DriveList* drives, const QString& root) {
    const int index = drives->findData(root);
    ASSERT_GE(index, 0) << root.toStdString();
    drives->showPopup();
    QAbstractItemView* view = drives->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(index, 0)).center());
}

}  // namespace tresko::test
