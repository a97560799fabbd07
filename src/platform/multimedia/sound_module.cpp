#include "platform/multimedia/sound_module.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include "platform/multimedia/sound_devices.h"

namespace tresko {

namespace {

// The message for a module the loader refused, with the loader's own reason.
QString notLoaded(const QString& path) {
    const char* reason = dlerror();
    return QStringLiteral("The sound module %1 could not be loaded: %2.")
        .arg(path, reason ? QString::fromLocal8Bit(reason) : QStringLiteral("no reason given"));
}

// The module beside the executable, as the program folder holds it; the executables that
// run from elsewhere in the build (tests, benchmarks) find it where the build put it.
QString modulePath() {
    const QString built = QStringLiteral(TRESKO_SOUND_MODULE_BUILT);
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QFileInfo(built).fileName();
    return QFile::exists(beside) || !QFile::exists(built) ? beside : built;
}

struct LoadedModule {
    const SoundDevices* devices = nullptr;
    QString error;
};

}  // namespace

const SoundDevices* loadSoundModule(const QString& path, QString* error) {
    // Every symbol is bound now, so that a module that cannot work fails here, with its
    // reason, and not part way through a sound. The module is never closed.
    void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        *error = notLoaded(path);
        return nullptr;
    }
    const auto entry = reinterpret_cast<SoundDevicesEntry>(dlsym(module, kSoundDevicesEntry));
    if (!entry) {
        *error = notLoaded(path);
        dlclose(module);
        return nullptr;
    }
    return entry();
}

const SoundDevices* soundDevices(QString* error) {
    // Loaded once: a static's first initialisation is thread-safe.
    static const LoadedModule loaded = [] {
        LoadedModule module;
        module.devices = loadSoundModule(modulePath(), &module.error);
        return module;
    }();
    if (!loaded.devices) *error = loaded.error;
    return loaded.devices;
}

}  // namespace tresko
