#include "platform/scanner/device_options.h"

#include <sane/saneopts.h>

#include "platform/scanner/sane_library.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace tresko::scanner {
namespace {

double toNumber(const SANE_Option_Descriptor& option, SANE_Word word) {
    return option.type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : double(word);
}

bool isNumber(const SANE_Option_Descriptor& option) {
    return (option.type == SANE_TYPE_INT || option.type == SANE_TYPE_FIXED) && option.size == sizeof(SANE_Word);
}

// The values the option allows: its range's ends, or its word list; empty when any value goes.
std::vector<double> allowed(const SANE_Option_Descriptor& option) {
    std::vector<double> values;
    if (option.constraint_type == SANE_CONSTRAINT_RANGE) {
        values = {toNumber(option, option.constraint.range->min), toNumber(option, option.constraint.range->max)};
    } else if (option.constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        const SANE_Word* list = option.constraint.word_list;
        for (SANE_Word i = 1; i <= list[0]; ++i) values.push_back(toNumber(option, list[i]));
    }
    return values;
}

// A device's option descriptors, read again whenever a set says they changed.
class Options {
public:
    explicit Options(SANE_Handle handle) : handle_(handle) { load(); }

    // The option called `name` when it is active and settable, else null.
    const SANE_Option_Descriptor* find(const char* name, int* index) const {
        for (std::size_t i = 1; i < descriptors_.size(); ++i) {
            const SANE_Option_Descriptor* option = descriptors_[i];
            if (!option || !option->name || std::strcmp(option->name, name) != 0) continue;
            if (!SANE_OPTION_IS_ACTIVE(option->cap) || !SANE_OPTION_IS_SETTABLE(option->cap)) return nullptr;
            *index = int(i);
            return option;
        }
        return nullptr;
    }

    QString set(int index, void* value) {
        const QByteArray name(descriptors_[index]->name);
        SANE_Int info = 0;
        const SANE_Status status = sane_.sane_control_option(handle_, index, SANE_ACTION_SET_VALUE, value, &info);
        if (status != SANE_STATUS_GOOD) {
            return QStringLiteral("The scanner refused its %1 setting: %2.")
                .arg(QString::fromUtf8(name), QString::fromUtf8(sane_.sane_strstatus(status)));
        }
        if (info & SANE_INFO_RELOAD_OPTIONS) load();
        return {};
    }

private:
    void load() {
        descriptors_.clear();
        SANE_Int count = 0;
        // A device that cannot say how many options it has is left with its own values.
        if (sane_.sane_control_option(handle_, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) return;
        for (SANE_Int i = 0; i < count; ++i) descriptors_.push_back(sane_.sane_get_option_descriptor(handle_, i));
    }

    const SaneLibrary& sane_ = saneLibrary();
    SANE_Handle handle_;
    std::vector<const SANE_Option_Descriptor*> descriptors_;
};

// Sets a numeric option to `value`, or to the allowed value nearest it (past a range's end,
// or between the steps of a word list).
QString setNumber(Options& options, const char* name, double value) {
    int index = 0;
    const SANE_Option_Descriptor* option = options.find(name, &index);
    if (!option || !isNumber(*option)) return {};
    const std::vector<double> values = allowed(*option);
    if (option->constraint_type == SANE_CONSTRAINT_RANGE) {
        value = std::clamp(value, values[0], values[1]);
    } else if (!values.empty()) {
        value = *std::min_element(values.begin(), values.end(),
                                  [value](double a, double b) { return std::abs(a - value) < std::abs(b - value); });
    }
    SANE_Word word = option->type == SANE_TYPE_FIXED ? SANE_FIX(value) : SANE_Word(std::lround(value));
    return options.set(index, &word);
}

// The smallest or largest value a numeric option allows, when it says.
bool bound(const Options& options, const char* name, bool largest, double* value) {
    int index = 0;
    const SANE_Option_Descriptor* option = options.find(name, &index);
    if (!option || !isNumber(*option)) return false;
    const std::vector<double> values = allowed(*option);
    if (values.empty()) return false;
    *value = largest ? *std::max_element(values.begin(), values.end()) : *std::min_element(values.begin(), values.end());
    return true;
}

QString setColourMode(Options& options) {
    int index = 0;
    const SANE_Option_Descriptor* option = options.find(SANE_NAME_SCAN_MODE, &index);
    if (!option || option->type != SANE_TYPE_STRING || option->constraint_type != SANE_CONSTRAINT_STRING_LIST) {
        return {};
    }
    for (const SANE_String_Const* mode = option->constraint.string_list; *mode; ++mode) {
        if (std::strcmp(*mode, SANE_VALUE_SCAN_MODE_COLOR) != 0) continue;
        QByteArray value(std::max<int>(option->size, sizeof SANE_VALUE_SCAN_MODE_COLOR), '\0');
        std::memcpy(value.data(), SANE_VALUE_SCAN_MODE_COLOR, sizeof SANE_VALUE_SCAN_MODE_COLOR);
        return options.set(index, value.data());
    }
    return {};
}

}  // namespace

QString applySettings(SANE_Handle handle, const Settings& settings) {
    Options options(handle);
    // Mode first, then resolution, then area: each may change the options after it.
    QString error = settings.colour ? setColourMode(options) : QString();
    if (error.isEmpty()) error = setNumber(options, SANE_NAME_SCAN_RESOLUTION, settings.dpi);
    if (!settings.wholeBed) return error;
    const struct {
        const char* name;
        bool largest;
    } corners[] = {{SANE_NAME_SCAN_TL_X, false},
                   {SANE_NAME_SCAN_TL_Y, false},
                   {SANE_NAME_SCAN_BR_X, true},
                   {SANE_NAME_SCAN_BR_Y, true}};
    for (const auto& corner : corners) {
        double value = 0;
        if (error.isEmpty() && bound(options, corner.name, corner.largest, &value)) {
            error = setNumber(options, corner.name, value);
        }
    }
    return error;
}

}  // namespace tresko::scanner
