#include "platform/multimedia/sound_module.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "platform/multimedia/sound_devices.h"
#include "platform/shared_library.h"

namespace tresko {

namespace {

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
    SoundDevicesEntry* entry = nullptr;
    *error = loadLibrary(QFile::encodeName(path).constData(), {libraryFunction(kSoundDevicesEntry, &entry)});
    return error->isEmpty() ? entry() : nullptr;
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
