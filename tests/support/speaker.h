// A speaker of the test's own: a null sink on the test sound server that the program plays
// into while the object lives (through PULSE_SINK), and whose monitor parecord records. Other
// tests that play at the same time play elsewhere, so what is heard here is the program's.
#pragma once

#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QByteArray>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

#include <unistd.h>

namespace tresko::test {

// Whether the test sound server answers.
inline bool haveSoundServer() {
    return QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("info")}) == 0;
}
#define TRESKO_SKIP_WITHOUT_SOUND_SERVER() \
    if (!tresko::test::haveSoundServer()) GTEST_SKIP() << "no sound server: scripts/test starts one"

class SpeakerRecording {
public:
    static constexpr int kRate = 22050;  // mono 16-bit samples a second

    SpeakerRecording() {
        static std::atomic<int> count = 0;
        sink_ = QStringLiteral("tresko-test-%1-%2").arg(::getpid()).arg(++count);
        QProcess load;
        load.start(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                             QStringLiteral("sink_name=") + sink_});
        if (!load.waitForFinished(10000) || load.exitCode() != 0) return;
        module_ = load.readAllStandardOutput().trimmed();
        previousSink_ = qgetenv("PULSE_SINK");
        qputenv("PULSE_SINK", sink_.toUtf8());
        // The program finds the sink among Qt's outputs, which learns of it a moment later.
        const QByteArray id = sink_.toUtf8();
        const auto listed = [&id] {
            const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
            return std::any_of(outputs.begin(), outputs.end(), [&id](const QAudioDevice& d) { return d.id() == id; });
        };
        if (!QTest::qWaitFor(listed, 10000)) return;
        parecord_.start(QStringLiteral("parecord"),
                        {QStringLiteral("--device=") + sink_ + QStringLiteral(".monitor"), QStringLiteral("--raw"),
                         QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--channels=1"),
                         QStringLiteral("--latency-msec=20")});
        // Recording once the first samples come.
        recording_ = parecord_.waitForStarted() && QTest::qWaitFor([this] { return parecord_.bytesAvailable() > 0; }, 10000);
    }
    ~SpeakerRecording() {
        stop();
        if (module_.isEmpty()) return;
        if (previousSink_.isEmpty()) qunsetenv("PULSE_SINK");
        else qputenv("PULSE_SINK", previousSink_);
        QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("unload-module"), QString::fromLatin1(module_)});
    }
    SpeakerRecording(const SpeakerRecording&) = delete;
    SpeakerRecording& operator=(const SpeakerRecording&) = delete;

    // The sink is there, the program plays into it and its monitor is being recorded.
    bool started() const { return recording_; }
    QString sinkName() const { return sink_; }

    // Ends the recording; what was heard.
    std::vector<int> stop() {
        if (parecord_.state() == QProcess::NotRunning) return {};
        parecord_.terminate();
        parecord_.waitForFinished(3000);
        const QByteArray raw = parecord_.readAllStandardOutput();
        std::vector<int> samples;
        for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
            samples.push_back(static_cast<qint16>(static_cast<quint8>(raw[i]) | (static_cast<quint8>(raw[i + 1]) << 8)));
        return samples;
    }

private:
    QString sink_;
    QByteArray module_;
    QByteArray previousSink_;
    QProcess parecord_;
    bool recording_ = false;
};

inline int loudest(const std::vector<int>& samples) {
    int loudest = 0;
    for (int sample : samples) loudest = std::max(loudest, std::abs(sample));
    return loudest;
}

// Milliseconds from the start of the recording to each moment the sound rises above
// `threshold` after at least `quiet` milliseconds below it: when each note was first heard.
inline std::vector<int> onsets(const std::vector<int>& samples, int threshold, int quiet = 150) {
    std::vector<int> found;
    const int quietSamples = SpeakerRecording::kRate * quiet / 1000;
    int below = quietSamples;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) <= threshold) {
            ++below;
            continue;
        }
        if (below >= quietSamples) found.push_back(int(qint64(i) * 1000 / SpeakerRecording::kRate));
        below = 0;
    }
    return found;
}

// Milliseconds from the first sample above `threshold` to the last one.
inline int heardFor(const std::vector<int>& samples, int threshold) {
    const auto loud = [threshold](int s) { return std::abs(s) > threshold; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end()) return 0;
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    return int(qint64(last - first) * 1000 / SpeakerRecording::kRate);
}

// The pitch of a steady tone, in Hz: how often the sound swings from below -threshold to
// above +threshold in the time it was heard. Silence before, after or within it (a sound
// server running late) does not count as time.
inline int pitch(const std::vector<int>& samples, int threshold = 1000) {
    const size_t block = SpeakerRecording::kRate / 200;  // 5 ms
    const auto loud = [threshold](int s) { return std::abs(s) > threshold; };
    qint64 swings = 0;
    qint64 heard = 0;
    int side = 0;
    for (size_t start = 0; start + block <= samples.size(); start += block) {
        const auto first = samples.begin() + start;
        const auto last = first + block;
        if (std::none_of(first, last, loud)) {
            side = 0;
            continue;
        }
        heard += block;
        for (auto s = first; s != last; ++s) {
            if (*s > threshold && side < 0) ++swings;
            if (*s > threshold) side = 1;
            if (*s < -threshold) side = -1;
        }
    }
    return heard ? static_cast<int>(swings * SpeakerRecording::kRate / heard) : 0;
}

}  // namespace tresko::test
