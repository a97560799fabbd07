// Listens to the test sound server's speaker while something plays, so that a test can
// tell that a sound was really heard and what it sounded like.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <cstdlib>
#include <functional>

namespace tresko::test {

struct Heard {
    bool listened = false;  // parecord could run
    QByteArray samples;     // 22,050 Hz, 16-bit, mono
    int loudest = 0;

    qint16 sample(qsizetype i) const {
        return static_cast<qint16>(static_cast<quint8>(samples[2 * i]) | (static_cast<quint8>(samples[2 * i + 1]) << 8));
    }
    qsizetype count() const { return samples.size() / 2; }
};

// Records the speaker's monitor while `play` runs, and a little after.
inline Heard listenToSpeaker(const std::function<void()>& play) {
    QProcess recorder;
    recorder.start(QStringLiteral("parecord"), {QStringLiteral("--device=speaker.monitor"), QStringLiteral("--raw"),
                                               QStringLiteral("--format=s16le"), QStringLiteral("--rate=22050"),
                                               QStringLiteral("--channels=1")});
    Heard heard;
    heard.listened = recorder.waitForStarted();
    play();
    QTest::qWait(300);
    recorder.terminate();
    recorder.waitForFinished(3000);
    heard.samples = recorder.readAllStandardOutput();
    for (qsizetype i = 0; i < heard.count(); ++i) heard.loudest = std::max(heard.loudest, std::abs(int(heard.sample(i))));
    return heard;
}

}  // namespace tresko::test
