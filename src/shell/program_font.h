// The font every window is drawn for: the windows were laid out in twips for an 8-point
// sans-serif dialog font, and Liberation Sans keeps its metrics.
#pragma once

namespace tresko {

// Makes it the application's default font; called once the application object exists.
void useProgramFont();

}  // namespace tresko
