// The sound module's first use, seen from a process that links the core alone, as the
// program does: Qt Multimedia is not in the process until a sound plays or records, and is
// after; a broken module beside the program refuses each sound with the loader's reason.
// Each case runs in a child of its own, since the module, once loaded, stays.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include "platform/multimedia/pcm_output.h"
#include "platform/multimedia/sound_recorder.h"
#include "support/child_role.h"

using namespace tresko;

namespace {

bool mapped(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// Starts the sound, whatever comes of it: the module is needed to try.
using SoundStart = bool (*)(QString* error);

bool startPlaying(QString* error) {
    PcmOutput output({1, 11025, 8}, {[](qint64) { return QByteArray(); }, [] { return true; }, {}}, QStringLiteral("the sound"));
    return output.start(error);
}

bool startRecording(QString* error) {
    SoundRecorder recorder;
    return recorder.start({1, 11025, 8}, error);
}

// Exits 0 when Qt Multimedia came with the start and not before; says what it saw.
int loadsOnStart(SoundStart start) {
    if (mapped("libQt6Multimedia")) {
        std::fprintf(stderr, "Qt Multimedia was mapped before any sound started\n");
        return 1;
    }
    QString error;
    const bool started = start(&error);
    std::fprintf(stderr, "the sound %s\n", started ? "started" : qPrintable(QStringLiteral("did not start: ") + error));
    if (!mapped("libtresko_sound_devices") || !mapped("libQt6Multimedia")) {
        std::fprintf(stderr, "the sound module or Qt Multimedia was not mapped once a sound started\n");
        return 2;
    }
    return 0;
}

// Exits 0 when playing and recording each said why they could not start, and the program went on.
int refusesWithTheModulesReason() {
    const QString module = QCoreApplication::applicationDirPath() + QStringLiteral("/" TRESKO_SOUND_MODULE_NAME);
    const QString why = QStringLiteral("the library %1 could not be loaded (%1: invalid ELF header)").arg(module);
    const struct {
        SoundStart start;
        QString message;
    } cases[] = {{startPlaying, QStringLiteral("Sounds cannot be played: %1.").arg(why)},
                 {startRecording, QStringLiteral("Sounds cannot be recorded: %1.").arg(why)}};
    int failures = 0;
    for (const auto& refused : cases) {
        QString error;
        if (!refused.start(&error) && error == refused.message) continue;
        std::fprintf(stderr, "expected \"%s\", got \"%s\"\n", qPrintable(refused.message), qPrintable(error));
        ++failures;
    }
    return failures;
}

const test::ChildRoleRegistration playing("start-playing", [] { return loadsOnStart(startPlaying); });
const test::ChildRoleRegistration recording("start-recording", [] { return loadsOnStart(startRecording); });
const test::ChildRoleRegistration broken("start-beside-a-broken-module", [] { return refusesWithTheModulesReason(); });

}  // namespace

TEST(SoundModule, QtMultimediaComesWithTheFirstSoundPlayedOrRecorded) {
    for (const char* role : {"start-playing", "start-recording"}) {
        SCOPED_TRACE(role);
        const auto child = test::startChild(QLatin1String(role), {});
        ASSERT_TRUE(child->waitForFinished(60000));
        EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child->exitCode(), 0);
    }
}

// The module beside the executable comes before the one the build made: a copy of this
// program beside a file that is no library finds that file.
TEST(SoundModule, ABrokenModuleBesideTheProgramRefusesEachSoundWithTheLoadersReason) {
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("sound_first_use"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
    QFile module(folder.filePath(QStringLiteral(TRESKO_SOUND_MODULE_NAME)));
    // Longer than an ELF header, so that the loader reads it and finds it is none.
    ASSERT_TRUE(module.open(QIODevice::WriteOnly));
    ASSERT_EQ(module.write(QByteArray(256, 'x')), 256);
    module.close();
    const auto child = test::startChild(QStringLiteral("start-beside-a-broken-module"), {}, program);
    ASSERT_TRUE(child->waitForFinished(60000));
    EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child->exitCode(), 0);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (const auto status = test::runChildRole()) return *status;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
