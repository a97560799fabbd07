// SANE, loaded the first time the program scans.
#pragma once

#include <QString>

#include <sane/sane.h>

namespace tresko::scanner {

// The SANE functions the program calls, each as SANE's header declares it.
struct SaneLibrary {
    decltype(&::sane_init) sane_init = nullptr;
    decltype(&::sane_exit) sane_exit = nullptr;
    decltype(&::sane_get_devices) sane_get_devices = nullptr;
    decltype(&::sane_open) sane_open = nullptr;
    decltype(&::sane_close) sane_close = nullptr;
    decltype(&::sane_get_option_descriptor) sane_get_option_descriptor = nullptr;
    decltype(&::sane_control_option) sane_control_option = nullptr;
    decltype(&::sane_get_parameters) sane_get_parameters = nullptr;
    decltype(&::sane_start) sane_start = nullptr;
    decltype(&::sane_read) sane_read = nullptr;
    decltype(&::sane_cancel) sane_cancel = nullptr;
    decltype(&::sane_strstatus) sane_strstatus = nullptr;

    // Why SANE could not be loaded, naming the library; empty when the functions are there.
    QString error;
};

// SANE, loaded on the first call from any thread and kept for the life of the program.
const SaneLibrary& saneLibrary();

}  // namespace tresko::scanner
