// The way into the print dialog: File > Print..., for the window that is active.
#pragma once

namespace tresko {

struct AppContext;
class MDIForm1;

// Offers the print dialog to the main window's Print... and enables the menu item.
void wirePrinting(AppContext& context, MDIForm1& mainWindow);

}  // namespace tresko
