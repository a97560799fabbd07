// libcdio with its CD-DA reader and cd-paranoia, loaded the first time the program reads a CD.
#pragma once

#include <QString>

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cdio/memory.h>
#include <cdio/paranoia/paranoia.h>

namespace tresko {

// The libcdio, libcdio_cdda and libcdio_paranoia functions the program calls, each as the
// libraries' headers declare it.
struct CdLibrary {
    decltype(&::cdio_log_set_handler) cdio_log_set_handler = nullptr;
    decltype(&::cdio_get_default_device_driver) cdio_get_default_device_driver = nullptr;
    decltype(&::cdio_free) cdio_free = nullptr;
    decltype(&::cdio_open) cdio_open = nullptr;
    decltype(&::cdio_destroy) cdio_destroy = nullptr;
    decltype(&::cdio_get_first_track_num) cdio_get_first_track_num = nullptr;
    decltype(&::cdio_get_num_tracks) cdio_get_num_tracks = nullptr;
    decltype(&::cdio_get_track_format) cdio_get_track_format = nullptr;

    decltype(&::cdio_cddap_identify_cdio) cdio_cddap_identify_cdio = nullptr;
    decltype(&::cdio_cddap_verbose_set) cdio_cddap_verbose_set = nullptr;
    decltype(&::cdio_cddap_open) cdio_cddap_open = nullptr;
    decltype(&::cdio_cddap_errors) cdio_cddap_errors = nullptr;
    decltype(&::cdio_cddap_free_messages) cdio_cddap_free_messages = nullptr;
    decltype(&::cdio_cddap_tracks) cdio_cddap_tracks = nullptr;
    decltype(&::cdio_cddap_track_audiop) cdio_cddap_track_audiop = nullptr;
    decltype(&::cdio_cddap_track_firstsector) cdio_cddap_track_firstsector = nullptr;
    decltype(&::cdio_cddap_track_lastsector) cdio_cddap_track_lastsector = nullptr;
    decltype(&::cdio_cddap_close_no_free_cdio) cdio_cddap_close_no_free_cdio = nullptr;

    decltype(&::cdio_paranoia_init) cdio_paranoia_init = nullptr;
    decltype(&::cdio_paranoia_modeset) cdio_paranoia_modeset = nullptr;
    decltype(&::cdio_paranoia_seek) cdio_paranoia_seek = nullptr;
    decltype(&::cdio_paranoia_read) cdio_paranoia_read = nullptr;
    decltype(&::cdio_paranoia_free) cdio_paranoia_free = nullptr;

    // Why one of the three libraries could not be loaded, naming it; empty when all are there.
    QString error;
};

// The CD libraries, loaded on the first call from any thread and kept for the life of the
// program.
const CdLibrary& cdLibrary();

}  // namespace tresko
