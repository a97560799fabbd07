/*
 * Keeps the loaded windows as guarded pointers, so a deleted window drops out of windows() by
 * itself. add ignores null and repeated windows, and find looks a window up by its object name.
 * unload closes a window, or the MDI frame holding it, marked for deletion. CloseOtherWindows
 * unloads every loaded window except MDIForm1 and Startup.
 */
#include "shell/window_registry.h"

#include <QMdiSubWindow>

namespace tresko {

void WindowRegistry::add(QWidget* window) {
    if (!window || windows().contains(window)) return;
    windows_.append(window);
}

QList<QWidget*> WindowRegistry::windows() const {
    QList<QWidget*> loaded;
    for (const QPointer<QWidget>& window : windows_)
        if (window) loaded.append(window.data());
    return loaded;
}

QWidget* WindowRegistry::find(const QString& name) const {
    for (QWidget* window : windows())
        if (window->objectName() == name) return window;
    return nullptr;
}

bool WindowRegistry::unload(QWidget* window) {
    if (!window) return true;
    QWidget* closing = window;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) closing = frame;
    closing->setAttribute(Qt::WA_DeleteOnClose);
    // A window whose close is refused stays registered, and the call returns false.
    if (!closing->close()) return false;
    // It is deleted later; from now on it no longer counts as loaded.
    windows_.removeAll(QPointer<QWidget>(window));
    return true;
}

void CloseOtherWindows(WindowRegistry& registry) {
    for (QWidget* window : registry.windows()) {
        const QString name = window->objectName();
        if (name == QLatin1String("MDIForm1") || name == QLatin1String("Startup")) continue;
        registry.unload(window);
    }
}

}  // namespace tresko
