/*
 * Scans one page through SANE with no Qt involved, as the plain reference for the scan case.
 * scanWithSane starts SANE, opens the device, hands it to scanOpened, and then cancels, closes and
 * exits in that order on every path. scanOpened sets colour mode, resolution and a scan area from
 * the bed's corner, then starts the scan, reads the whole frame into memory and reports only its
 * size. Each setting is looked up by option name, because option indexes differ between devices.
 */
#include "sane_scan_reference.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The option called `name`, or -1.
int optionIndex(SANE_Handle device, const char* name) {
    SANE_Int count = 0;
    // Option 0 holds the number of options, itself included, so the search starts at 1.
    if (sane_control_option(device, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) return -1;
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* option = sane_get_option_descriptor(device, i);
        if (option && option->name && std::strcmp(option->name, name) == 0) return i;
    }
    return -1;
}

// Sets a number, kept within the option's range: a page larger than the bed is cut by it.
bool setWord(SANE_Handle device, const char* name, double value) {
    const int index = optionIndex(device, name);
    if (index < 0) return false;
    const SANE_Option_Descriptor* option = sane_get_option_descriptor(device, index);
    // Fixed-point options are compared in their real units, so the clamp works for both word
    // types.
    const auto number = [&](SANE_Word word) { return option->type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : double(word); };
    if (option->constraint_type == SANE_CONSTRAINT_RANGE)
        value = std::clamp(value, number(option->constraint.range->min), number(option->constraint.range->max));
    SANE_Word word = option->type == SANE_TYPE_FIXED ? SANE_FIX(value) : SANE_Word(value);
    return sane_control_option(device, index, SANE_ACTION_SET_VALUE, &word, nullptr) == SANE_STATUS_GOOD;
}

bool setColour(SANE_Handle device) {
    const int index = optionIndex(device, SANE_NAME_SCAN_MODE);
    if (index < 0) return false;
    // The buffer is at least the option's declared size, because SANE reads that many bytes, and
    // at least large enough for the mode name and its terminator.
    std::vector<char> value(std::max<std::size_t>(sane_get_option_descriptor(device, index)->size, sizeof SANE_VALUE_SCAN_MODE_COLOR));
    std::memcpy(value.data(), SANE_VALUE_SCAN_MODE_COLOR, sizeof SANE_VALUE_SCAN_MODE_COLOR);
    return sane_control_option(device, index, SANE_ACTION_SET_VALUE, value.data(), nullptr) == SANE_STATUS_GOOD;
}

PlainScan scanOpened(SANE_Handle device, int dpi, double widthMm, double heightMm) {
    PlainScan scan;
    if (!setColour(device) || !setWord(device, SANE_NAME_SCAN_RESOLUTION, dpi) || !setWord(device, SANE_NAME_SCAN_TL_X, 0) ||
        !setWord(device, SANE_NAME_SCAN_TL_Y, 0) || !setWord(device, SANE_NAME_SCAN_BR_X, widthMm) ||
        !setWord(device, SANE_NAME_SCAN_BR_Y, heightMm)) {
        scan.error = "the device refused a setting";
        return scan;
    }
    // Parameters are only read after sane_start, once the settings above are in force.
    SANE_Status status = sane_start(device);
    SANE_Parameters parameters{};
    if (status == SANE_STATUS_GOOD) status = sane_get_parameters(device, &parameters);
    if (status != SANE_STATUS_GOOD) {
        scan.error = sane_strstatus(status);
        return scan;
    }
    // When the line count is unknown and reported as negative, the frame starts empty and grows as
    // data arrives.
    std::vector<SANE_Byte> frame(std::size_t(parameters.bytes_per_line) * std::size_t(std::max(parameters.lines, 0)));
    std::size_t read = 0;
    for (;;) {
        SANE_Int length = 0;
        if (read == frame.size()) frame.resize(frame.size() + (1 << 16));  // a frame longer than it said
        status = sane_read(device, frame.data() + read, SANE_Int(frame.size() - read), &length);
        if (status != SANE_STATUS_GOOD) break;
        read += std::size_t(length);
    }
    // EOF is the normal end of a frame; any other status is an error.
    if (status != SANE_STATUS_EOF) {
        scan.error = sane_strstatus(status);
        return scan;
    }
    scan.width = parameters.pixels_per_line;
    // Height comes from the bytes actually read: 3500 full lines of 7440 bytes give 3500.
    scan.height = parameters.bytes_per_line > 0 ? int(read / std::size_t(parameters.bytes_per_line)) : 0;
    return scan;
}

}  // namespace

PlainScan scanWithSane(const char* device, int dpi, double widthMm, double heightMm) {
    PlainScan scan;
    SANE_Int version = 0;
    SANE_Status status = sane_init(&version, nullptr);
    if (status != SANE_STATUS_GOOD) {
        scan.error = sane_strstatus(status);
        return scan;
    }
    SANE_Handle opened = nullptr;
    status = sane_open(device, &opened);
    if (status == SANE_STATUS_GOOD) {
        scan = scanOpened(opened, dpi, widthMm, heightMm);
        // Cancelling ends the scan whether it finished or failed, before the handle is closed.
        sane_cancel(opened);
        sane_close(opened);
    } else {
        scan.error = sane_strstatus(status);
    }
    sane_exit();
    return scan;
}
