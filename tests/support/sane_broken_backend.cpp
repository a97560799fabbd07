// A SANE backend for the tests: one scanner, "broken:0", that opens and takes settings but
// whose every scan fails with an I/O error at once, on the calling thread. SANE's own dll
// loader finds it (LD_LIBRARY_PATH names its folder) when dll.conf lists "broken".
#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cstring>

namespace {

const SANE_Device kDevice = {"broken:0", "Tresko", "failing scanner", "flatbed scanner"};
const SANE_Device* kDevices[] = {&kDevice, nullptr};
int handle = 0;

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
    if (name[0] != '\0' && std::strcmp(name, kDevice.name) != 0 && std::strcmp(name, "0") != 0) return SANE_STATUS_INVAL;
    *opened = &handle;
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
    *parameters = {SANE_FRAME_GRAY, SANE_TRUE, 0, 0, 0, 8};
    return SANE_STATUS_GOOD;
}

SANE_Status sane_broken_start(SANE_Handle) {
    return SANE_STATUS_IO_ERROR;
}

SANE_Status sane_broken_read(SANE_Handle, SANE_Byte*, SANE_Int, SANE_Int* length) {
    *length = 0;
    return SANE_STATUS_IO_ERROR;
}

void sane_broken_cancel(SANE_Handle) {}

SANE_Status sane_broken_set_io_mode(SANE_Handle, SANE_Bool) {
    return SANE_STATUS_UNSUPPORTED;
}

SANE_Status sane_broken_get_select_fd(SANE_Handle, SANE_Int*) {
    return SANE_STATUS_UNSUPPORTED;
}

}  // extern "C"
