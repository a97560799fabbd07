// Every window's way to the others: the openers each window calls and the menus and start
// page buttons that open them. The program's start wires them here and so do the tests'
// started programs, so a window is tried on the wiring it ships with.
#pragma once

#include "shell/app_context.h"
#include "shell/main_window.h"

namespace tresko {

// Wires every window to the main window and to one another.
void wireWindows(AppContext& context, MDIForm1& mainWindow);

}  // namespace tresko
