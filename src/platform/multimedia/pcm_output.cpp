#include "platform/multimedia/pcm_output.h"

#include <QIODevice>
#include <QTimer>

#include <algorithm>

#include "platform/multimedia/pcm_format.h"
#include "platform/multimedia/sound_devices.h"
#include "platform/multimedia/sound_module.h"

namespace tresko {

PcmOutput::PcmOutput(const WaveFormat& format, PcmSource source, const QString& what, QObject* parent)
    : QObject(parent), format_(format), source_(std::move(source)), what_(what), feeder_(new QTimer(this)) {
    // Topped up often, the sink plays on through a busy moment of the GUI thread.
    feeder_->setInterval(20);
    connect(feeder_, &QTimer::timeout, this, &PcmOutput::feed);
}

PcmOutput::~PcmOutput() {
    stop();
}

bool PcmOutput::start(QString* error) {
    QString unloaded;
    const SoundDevices* devices = soundDevices(&unloaded);
    if (!devices) {
        *error = QStringLiteral("Sounds cannot be played: %1.").arg(unloaded);
        return false;
    }
    const std::unique_ptr<SoundOutput> device = devices->output(error);
    if (!device) return false;
    if (!device->supports(format_)) {
        *error = QStringLiteral("%1 cannot play the %2 sound of %3.").arg(device->description(), describe(format_), what_);
        return false;
    }
    // A second of sound: the position is what the server has played, so a long buffer
    // costs no accuracy and rides out a busy GUI thread.
    sink_ = device->openSink(format_, bytesPerSecond(format_));
    sink_->onBroken(this, [this, name = device->description()] {
        if (stopped_ || !sink_) return;
        fail(QStringLiteral("Playing %1 through %2 stopped by itself.").arg(what_, name));
    });
    device_ = sink_->start();
    if (!device_) {
        stop();
        *error = QStringLiteral("Playing %1 through %2 could not start.").arg(what_, device->description());
        return false;
    }
    feeder_->start();
    feed();
    return true;
}

void PcmOutput::suspend() {
    if (stopped_ || !sink_) return;
    sink_->suspend();
    feeder_->stop();
}

void PcmOutput::resume() {
    if (stopped_ || !sink_) return;
    sink_->resume();
    feeder_->start();
}

void PcmOutput::stop() {
    if (stopped_) return;
    heard();
    stopped_ = true;
    feeder_->stop();
    // Deleted at once: in Qt 6.4 a stopped sink left for its parent to delete crashed there.
    if (sink_) sink_->stop();
    sink_.reset();
    device_ = nullptr;
}

qint64 PcmOutput::heard() const {
    if (!stopped_ && sink_) heard_ = std::max(heard_, sinkHeard());
    return heard_;
}

qint64 PcmOutput::sinkPlayed() const {
    // The sink's clock runs with what the sound server has played, which lags what it was
    // given. It reads 0 once the server is gone.
    const qint64 played = std::min(sink_->processedUSecs() * bytesPerSecond(format_) / 1000000, written_ + padded_);
    return played - played % format_.bytesPerFrame();
}

qint64 PcmOutput::sinkHeard() const {
    return std::min(sinkPlayed(), written_);
}

void PcmOutput::feed() {
    heard();
    if (source_.error) {
        const QString error = source_.error();
        if (!error.isEmpty()) return fail(error);
    }
    if (pending_.isEmpty()) pending_ = source_.take(sink_->bytesFree());
    if (!pending_.isEmpty()) {
        const qint64 accepted = device_->write(pending_);
        if (accepted > 0) {
            written_ += accepted;
            pending_.remove(0, accepted);
        }
    }
    if (!pending_.isEmpty() || !source_.finished()) return;
    // The sound was all given. Silence after it keeps the stream from running dry before it
    // is stopped: a stream that runs dry makes Qt 6.4 start a drain whose callback can come
    // after the sink is gone.
    const int frame = format_.bytesPerFrame();
    const qint64 room = sink_->bytesFree() - sink_->bytesFree() % frame;
    if (room > 0) {
        const QByteArray silence(room, format_.bitsPerSample == 8 ? char(0x80) : char(0));
        const qint64 accepted = device_->write(silence);
        if (accepted > 0) padded_ += accepted;
    }
    // Drained once the server's clock has passed the sound, or the sink idled anyway.
    if (sinkPlayed() < written_ && !sink_->isIdle()) return;
    heard_ = written_;
    stop();
    emit drained();
}

void PcmOutput::fail(const QString& reason) {
    stop();
    emit failed(reason);
}

}  // namespace tresko
