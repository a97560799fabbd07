/*
 * Builds the scan window in the mode the editor's tag names, adjusts its buttons for edit mode and
 * runs it modally; wireScanWindow puts this opener into the context for the data editor.
 */
#include "media/scan_window_openers.h"

#include <QPushButton>

#include "media/scan_window.h"
#include "shell/app_context.h"

namespace tresko {

void openScanWindow(AppContext& context, const QString& editorTag, QWidget* parent, const std::function<void()>& onClose) {
    Scan window(context, scanModeOfTag(editorTag), parent);
    window.setOnClose(onClose);
    if (window.mode() == ScanMode::Edit) {
        window.Command2->setEnabled(true);
        window.Command1->setText(QStringLiteral("Update Photo"));
    }
    window.exec();
}

void wireScanWindow(AppContext& context) {
    // The lambda holds the context by reference, so the context must outlive every call made
    // through openers.scanPhotos.
    context.openers.scanPhotos = [&context](const QString& editorTag, QWidget* parent, const std::function<void()>& onClose) {
        openScanWindow(context, editorTag, parent, onClose);
    };
}

}  // namespace tresko
