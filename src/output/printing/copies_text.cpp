#include "output/printing/copies_text.h"

#include <cmath>
#include <limits>

namespace tresko {

std::optional<int> copiesFromText(const QString& text) {
    bool isNumber = false;
    // Blanks around the number are allowed; the C locale's decimal point is the one read.
    const double value = text.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value)) return std::nullopt;
    // Rounds in the default mode: to the nearest, a half to the even neighbour.
    const double whole = std::nearbyint(value);
    if (whole < 1 || whole > std::numeric_limits<qint16>::max()) return std::nullopt;
    return static_cast<int>(whole);
}

}  // namespace tresko
