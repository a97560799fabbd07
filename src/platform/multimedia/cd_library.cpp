/*
 * Loads libcdio, libcdio_cdda and libcdio_paranoia in that order, filling the function pointers of
 * one CdLibrary; cdLibrary builds it once and hands out the same object afterwards. Loading stops
 * at the first library that fails, so error names that one and the later libraries' pointers stay
 * null.
 */
#include "platform/multimedia/cd_library.h"

#include "platform/shared_library.h"

namespace tresko {

namespace {

CdLibrary load() {
    CdLibrary cd;
    cd.error = loadLibrary("libcdio.so.19", {
        TRESKO_LIBRARY_FUNCTION(cd, cdio_log_set_handler),
        TRESKO_LIBRARY_FUNCTION(cd, cdio_get_default_device_driver),
        TRESKO_LIBRARY_FUNCTION(cd, cdio_free),
        TRESKO_LIBRARY_FUNCTION(cd, cdio_open),
        TRESKO_LIBRARY_FUNCTION(cd, cdio_destroy),
        TRESKO_LIBRARY_FUNCTION(cd, cdio_get_first_track_num),
        TRESKO_LIBRARY_FUNCTION(cd, cdio_get_num_tracks),
        TRESKO_LIBRARY_FUNCTION(cd, cdio_get_track_format),
    });
    // Without libcdio the other two libraries are not tried.
    if (!cd.error.isEmpty()) return cd;
    cd.error = loadLibrary("libcdio_cdda.so.2", {
        TRESKO_LIBRARY_FUNCTION(cd, cdio_cddap_identify_cdio),
        TRESKO_LIBRARY_FUNCTION(cd, cdio_cddap_verbose_set),
        TRESKO_LIBRARY_FUNCTION(cd, cdio_cddap_open),
        TRESKO_LIBRARY_FUNCTION(cd, cdio_cddap_errors),
        TRESKO_LIBRARY_FUNCTION(cd, cdio_cddap_free_messages),
        TRESKO_LIBRARY_FUNCTION(cd, cdio_cddap_tracks),
        TRESKO_LIBRARY_FUNCTION(cd, cdio_cddap_track_audiop),
        TRESKO_LIBRARY_FUNCTION(cd, cdio_cddap_track_firstsector),
        TRESKO_LIBRARY_FUNCTION(cd, cdio_cddap_track_lastsector),
        TRESKO_LIBRARY_FUNCTION(cd, cdio_cddap_close_no_free_cdio),
    });
    // Without libcdio_cdda, libcdio_paranoia is not tried.
    if (!cd.error.isEmpty()) return cd;
    cd.error = loadLibrary("libcdio_paranoia.so.2", {
        TRESKO_LIBRARY_FUNCTION(cd, cdio_paranoia_init),
        TRESKO_LIBRARY_FUNCTION(cd, cdio_paranoia_modeset),
        TRESKO_LIBRARY_FUNCTION(cd, cdio_paranoia_seek),
        TRESKO_LIBRARY_FUNCTION(cd, cdio_paranoia_read),
        TRESKO_LIBRARY_FUNCTION(cd, cdio_paranoia_free),
    });
    // Empty here only when all three libraries loaded.
    return cd;
}

}  // namespace

const CdLibrary& cdLibrary() {
    // A function-local static is built once, even when several threads call at the same time. A
    // failed load is kept as it is and never retried.
    static const CdLibrary library = load();
    return library;
}

}  // namespace tresko
