#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QAudioDevice>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

#include <signal.h>

#include "platform/multimedia/sound_recorder.h"
#include "support/child_test.h"
#include "support/sounds.h"
#include "support/speaker.h"

using namespace tresko;

namespace {

// How far the loudest sample strays from silence, as a share of full scale in percent.
int loudestPercent(const WaveSound& sound) {
    int loudest = 0;
    const QByteArray& s = sound.samples;
    if (sound.format.bitsPerSample == 8) {
        for (char c : s) loudest = std::max(loudest, std::abs(static_cast<quint8>(c) - 128) * 100 / 128);
    } else {
        for (qsizetype i = 0; i + 1 < s.size(); i += 2) {
            const auto v = static_cast<qint16>(static_cast<quint8>(s[i]) | (static_cast<quint8>(s[i + 1]) << 8));
            loudest = std::max(loudest, std::abs(static_cast<int>(v)) * 100 / 32768);
        }
    }
    return loudest;
}

}  // namespace

TEST(SoundRecorder, RecordsASecondInTheFormatOfEachTemplate) {
    TRESKO_SKIP_WITHOUT_SOUND_SERVER();
    QTemporaryDir dir;
    struct Quality {
        const char* name;
        WaveFormat format;
    };
    for (const Quality& quality : {Quality{"8Bit.wav", {1, 11025, 8}}, Quality{"16Bit.wav", {2, 22050, 16}}}) {
        const char* name = quality.name;
        SCOPED_TRACE(name);
        QString error;
        const auto templ = readWaveLayout(QStringLiteral(TRESKO_SOURCE_DIR "/resources/Audio/") + QLatin1String(name), &error);
        ASSERT_TRUE(templ) << error.toStdString();
        ASSERT_EQ(templ->format, quality.format);
        SoundRecorder recorder;
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(recorder.start(templ->format, &error)) << error.toStdString();
        EXPECT_TRUE(recorder.isRecording());
        QDeadlineTimer deadline(8000);
        qint64 seen = 0;
        while (recorder.length() < 1000 && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            EXPECT_GE(recorder.length(), seen);
            seen = recorder.length();
        }
        recorder.stop();
        EXPECT_FALSE(recorder.isRecording());
        EXPECT_GE(recorder.length(), 1000);
        // Samples in another format than asked for would make the sound longer than the time it took.
        EXPECT_LE(recorder.length(), clock.elapsed());
        const QString path = dir.filePath(QLatin1String(name));
        ASSERT_TRUE(recorder.save(path, &error)) << error.toStdString();
        const auto saved = test::readWaveSound(path, &error);
        ASSERT_TRUE(saved) << error.toStdString();
        EXPECT_EQ(saved->format, templ->format);
        EXPECT_EQ(saved->format.milliseconds(saved->samples.size()), recorder.length());
        // The test server's microphone hears a steady tone.
        EXPECT_GT(loudestPercent(*saved), 5);
    }
}

// Runs a second time in a child process whose sound server cannot be reached, so that
// the case of a machine without an input device is tried wherever the tests run.
TEST(SoundRecorder, WithoutAnInputDeviceItSaysSoAndHoldsNothing) {
    if (!QMediaDevices::defaultAudioInput().isNull()) {
        QTemporaryDir runtime;
        EXPECT_EQ(test::failureOfChild(test::withoutSoundServer(runtime.path())).toStdString(), "");
        return;
    }
    SoundRecorder recorder;
    QString error;
    EXPECT_FALSE(recorder.start(WaveFormat{1, 11025, 8}, &error));
    EXPECT_EQ(error, QStringLiteral("No sound input device was found."));
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(recorder.length(), 0);
}

// The recording runs in a child process on a sound server of its own, which the child
// then stops, so the sound server the other tests share stays up.
TEST(SoundRecorder, ASoundServerThatGoesAwayEndsTheRecordingAndKeepsWhatItHeard) {
    if (qEnvironmentVariableIsSet("TRESKO_SERVER_TO_STOP")) {
        SoundRecorder recorder;
        QSignalSpy failed(&recorder, &SoundRecorder::failed);
        QString error;
        ASSERT_TRUE(recorder.start(WaveFormat{1, 11025, 8}, &error)) << error.toStdString();
        QDeadlineTimer deadline(8000);
        while (recorder.length() < 300 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_GE(recorder.length(), 300);
        ASSERT_EQ(::kill(qEnvironmentVariableIntValue("TRESKO_SERVER_TO_STOP"), SIGKILL), 0);
        ASSERT_TRUE(failed.wait(8000));
        EXPECT_TRUE(failed.first().first().toString().startsWith(QLatin1String("Recording from ")));
        EXPECT_FALSE(recorder.isRecording());
        EXPECT_GE(recorder.length(), 300);
        return;
    }
    TRESKO_SKIP_WITHOUT_SOUND_SERVER();
    test::OwnSoundServer server;
    ASSERT_TRUE(server.start());
    const int pid = server.pid();
    ASSERT_GT(pid, 0) << server.runtime().toStdString();
    QProcessEnvironment env = server.environment();
    env.insert(QStringLiteral("TRESKO_SERVER_TO_STOP"), QString::number(pid));
    EXPECT_EQ(test::failureOfChild(env).toStdString(), "");
    // The child stops the server, or else the server object does when it goes.
}
