// Context help: the help texts of the help database shown in the floating Help window
// for the tool windows, and the hover hook that shows a control's topic.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "shell/help_window.h"

class QAction;
class QWidget;

namespace tresko {

namespace db {
class Recordset;
}
class WindowRegistry;

struct HelpTopic {
    QString caption;  // the key after its first "*"
    QString text;     // empty when the help table lacks the key; why, when it cannot be read
};

// Looks a help key up in the help table, from its first row.
HelpTopic lookupHelpTopic(db::Recordset& rsHelp, const QString& key);

// Calls show(key) whenever the mouse enters or moves over the control.
void attachHelpKey(QWidget* control, const QString& key, std::function<void(const QString&)> show);

class ContextHelp : public QObject {
    Q_OBJECT

public:
    ContextHelp(db::Recordset& rsHelp, WindowRegistry& registry) : rsHelp_(rsHelp), registry_(registry) {}

    // The main window whose top right the Help window sits at, and its Show Help item.
    void setMainWindow(QWidget* mainWindow, QAction* showHelpItem);

    // The Help window, loaded (hidden) on first use.
    HelpWindow* helpWindow();
    HelpWindow* loadedHelpWindow() const { return window_; }

    // Puts a topic into the Help window without showing or hiding it.
    void ShowHelpTopic(const QString& key);
    // A tool window's activation: the general hint with its title while Show Help is
    // ticked, otherwise the Help window is hidden.
    void ShowWindowHelp(const QString& title);
    // Sizes the Help window and places it at the main window's top right.
    void placeHelpWindow();
    // Hover over the control shows the key's topic in the Help window.
    void attach(QWidget* control, const QString& key);

private:
    db::Recordset& rsHelp_;
    WindowRegistry& registry_;
    QPointer<QWidget> mainWindow_;
    QPointer<QAction> showHelpItem_;
    QPointer<HelpWindow> window_;
};

}  // namespace tresko
