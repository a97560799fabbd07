// The way into Add From File: the data editor's button of that name.
#pragma once

#include <functional>

class QWidget;

namespace tresko {

struct AppContext;

// Shows the Add From File dialog, modal over parent; onClose runs as it closes (the data
// editor shows its current row again).
void addFromFile(AppContext& context, QWidget* parent, const std::function<void()>& onClose);

}  // namespace tresko
