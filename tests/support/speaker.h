// Hears what the test sound server's speaker plays: records its monitor with parecord.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tresko::test {

class SpeakerRecording {
public:
    static constexpr int kRate = 22050;  // mono 16-bit samples a second

    SpeakerRecording() {
        parecord_.start(QStringLiteral("parecord"),
                        {QStringLiteral("--device=speaker.monitor"), QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                         QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--channels=1")});
    }
    ~SpeakerRecording() { stop(); }
    SpeakerRecording(const SpeakerRecording&) = delete;
    SpeakerRecording& operator=(const SpeakerRecording&) = delete;

    bool started() { return parecord_.waitForStarted(); }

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
    QProcess parecord_;
};

inline int loudest(const std::vector<int>& samples) {
    int loudest = 0;
    for (int sample : samples) loudest = std::max(loudest, std::abs(sample));
    return loudest;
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
