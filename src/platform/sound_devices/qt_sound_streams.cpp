/*
 * Wraps QAudioSink and QAudioSource behind the SoundSink and SoundSource interfaces, passing each
 * call straight through and turning Qt's error state into a null device or false from start. Both
 * streams report an unexpected stop through callWhenBroken, which reacts only to a stop that has
 * an error set.
 */
#include "platform/sound_devices/qt_sound_streams.h"

#include <QMetaObject>

namespace tresko {

namespace {

// Sink and source say the same way that they stopped by themselves. The call is queued, so
// that its receiver may drop the stream, which the stream's own signal must not see.
template <class Stream>
void callWhenBroken(Stream& stream, QObject* receiver, std::function<void()> call) {
    QObject::connect(&stream, &Stream::stateChanged, receiver, [&stream, receiver, call = std::move(call)] {
        // A stop without an error, such as one that stop() asked for, is not a break and calls
        // nothing.
        if (stream.state() != QAudio::StoppedState || stream.error() == QAudio::NoError) return;
        QMetaObject::invokeMethod(receiver, call, Qt::QueuedConnection);
    });
}

}  // namespace

QtSoundSink::QtSoundSink(const QAudioDevice& device, const QAudioFormat& format, qint64 bufferBytes) : sink_(device, format) {
    // QAudioSink takes the size as int, so the byte count is narrowed here. It is set before
    // start, which is when Qt sizes the buffer.
    sink_.setBufferSize(int(bufferBytes));
}

QIODevice* QtSoundSink::start() {
    QIODevice* device = sink_.start();
    // A device is handed out only when Qt also reports no error, so the caller has to test for
    // null alone.
    return device && sink_.error() == QAudio::NoError ? device : nullptr;
}

void QtSoundSink::suspend() {
    sink_.suspend();
}

void QtSoundSink::resume() {
    sink_.resume();
}

void QtSoundSink::stop() {
    sink_.stop();
}

qint64 QtSoundSink::processedUSecs() const {
    return sink_.processedUSecs();
}

qint64 QtSoundSink::bytesFree() const {
    return sink_.bytesFree();
}

bool QtSoundSink::isIdle() const {
    return sink_.state() == QAudio::IdleState;
}

void QtSoundSink::onBroken(QObject* receiver, std::function<void()> call) {
    callWhenBroken(sink_, receiver, std::move(call));
}

QtSoundSource::QtSoundSource(const QAudioDevice& device, const QAudioFormat& format) : source_(device, format) {}

bool QtSoundSource::start(QIODevice* into) {
    source_.start(into);
    // Whether recording began is read from the error state alone, since start(into) returns
    // nothing.
    return source_.error() == QAudio::NoError;
}

void QtSoundSource::stop() {
    source_.stop();
}

void QtSoundSource::onBroken(QObject* receiver, std::function<void()> call) {
    callWhenBroken(source_, receiver, std::move(call));
}

}  // namespace tresko
