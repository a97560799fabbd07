// The windows that are loaded, in load order: the main window first, the start page
// second, then whatever opened since.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tresko {

class WindowRegistry : public QObject {
    Q_OBJECT

public:
    // Adds a newly loaded window; it leaves the list by itself when it is destroyed.
    void add(QWidget* window);
    QList<QWidget*> windows() const;
    // The loaded window with this object name, or null.
    QWidget* find(const QString& name) const;

    // Unloads a window: closes its sub-window frame (or the window itself) and deletes it,
    // running its own closing step on the way. False when the window refused to close.
    bool unload(QWidget* window);

private:
    QList<QPointer<QWidget>> windows_;
};

// Unloads every loaded window but the main window and the start page.
void CloseOtherWindows(WindowRegistry& registry);

}  // namespace tresko
