// The way into the scan window: the data editor's Add From Scanner and Edit Image.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace tresko {

struct AppContext;

// Opens the scan window modally in the mode the editor's tag names ("Scan" or "edit"); in
// edit mode Scan Again is offered and the save button reads "Update Photo". onClose runs as
// the window closes.
void openScanWindow(AppContext& context, const QString& editorTag, QWidget* parent, const std::function<void()>& onClose);

// Offers the scan window to the data editor.
void wireScanWindow(AppContext& context);

}  // namespace tresko
