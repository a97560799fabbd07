#include "editing/refresh_browse_windows.h"

#include <QPointer>

#include "platform/db/db_error.h"
#include "platform/message_box.h"
#include "shell/app_context.h"

namespace tresko {

void RefreshBrowseWindows(AppContext& context, const RefreshRequest& request) {
    try {
        context.data.rsAppearances.close();
        context.data.rsAppearances.open(AlbumData::kAppearancesSource);
    } catch (const db::DbError& error) {
        showMessage(nullptr, error.message(), QStringLiteral("Tresko"), MessageButtons::Ok, MessageIcon::Warning);
    }
    // A window unloaded on the way must not disturb the visit of the ones after it.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : context.windows.windows()) windows << window;
    for (const QPointer<QWidget>& window : windows) {
        if (auto* browse = dynamic_cast<BrowseWindow*>(window.data())) browse->refreshAfterEdits(request);
    }
}

}  // namespace tresko
