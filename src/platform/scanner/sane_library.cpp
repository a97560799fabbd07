/*
 * Loads libsane.so.1 once and puts the SANE functions the program calls into one SaneLibrary. When
 * loading fails, the reason is kept in its error text, and callers check that text before they
 * call any function.
 */
#include "platform/scanner/sane_library.h"

#include "platform/shared_library.h"

namespace tresko::scanner {

namespace {

SaneLibrary load() {
    SaneLibrary sane;
    sane.error = loadLibrary("libsane.so.1", {
        TRESKO_LIBRARY_FUNCTION(sane, sane_init),
        TRESKO_LIBRARY_FUNCTION(sane, sane_exit),
        TRESKO_LIBRARY_FUNCTION(sane, sane_get_devices),
        TRESKO_LIBRARY_FUNCTION(sane, sane_open),
        TRESKO_LIBRARY_FUNCTION(sane, sane_close),
        TRESKO_LIBRARY_FUNCTION(sane, sane_get_option_descriptor),
        TRESKO_LIBRARY_FUNCTION(sane, sane_control_option),
        TRESKO_LIBRARY_FUNCTION(sane, sane_get_parameters),
        TRESKO_LIBRARY_FUNCTION(sane, sane_start),
        TRESKO_LIBRARY_FUNCTION(sane, sane_read),
        TRESKO_LIBRARY_FUNCTION(sane, sane_cancel),
        TRESKO_LIBRARY_FUNCTION(sane, sane_strstatus),
    });
    return sane;
}

}  // namespace

const SaneLibrary& saneLibrary() {
    // A function-local static is set up only once, even when several threads call at the same
    // time; a failed load is kept too and never tried again.
    static const SaneLibrary library = load();
    return library;
}

}  // namespace tresko::scanner
