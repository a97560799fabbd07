// Moves the mouse over a widget as the window system reports it: enter, then move.
#pragma once

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

namespace tresko::test {

inline void hover(QWidget* widget, QPoint at = QPoint(3, 3)) {
    const QPointF global = widget->mapToGlobal(QPointF(at));
    QEnterEvent enter(at, at, global);
    QApplication::sendEvent(widget, &enter);
    QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

}  // namespace tresko::test
