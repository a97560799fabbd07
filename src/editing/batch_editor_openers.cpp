/*
 * Registers the batch editor opener: each call builds a modal BatchEdit on the given search
 * criteria, enables its Delete button and runs it until closed.
 */
#include "editing/batch_editor_openers.h"

#include <QPushButton>

#include "editing/batch_editor.h"
#include "shell/app_context.h"

namespace tresko {

void wireBatchEditor(AppContext& context) {
    context.openers.batchEdit = [&context](const QString& searchCriteria, QWidget* parent) {
        BatchEdit dialog(context, searchCriteria, parent);
        dialog.Command5->setEnabled(true);
        dialog.exec();
    };
}

}  // namespace tresko
