// The sound server's devices as the core sees them: an output to play on, an input to
// record from. Qt Multimedia, which reaches them, and the sound libraries beneath it live
// in a module of their own (src/platform/sound_devices) that sound_module.h loads the first
// time a sound plays or records, so that the program's start does not link them. Everything
// here is inline: the module uses these classes and links nothing of the core.
#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "platform/multimedia/wave_file.h"

class QIODevice;
class QObject;

namespace tresko {

// A stream to or from a device, not yet started.
class SoundStream {
public:
    virtual ~SoundStream() = default;
    // Ends the stream at once.
    virtual void stop() = 0;
    // `call` runs later in the receiver's thread, never inside a call into the stream, when
    // the stream stopped by itself with an error (the sound server went away). It may come
    // after the stream was stopped or dropped, never after the receiver is gone.
    virtual void onBroken(QObject* receiver, std::function<void()> call) = 0;
};

// Plays the samples written into its device.
class SoundSink : public SoundStream {
public:
    // The device to write samples into; null when playing could not start.
    virtual QIODevice* start() = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
    // Microseconds of sound the server has played since the start; 0 once the server is gone.
    virtual qint64 processedUSecs() const = 0;
    // Bytes the stream takes now.
    virtual qint64 bytesFree() const = 0;
    // Played everything it was given.
    virtual bool isIdle() const = 0;
};

// Records samples into a device of the caller's.
class SoundSource : public SoundStream {
public:
    // False when recording could not start.
    virtual bool start(QIODevice* into) = 0;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // The device's name for messages.
    virtual QString description() const = 0;
    virtual bool supports(const WaveFormat& format) const = 0;
};

class SoundOutput : public SoundDevice {
public:
    // A stream of samples in the format, holding `bufferBytes` of them.
    virtual std::unique_ptr<SoundSink> openSink(const WaveFormat& format, qint64 bufferBytes) const = 0;
};

class SoundInput : public SoundDevice {
public:
    virtual std::unique_ptr<SoundSource> openSource(const WaveFormat& format) const = 0;
};

class SoundDevices {
public:
    virtual ~SoundDevices() = default;
    // The device sounds play on, or nothing with the reason in *error.
    virtual std::unique_ptr<SoundOutput> output(QString* error) const = 0;
    // The device recordings come from, or nothing with the reason in *error.
    virtual std::unique_ptr<SoundInput> input(QString* error) const = 0;
};

// The module's one entry point: extern "C" const SoundDevices* tresko_sound_devices(), which
// gives the module's own SoundDevices, alive as long as the module is loaded.
inline constexpr const char* kSoundDevicesEntry = "tresko_sound_devices";
using SoundDevicesEntry = const SoundDevices*();

}  // namespace tresko
