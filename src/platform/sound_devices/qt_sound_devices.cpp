// The module that reaches the sound server's devices through Qt Multimedia; the core loads
// it on first use through its one entry point.
#include <QAudioDevice>
#include <QMediaDevices>

#include "platform/multimedia/sound_devices.h"
#include "platform/sound_devices/qt_sound_streams.h"

namespace tresko {

namespace {

QAudioFormat audioFormatOf(const WaveFormat& format) {
    QAudioFormat audio;
    audio.setChannelCount(format.channels);
    audio.setSampleRate(format.sampleRate);
    audio.setSampleFormat(format.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return audio;
}

// What output and input share: the device's name and the formats it takes.
template <class Device>
class QtDevice : public Device {
public:
    explicit QtDevice(const QAudioDevice& device) : device_(device) {}

    QString description() const override { return device_.description(); }
    bool supports(const WaveFormat& format) const override { return device_.isFormatSupported(audioFormatOf(format)); }

protected:
    QAudioDevice device_;
};

class QtOutput : public QtDevice<SoundOutput> {
public:
    using QtDevice::QtDevice;

    std::unique_ptr<SoundSink> openSink(const WaveFormat& format, qint64 bufferBytes) const override {
        return std::make_unique<QtSoundSink>(device_, audioFormatOf(format), bufferBytes);
    }
};

class QtInput : public QtDevice<SoundInput> {
public:
    using QtDevice::QtDevice;

    std::unique_ptr<SoundSource> openSource(const WaveFormat& format) const override {
        return std::make_unique<QtSoundSource>(device_, audioFormatOf(format));
    }
};

// The sound server's default output, or the one PULSE_SINK names: PulseAudio's clients play
// where that variable says, and Qt, which always names an output, would not.
QAudioDevice chosenOutput(QString* error) {
    const QByteArray named = qgetenv("PULSE_SINK");
    if (named.isEmpty()) {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) *error = QStringLiteral("No sound output device was found.");
        return device;
    }
    for (const QAudioDevice& device : QMediaDevices::audioOutputs())
        if (device.id() == named) return device;
    *error = QStringLiteral("The sound output %1 that PULSE_SINK names was not found.").arg(QString::fromLocal8Bit(named));
    return {};
}

class QtSoundDevices : public SoundDevices {
public:
    std::unique_ptr<SoundOutput> output(QString* error) const override {
        const QAudioDevice device = chosenOutput(error);
        if (device.isNull()) return nullptr;
        return std::make_unique<QtOutput>(device);
    }

    std::unique_ptr<SoundInput> input(QString* error) const override {
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull()) {
            *error = QStringLiteral("No sound input device was found.");
            return nullptr;
        }
        return std::make_unique<QtInput>(device);
    }
};

}  // namespace

}  // namespace tresko

extern "C" Q_DECL_EXPORT const tresko::SoundDevices* tresko_sound_devices() {
    static const tresko::QtSoundDevices devices;
    return &devices;
}
