/*
 * Loads the FluidSynth shared library and fills a table of function pointers, with whatever
 * loadLibrary() reports saved in its error field. fluidSynthLibrary() keeps one table in a
 * function-local static. C++ initializes that static exactly once, even when the first calls come
 * from several threads, so the library is looked up a single time and every caller shares the
 * result.
 */
#include "platform/multimedia/fluidsynth_library.h"

#include "platform/shared_library.h"

namespace tresko {

namespace {

FluidSynthLibrary load() {
    FluidSynthLibrary fluid;
    // The returned message is the only sign of failure, since each pointer keeps its nullptr
    // default when it is not found.
    fluid.error = loadLibrary("libfluidsynth.so.3", {
        TRESKO_LIBRARY_FUNCTION(fluid, fluid_set_log_function),
        TRESKO_LIBRARY_FUNCTION(fluid, new_fluid_settings),
        TRESKO_LIBRARY_FUNCTION(fluid, fluid_settings_setnum),
        TRESKO_LIBRARY_FUNCTION(fluid, delete_fluid_settings),
        TRESKO_LIBRARY_FUNCTION(fluid, new_fluid_synth),
        TRESKO_LIBRARY_FUNCTION(fluid, fluid_synth_sfload),
        TRESKO_LIBRARY_FUNCTION(fluid, delete_fluid_synth),
        TRESKO_LIBRARY_FUNCTION(fluid, fluid_synth_system_reset),
        TRESKO_LIBRARY_FUNCTION(fluid, fluid_synth_noteon),
        TRESKO_LIBRARY_FUNCTION(fluid, fluid_synth_noteoff),
        TRESKO_LIBRARY_FUNCTION(fluid, fluid_synth_key_pressure),
        TRESKO_LIBRARY_FUNCTION(fluid, fluid_synth_cc),
        TRESKO_LIBRARY_FUNCTION(fluid, fluid_synth_program_change),
        TRESKO_LIBRARY_FUNCTION(fluid, fluid_synth_channel_pressure),
        TRESKO_LIBRARY_FUNCTION(fluid, fluid_synth_pitch_bend),
        TRESKO_LIBRARY_FUNCTION(fluid, fluid_synth_write_float),
    });
    return fluid;
}

}  // namespace

const FluidSynthLibrary& fluidSynthLibrary() {
    static const FluidSynthLibrary library = load();
    return library;
}

}  // namespace tresko
