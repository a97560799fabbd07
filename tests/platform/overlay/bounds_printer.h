// Lets test failures print overlay bounds readably.
#pragma once

#include "platform/overlay/selection_overlay.h"

#include <ostream>

namespace tresko::overlay {

inline void PrintTo(const Bounds& b, std::ostream* out) {
    *out << '(' << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << ')';
}

}  // namespace tresko::overlay
