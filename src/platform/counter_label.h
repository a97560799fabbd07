// The position labels of the browsing windows ("3 of 120", "Page 2 of 5"): bold green
// text on black, centred.
#pragma once

class QLabel;

namespace tresko {

// fontStyle: extra font settings for the label, e.g. "14pt \"Liberation Mono\"".
void styleAsCounter(QLabel* label, const char* fontStyle = nullptr);

}  // namespace tresko
