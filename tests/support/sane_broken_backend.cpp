// A SANE backend for the tests: one listed scanner, "broken:0", that opens and takes settings
// but whose every scan fails with an I/O error at once, on the calling thread. Unlisted, for
// tests that name them: "broken:huge", whose header claims a colour frame of 65535 x 65535
// pixels and whose scans fail too, and "broken:taller" and "broken:wider", three-pass colour
// scanners whose green frame has more lines, or more pixels a line, than the red one before
// it. Everything happens on the calling thread. SANE's own dll loader finds it
// (LD_LIBRARY_PATH names its folder) when dll.conf lists "broken".
#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cstring>

namespace {

const SANE_Device kDevice = {"broken:0", "Tresko", "failing scanner", "flatbed scanner"};
const SANE_Device* kDevices[] = {&kDevice, nullptr};

enum class Kind { Failing, Huge, Taller, Wider };
struct Scanner {
    Kind kind = Kind::Failing;
    int pass = 0;      // the frame of a three-pass scan: 0 red, 1 green, 2 blue
    int sent = 0;      // bytes of the frame read so far
    bool started = false;
};
Scanner scanner;

// 4 x 3 pixels a frame, but for the green frame of the two that change their size.
SANE_Parameters frameOf(const Scanner& scanner) {
    if (scanner.kind == Kind::Failing) return {SANE_FRAME_GRAY, SANE_TRUE, 0, 0, 0, 8};
    if (scanner.kind == Kind::Huge) return {SANE_FRAME_RGB, SANE_TRUE, 3 * 65535, 65535, 65535, 8};
    const SANE_Frame frames[] = {SANE_FRAME_RED, SANE_FRAME_GREEN, SANE_FRAME_BLUE};
    const bool green = scanner.pass == 1;
    const int pixels = green && scanner.kind == Kind::Wider ? 6 : 4;
    const int lines = green && scanner.kind == Kind::Taller ? 6 : 3;
    return {frames[scanner.pass], scanner.pass == 2 ? SANE_TRUE : SANE_FALSE, pixels, pixels, lines, 8};
}

// Only the option count, which every SANE device has.
const SANE_Option_Descriptor kCount = {SANE_NAME_NUM_OPTIONS, SANE_TITLE_NUM_OPTIONS, SANE_DESC_NUM_OPTIONS,
                                       SANE_TYPE_INT, SANE_UNIT_NONE, sizeof(SANE_Word), SANE_CAP_SOFT_DETECT,
                                       SANE_CONSTRAINT_NONE, {nullptr}};

}  // namespace

extern "C" {

SANE_Status sane_broken_init(SANE_Int* version, SANE_Auth_Callback) {
    if (version) *version = SANE_VERSION_CODE(SANE_CURRENT_MAJOR, SANE_CURRENT_MINOR, 0);
    return SANE_STATUS_GOOD;
}

void sane_broken_exit() {}

SANE_Status sane_broken_get_devices(const SANE_Device*** devices, SANE_Bool) {
    *devices = kDevices;
    return SANE_STATUS_GOOD;
}

SANE_Status sane_broken_open(SANE_String_Const name, SANE_Handle* opened) {
    if (name[0] == '\0' || std::strcmp(name, kDevice.name) == 0 || std::strcmp(name, "0") == 0) scanner = {Kind::Failing};
    else if (std::strcmp(name, "huge") == 0) scanner = {Kind::Huge};
    else if (std::strcmp(name, "taller") == 0) scanner = {Kind::Taller};
    else if (std::strcmp(name, "wider") == 0) scanner = {Kind::Wider};
    else return SANE_STATUS_INVAL;
    *opened = &scanner;
    return SANE_STATUS_GOOD;
}

void sane_broken_close(SANE_Handle) {}

const SANE_Option_Descriptor* sane_broken_get_option_descriptor(SANE_Handle, SANE_Int option) {
    return option == 0 ? &kCount : nullptr;
}

SANE_Status sane_broken_control_option(SANE_Handle, SANE_Int option, SANE_Action action, void* value, SANE_Int* info) {
    if (info) *info = 0;
    if (option != 0 || action != SANE_ACTION_GET_VALUE) return SANE_STATUS_INVAL;
    *static_cast<SANE_Word*>(value) = 1;
    return SANE_STATUS_GOOD;
}

SANE_Status sane_broken_get_parameters(SANE_Handle, SANE_Parameters* parameters) {
    *parameters = frameOf(scanner);
    return SANE_STATUS_GOOD;
}

SANE_Status sane_broken_start(SANE_Handle) {
    if (scanner.kind == Kind::Failing || scanner.kind == Kind::Huge) return SANE_STATUS_IO_ERROR;
    if (scanner.started) {
        if (scanner.pass == 2) return SANE_STATUS_INVAL;
        ++scanner.pass;
    }
    scanner.started = true;
    scanner.sent = 0;
    return SANE_STATUS_GOOD;
}

// Each frame all of one value: 60 in red, 120 in green, 180 in blue.
SANE_Status sane_broken_read(SANE_Handle, SANE_Byte* data, SANE_Int most, SANE_Int* length) {
    *length = 0;
    if (!scanner.started) return SANE_STATUS_IO_ERROR;
    const SANE_Parameters frame = frameOf(scanner);
    const int left = frame.bytes_per_line * frame.lines - scanner.sent;
    if (left == 0) return SANE_STATUS_EOF;
    *length = left < most ? left : most;
    std::memset(data, 60 * (scanner.pass + 1), std::size_t(*length));
    scanner.sent += *length;
    return SANE_STATUS_GOOD;
}

void sane_broken_cancel(SANE_Handle) {
    scanner.started = false;
    scanner.pass = 0;
}

SANE_Status sane_broken_set_io_mode(SANE_Handle, SANE_Bool) {
    return SANE_STATUS_UNSUPPORTED;
}

SANE_Status sane_broken_get_select_fd(SANE_Handle, SANE_Int*) {
    return SANE_STATUS_UNSUPPORTED;
}

}  // extern "C"
