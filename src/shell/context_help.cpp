/*
 * Looks help keys up in the help recordset and shows them in a single Help window, which
 * ContextHelp creates on demand and adds to the window registry. Each control gets a HelpHover
 * event filter that calls back with the control's key as the mouse enters or moves over it.
 * ContextHelp::attach routes that callback to ShowHelpTopic, which skips the lookup when the
 * window already shows that key. setMainWindow must come before the first helpWindow call for the
 * Help window to get the main window as its parent, its position and the Show Help item's tick.
 */
#include "shell/context_help.h"

#include <QAction>
#include <QEvent>
#include <QWidget>

#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/twips.h"
#include "shell/help_window.h"
#include "shell/window_registry.h"

namespace tresko {

namespace {

const QString kGeneralHint = QStringLiteral(
    "Move your mouse over the different elements in the window to see its description.\r\n"
    "To hide this help window, go to the \"Help\" menu on the top and uncheck the \"Show Help\" option.");

class HelpHover : public QObject {
public:
    // Parented to the control, so the filter is deleted with it; the key and the callback are kept
    // for the filter's whole life.
    HelpHover(QWidget* control, QString key, std::function<void(const QString&)> show)
        : QObject(control), key_(std::move(key)), show_(std::move(show)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove ||
            event->type() == QEvent::HoverMove)
            show_(key_);
        // Returning false lets the control handle every event as usual; the filter only watches.
        return false;
    }

private:
    QString key_;
    std::function<void(const QString&)> show_;
};

}  // namespace

HelpTopic lookupHelpTopic(db::Recordset& rsHelp, const QString& key) {
    HelpTopic topic;
    // The caption is what follows the first asterisk, for example "Viewer*Next Photo" gives "Next
    // Photo"; a key without one is its own caption, and this caption stands when the key is not
    // found.
    const qsizetype star = key.indexOf(u'*');
    topic.caption = star >= 0 ? key.mid(star + 1) : key;
    try {
        // A help table that is not open yields only the caption, with no text.
        if (!rsHelp.isOpen()) return topic;
        // Each lookup starts from the first row, whatever row an earlier lookup left current.
        rsHelp.moveFirst();
        if (rsHelp.find(db::Criteria::equals(QStringLiteral("HelpID"), key))) {
            // The caption is rebuilt from the key as the table stores it, not as the caller
            // spelled it.
            const QString found = rsHelp.value(QStringLiteral("helpID")).toString();
            const qsizetype foundStar = found.indexOf(u'*');
            topic.caption = foundStar >= 0 ? found.mid(foundStar + 1) : found;
            const QVariant text = rsHelp.value(QStringLiteral("HelpText"));
            // A null HelpText leaves the text empty.
            topic.text = text.isNull() ? QString() : text.toString();
        }
    } catch (const db::DbError& error) {
        // Told where the text would stand: a message box on every control the mouse crosses
        // would bury the window the user is working in.
        topic.text = QStringLiteral("The help text could not be read: %1").arg(error.message());
    }
    return topic;
}

void attachHelpKey(QWidget* control, const QString& key, std::function<void(const QString&)> show) {
    // Mouse tracking lets MouseMove events reach the filter without a button held down.
    control->setMouseTracking(true);
    control->installEventFilter(new HelpHover(control, key, std::move(show)));
}

void ContextHelp::setMainWindow(QWidget* mainWindow, QAction* showHelpItem) {
    mainWindow_ = mainWindow;
    showHelpItem_ = showHelpItem;
}

HelpWindow* ContextHelp::helpWindow() {
    // The window is created once and reused; the QPointer becomes null if the window is destroyed,
    // and a new one is then built.
    if (window_) return window_;
    window_ = new HelpWindow(mainWindow_);
    registry_.add(window_);
    // On closing, the window unticks Show Help, hides and is deleted later, so the next call
    // builds a fresh one.
    connect(window_, &HelpWindow::closing, this, [this] {
        if (showHelpItem_) showHelpItem_->setChecked(false);
        if (window_) {
            window_->hide();
            window_->deleteLater();
            window_ = nullptr;
        }
    });
    return window_;
}

void ContextHelp::ShowHelpTopic(const QString& key) {
    HelpWindow* window = helpWindow();
    // The tag holds the key last shown, so hovering over the same control again does no lookup.
    if (key == window->tag()) return;
    const HelpTopic topic = lookupHelpTopic(rsHelp_, key);
    window->showTopic(topic.caption, topic.text);
    window->setTag(key);
}

void ContextHelp::placeHelpWindow() {
    HelpWindow* window = helpWindow();
    if (!mainWindow_) return;
    const QRect frame = mainWindow_->geometry();
    // The Help window's right edge sits 300 twips (20 pixels at scale 1) in from the main window's
    // right edge; for example, a 1000-pixel main window and a 250-pixel Help window give an offset
    // of 730.
    const int left = frame.width() - window->width() - twipsToPixels(300);
    window->move(frame.left() + left, frame.top());
}

void ContextHelp::ShowWindowHelp(const QString& title) {
    if (showHelpItem_ && showHelpItem_->isChecked()) {
        HelpWindow* window = helpWindow();
        placeHelpWindow();
        window->showTopic(title, kGeneralHint);
        window->show();
        // Focus returns to the main window, so showing the help does not take it from the user.
        if (mainWindow_) mainWindow_->activateWindow();
    } else if (window_) {
        // With Show Help unticked or not set, an existing window is hidden; no window is created
        // just to be hidden.
        window_->hide();
    }
}

void ContextHelp::attach(QWidget* control, const QString& key) {
    attachHelpKey(control, key, [this](const QString& helpKey) { ShowHelpTopic(helpKey); });
}

}  // namespace tresko
