// The zoom steps of the scan view and the view size they give.
#include "platform/overlay/scan_view_zoom.h"

namespace tresko::overlay {

std::optional<double> zoomedIn(double factor) {
    if (factor >= kZoomInLimit) return std::nullopt;
    return factor + kZoomStep;
}

std::optional<double> zoomedOut(double factor) {
    if (factor <= kZoomOutLimit) return std::nullopt;
    if (factor <= kZoomStep) return factor / 2;
    return factor - kZoomStep;
}

// A side the zoomed picture overflows is held at the largest size with its bar; when the
// height overflows its bar replaces the width's, and both show once both sides are full.
ViewLayout zoomedLayout(double factor, QSizeF picture, QSizeF largest) {
    ViewLayout layout{picture * factor, ScrollBars::None};
    if (layout.view.width() > largest.width()) {
        layout.view.setWidth(largest.width());
        layout.bars = ScrollBars::Horizontal;
    }
    if (layout.view.height() > largest.height()) {
        layout.view.setHeight(largest.height());
        layout.bars = ScrollBars::Vertical;
    }
    if (layout.view.width() >= largest.width() && layout.view.height() >= largest.height()) layout.bars = ScrollBars::Both;
    return layout;
}

ViewLayout refitLayout(double factor, QSizeF picture, QSizeF largest) {
    const double width = factor * picture.width();
    const double height = factor * picture.height();
    const bool wide = width >= largest.width();
    const bool high = height >= largest.height();
    ViewLayout layout{QSizeF(float(wide ? largest.width() : width), float(high ? largest.height() : height)),
                      ScrollBars::None};
    if (wide) layout.bars = ScrollBars::Horizontal;
    if (high) layout.bars = ScrollBars::Vertical;
    if (wide && high) layout.bars = ScrollBars::Both;
    return layout;
}

ViewLayout originalSizeLayout(QSizeF largest) { return {largest, ScrollBars::Both}; }

}  // namespace tresko::overlay
