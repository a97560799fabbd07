// The scan case's reference: one scan through the SANE C API in this process, read into
// memory, with no Qt in between.
#pragma once

#include <string>

struct PlainScan {
    int width = 0;
    int height = 0;
    std::string error;  // why the scan failed; empty when it worked
};

// SANE started afresh (sane_init), the device opened and set to colour at `dpi` over the
// area from the bed's corner to (widthMm, heightMm), one frame read whole into memory,
// then everything closed again (sane_exit).
PlainScan scanWithSane(const char* device, int dpi, double widthMm, double heightMm);
