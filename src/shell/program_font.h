// The font every window is drawn for: the windows were laid out in twips for an 8-point
// sans-serif dialog font, and Liberation Sans keeps its metrics.
#pragma once

#include <QString>

class QWidget;

namespace tresko {

// Makes it the application's default font, grown with the screen as the windows are; called
// once the application object exists, and again by a test that changes the screen's scale.
// From then on a caption wider than its control (Liberation Sans is wider than the font the
// windows were drawn with) is shown in the largest size of its font that fits.
void useProgramFont();

// The caption lead + tail, its tail cut short with an ellipsis where even the smallest size
// the caption may shrink to would not fit it into the control (a name typed by the user).
QString captionThatFits(const QWidget* control, const QString& lead, const QString& tail);

}  // namespace tresko
