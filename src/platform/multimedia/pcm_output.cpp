#include "platform/multimedia/pcm_output.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>

#include "platform/multimedia/pcm_format.h"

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
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        *error = QStringLiteral("No sound output device was found.");
        return false;
    }
    const QAudioFormat audio = audioFormatOf(format_);
    if (!device.isFormatSupported(audio)) {
        *error = QStringLiteral("%1 cannot play the %2 sound of %3.").arg(device.description(), describe(format_), what_);
        return false;
    }
    sink_ = new QAudioSink(device, audio, this);
    // A second of sound: the position is what the server has played, so a long buffer
    // costs no accuracy and rides out a busy GUI thread.
    sink_->setBufferSize(int(bytesPerSecond(format_)));
    // Queued, so that the owner never drops the output inside the sink's own signal.
    connect(
        sink_, &QAudioSink::stateChanged, this,
        [this, name = device.description()] {
            if (stopped_ || !sink_ || sink_->state() != QAudio::StoppedState || sink_->error() == QAudio::NoError) return;
            fail(QStringLiteral("Playing %1 through %2 stopped by itself.").arg(what_, name));
        },
        Qt::QueuedConnection);
    device_ = sink_->start();
    if (!device_ || sink_->error() != QAudio::NoError) {
        stop();
        *error = QStringLiteral("Playing %1 through %2 could not start.").arg(what_, device.description());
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
    delete sink_;
    sink_ = nullptr;
    device_ = nullptr;
}

qint64 PcmOutput::heard() const {
    if (!stopped_ && sink_) heard_ = std::max(heard_, sinkHeard());
    return heard_;
}

qint64 PcmOutput::sinkHeard() const {
    // The sink's clock runs with what the sound server has played, which lags what it was
    // given; it never counts more than that. It reads 0 once the server is gone.
    const qint64 heard = std::min(sink_->processedUSecs() * bytesPerSecond(format_) / 1000000, written_);
    return heard - heard % format_.bytesPerFrame();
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
    // Drained once the server has played everything it was given: its clock says so (to
    // within 20 ms, as it counts in whole microseconds), or the sink idles for want of more.
    const qint64 slack = bytesPerSecond(format_) / 50;
    if (sinkHeard() + slack < written_ && sink_->state() != QAudio::IdleState) return;
    heard_ = written_;
    stop();
    emit drained();
}

void PcmOutput::fail(const QString& reason) {
    stop();
    emit failed(reason);
}

}  // namespace tresko
