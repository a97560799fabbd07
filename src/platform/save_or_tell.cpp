/*
 * saveOrTell and changeOrTell differ only in the message text they hand to runOrTell. runOrTell
 * runs the change, catches a db::DbError, shows it over the window with an OK button and reports
 * false. Exceptions of any other type pass through uncaught.
 */
#include "platform/save_or_tell.h"

#include <QWidget>

#include "platform/db/db_error.h"
#include "platform/db/save_failure.h"
#include "platform/message_box.h"

namespace tresko {

namespace {

bool runOrTell(QWidget* window, const std::function<void()>& change, const SaveTelling& telling,
               const std::function<QString(const db::DbError&)>& told) {
    try {
        change();
        return true;
    } catch (const db::DbError& error) {
        // Title precedence: telling.title first, else the window's own title, else an empty title
        // when there is no window.
        const QString title = !telling.title.isEmpty() ? telling.title : window ? window->windowTitle() : QString();
        showMessage(window, told(error), title, MessageButtons::Ok, telling.icon);
        return false;
    }
}

}  // namespace

bool saveOrTell(QWidget* window, const QString& what, const std::function<void()>& save, const SaveTelling& telling) {
    return runOrTell(window, save, telling,
                     [&](const db::DbError& error) { return db::saveFailureText(what, error, telling.again); });
}

bool changeOrTell(QWidget* window, const QString& notDone, const std::function<void()>& change, const SaveTelling& telling) {
    return runOrTell(window, change, telling,
                     [&](const db::DbError& error) { return notDone + u'\n' + db::saveFailureReason(error, telling.again); });
}

}  // namespace tresko
