// The scan view's zoom steps and the view size and scroll bars that follow from them.
// Sizes are in one unit chosen by the caller (screen pixels in the window).
#pragma once

#include <QSizeF>

#include <optional>

namespace tresko::overlay {

enum class ScrollBars { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

struct ViewLayout {
    QSizeF view;
    ScrollBars bars = ScrollBars::None;
};

inline constexpr double kZoomStep = 0.25;
inline constexpr double kZoomInLimit = 4.0;   // no step from a factor at or above it
inline constexpr double kZoomOutLimit = 0.1;  // no step from a factor at or below it

// The factor after a step, or nothing when the step is refused. Zoom Out never reaches
// zero or below: from a factor of 0.25 or less it halves instead.
std::optional<double> zoomedIn(double factor);
std::optional<double> zoomedOut(double factor);

// The view for a picture at a factor: as large as the zoomed picture, up to `largest` on
// each side, with a scroll bar on each side the picture overflows.
ViewLayout zoomedLayout(double factor, QSizeF picture, QSizeF largest);
// The view re-fitted after a quarter turn of the whole picture: each side as large as the
// zoomed picture, or held at the largest with its scroll bar once the picture reaches it
// (exactly the largest counts as reached); both bars when both sides are held. The sides
// are kept in single precision, as the view stores them.
ViewLayout refitLayout(double factor, QSizeF picture, QSizeF largest);
// "Original Size": the largest view with both scroll bars, whatever the picture.
ViewLayout originalSizeLayout(QSizeF largest);

}  // namespace tresko::overlay
