#include "platform/save_or_tell.h"

#include <QWidget>

#include "platform/db/db_error.h"
#include "platform/db/save_failure.h"
#include "platform/message_box.h"

namespace tresko {

bool saveOrTell(QWidget* window, const QString& what, const std::function<void()>& save) {
    try {
        save();
        return true;
    } catch (const db::DbError& error) {
        showMessage(window, db::saveFailureText(what, error), window ? window->windowTitle() : QString(), MessageButtons::Ok,
                    MessageIcon::Warning);
        return false;
    }
}

}  // namespace tresko
