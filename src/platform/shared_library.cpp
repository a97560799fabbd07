/*
 * Resolves named functions of a shared library at run time and writes each address into the
 * caller's typed slot, through the store function that libraryFunction built for that slot's type.
 * Failure comes back as text.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace tresko {

namespace {

QString failure(const char* soname) {
    const char* reason = dlerror();
    return QStringLiteral("the library %1 could not be loaded (%2)")
        .arg(QString::fromLocal8Bit(soname), reason ? QString::fromLocal8Bit(reason) : QStringLiteral("no reason given"));
}

}  // namespace

QString loadLibrary(const char* soname, std::initializer_list<LibraryFunction> functions) {
    // Local: each caller reaches the library through its own table only.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) return failure(soname);
    for (const LibraryFunction& function : functions) {
        // Clears any earlier error, so that failure reports this lookup's reason and not a stale
        // one.
        dlerror();
        void* address = dlsym(library, function.name);
        if (!address) {
            const QString reason = failure(soname);
            dlclose(library);
            return reason;
        }
        function.store(function.slot, address);
    }
    return {};
}

}  // namespace tresko
