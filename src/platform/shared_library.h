// Libraries that only one feature needs (scanning, CDs, MIDI) are opened the first time the
// feature is used rather than when the program starts: linking them, and the dozens of
// libraries they pull in, would otherwise slow every start for a feature most starts never use.
#pragma once

#include <QString>

#include <initializer_list>
#include <type_traits>

namespace tresko {

// One function of a library: its name there and the typed pointer its address goes to.
struct LibraryFunction {
    const char* name;
    void* slot;
    void (*store)(void* slot, void* address);
};

template <typename Function>
    requires std::is_function_v<Function>
LibraryFunction libraryFunction(const char* name, Function** slot) {
    return {name, slot, [](void* to, void* address) { *static_cast<Function**>(to) = reinterpret_cast<Function*>(address); }};
}

// The function `name` of a table whose member is called as the library's function is, so that
// the name looked up is always the member's own.
#define TRESKO_LIBRARY_FUNCTION(table, name) ::tresko::libraryFunction(#name, &(table).name)

// Opens the library `soname` and points each function's slot at its function there; the
// library stays loaded for the life of the program. Returns an empty text, or, when the
// library or one of the functions is missing, why, naming the library with the dynamic
// loader's own reason; the slots are then to be left unused.
QString loadLibrary(const char* soname, std::initializer_list<LibraryFunction> functions);

}  // namespace tresko
