// Shows the windows as a screen of the given scale would, the program's font grown with them,
// for as long as it lives.
#pragma once

#include "platform/twips.h"
#include "shell/program_font.h"

namespace tresko::test {

class ScopedScreenScale {
public:
    explicit ScopedScreenScale(double scale) : previous_(screenScale()) { apply(scale); }
    ~ScopedScreenScale() { apply(previous_); }
    ScopedScreenScale(const ScopedScreenScale&) = delete;
    ScopedScreenScale& operator=(const ScopedScreenScale&) = delete;

private:
    static void apply(double scale) {
        setScreenScaleForTests(scale);
        useProgramFont();
    }
    double previous_;
};

// The scale of a 1920 x 1080 screen.
inline constexpr double kFullHdScale = 1080.0 / 768;

}  // namespace tresko::test
