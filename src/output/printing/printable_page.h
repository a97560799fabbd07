// A window whose view can be printed: File > Print... asks the active window for what it
// shows and hands that to the print dialog, so no window needs to know the others.
#pragma once

#include "output/printing/print_content.h"

namespace tresko {

class PrintablePage {
public:
    // What the window shows now, read from its controls as the user sees them.
    virtual PrintContent printContent() = 0;

protected:
    ~PrintablePage() = default;
};

}  // namespace tresko
