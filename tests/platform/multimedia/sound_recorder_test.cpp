#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QAudioDevice>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

#include <signal.h>

#include "platform/multimedia/sound_recorder.h"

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

// Runs the current test again in a child process with the given environment; the
// child's output when it did not pass, empty when it did.
QString failureOfChild(const QProcessEnvironment& env) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
    if (!child.waitForFinished(30000)) return QStringLiteral("the child did not finish");
    const QByteArray output = child.readAllStandardOutput();
    const bool passed = child.exitCode() == 0 && output.contains("[  PASSED  ] 1 test");
    return passed ? QString() : QString::fromLocal8Bit(output);
}

}  // namespace

TEST(SoundRecorder, RecordsASecondInTheFormatOfEachTemplate) {
    if (QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("info")}) != 0)
        GTEST_SKIP() << "no sound server: scripts/test starts one";
    QTemporaryDir dir;
    struct Quality {
        const char* name;
        WaveFormat format;
    };
    for (const Quality& quality : {Quality{"8Bit.wav", {1, 11025, 8}}, Quality{"16Bit.wav", {2, 22050, 16}}}) {
        const char* name = quality.name;
        SCOPED_TRACE(name);
        QString error;
        const auto templ = readWave(QStringLiteral(TRESKO_SOURCE_DIR "/resources/Audio/") + QLatin1String(name), &error);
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
        const auto saved = readWave(path, &error);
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("PULSE_SERVER"), runtime.filePath(QStringLiteral("nothing")));
        EXPECT_EQ(failureOfChild(env).toStdString(), "");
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
    if (QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("info")}) != 0)
        GTEST_SKIP() << "no sound server: scripts/test starts one";
    QProcess server;
    server.start(QStringLiteral("bash"), {QStringLiteral(TRESKO_SOURCE_DIR "/scripts/sound_server"), QStringLiteral("start")});
    ASSERT_TRUE(server.waitForFinished(30000));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QByteArray& line : server.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.mid(qsizetype(7)).split('=');  // "export NAME=VALUE"
        if (line.startsWith("export ") && parts.size() == 2) env.insert(QString::fromLatin1(parts[0]), QString::fromLatin1(parts[1]));
    }
    // The server's own pid file, so that no other server can be taken for it.
    const QString runtime = env.value(QStringLiteral("XDG_RUNTIME_DIR"));
    QFile pidFile(runtime + QStringLiteral("/pulse/pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly)) << runtime.toStdString();
    const int pid = pidFile.readAll().trimmed().toInt();
    ASSERT_GT(pid, 0);
    env.insert(QStringLiteral("TRESKO_SERVER_TO_STOP"), QString::number(pid));
    EXPECT_EQ(failureOfChild(env).toStdString(), "");
    // The child stops the server; this is for when it failed before it could.
    ::kill(pid, SIGKILL);
    QDir(runtime).removeRecursively();
}
