// Setting a scan's resolution, mode and area on an open SANE device.
#pragma once

#include <QString>

#include <sane/sane.h>

#include "platform/scanner/scanner.h"

namespace tresko::scanner {

// Sets mode Color (when asked and offered), the resolution (clamped to what the device
// allows) and, for the whole bed, the area from the smallest top-left to the largest
// bottom-right corner. An option the device lacks, or that is inactive or read-only, keeps the
// device's value. Returns why a set failed, or an empty text.
QString applySettings(SANE_Handle handle, const Settings& settings);

}  // namespace tresko::scanner
