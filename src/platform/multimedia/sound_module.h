// Loads the module that reaches the sound devices (see sound_devices.h) and keeps it loaded.
#pragma once

#include <QString>

namespace tresko {

class SoundDevices;

// The program's sound devices. The module is loaded by the first call, from whichever
// thread, and stays loaded for the program's life; null, with the loader's why in *error,
// when it cannot be loaded, and so at every call after.
const SoundDevices* soundDevices(QString* error);

// The sound devices of the module in the file; null, with why in *error ("the library ...
// could not be loaded (...)", naming the file with the loader's reason), when it cannot be
// loaded or has no entry point.
const SoundDevices* loadSoundModule(const QString& path, QString* error);

}  // namespace tresko
