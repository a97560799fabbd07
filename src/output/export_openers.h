// The ways into the web export: its dialog (File > Export Album... and the start page's
// Export) and the page designer (File > Design Export...).
#pragma once

namespace tresko {

struct AppContext;
class MDIForm1;

// Offers the dialog to File > Export Album... and the start page's Export, after finishing
// or undoing the exports that were stopped on the way.
void wireExport(AppContext& context, MDIForm1& mainWindow);
// Offers the designer to File > Design Export..., after putting right what a designer
// killed while writing its page left.
void wireExportDesigner(AppContext& context, MDIForm1& mainWindow);

}  // namespace tresko
