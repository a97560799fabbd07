// The libraries only one feature needs (SANE, the CD libraries, FluidSynth): opened by name
// with their functions, never at start, and each feature's own message when one is broken.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "platform/multimedia/cd_player.h"
#include "platform/multimedia/sound_opening.h"
#include "platform/scanner/scanner.h"
#include "platform/shared_library.h"
#include "support/broken_libraries.h"
#include "support/cd_image.h"
#include "support/child_test.h"
#include "support/main_window_fixture.h"
#include "support/sounds.h"

#include <dlfcn.h>

#include <cmath>

namespace tresko {
namespace {

// The pointers are typed by decltype of the real functions, so loadLibrary fills each through its
// own type; an empty QString back means every function was found.
TEST(SharedLibrary, ResolvesTheFunctionsAskedForIntoTheirTypedPointers) {
    decltype(&::cos) cosine = nullptr;
    decltype(&::pow) power = nullptr;
    EXPECT_EQ(loadLibrary("libm.so.6", {libraryFunction("cos", &cosine), libraryFunction("pow", &power)}), QString());
    ASSERT_TRUE(cosine && power);
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(power(2.0, 10.0), 1024.0);
}

// For a missing library the whole loader text is checked; for a missing function only its end,
// since what dlerror puts before "undefined symbol" is the loader's own wording.
TEST(SharedLibrary, AMissingLibraryOrFunctionIsRefusedNamingTheLibraryWithTheLoadersReason) {
    const struct {
        const char* soname;
        const char* function;
        QString reason;
    } cases[] = {
        {"libtresko-no-such-library.so.1", "cos",
         "the library libtresko-no-such-library.so.1 could not be loaded (libtresko-no-such-library.so.1: cannot open "
         "shared object file: No such file or directory)"},
        {"libm.so.6", "tresko_no_such_function", "undefined symbol: tresko_no_such_function)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soname);
        decltype(&::cos) slot = nullptr;
        const QString reason = loadLibrary(c.soname, {libraryFunction(c.function, &slot)});
        // Both kinds of failure share one opening that names the soname, so a caller's message
        // reads the same whichever part failed.
        EXPECT_TRUE(reason.startsWith(QStringLiteral("the library %1 could not be loaded (").arg(QLatin1String(c.soname))))
            << reason.toStdString();
        EXPECT_TRUE(reason.endsWith(c.reason)) << reason.toStdString();
        // On failure the slot is left null, so no feature holds a pointer it could call into a
        // library that did not load.
        EXPECT_EQ(slot, nullptr);
    }
}

using test::kLibrariesOpenedOnFirstUse;

// ldd lists what the executable needs at start. Qt Core is required first, so that an empty or
// failed listing cannot pass by naming nothing.
TEST(LazyLibraries, TheProgramNeedsNoneOfThemToStart) {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(TRESKO_EXECUTABLE)});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    ASSERT_EQ(ldd.exitCode(), 0) << ldd.readAllStandardError().toStdString();
    const QByteArray needed = ldd.readAllStandardOutput();
    ASSERT_TRUE(needed.contains("libQt6Core.so.6")) << needed.toStdString();
    for (const char* soname : kLibrariesOpenedOnFirstUse) EXPECT_FALSE(needed.contains(soname)) << soname;
    // Nor Qt Multimedia, which comes with the sound module the first time a sound plays or records.
    EXPECT_FALSE(needed.contains("libQt6Multimedia.so.6")) << needed.toStdString();
}

// Whether the library is in this process now.
bool loaded(const char* soname) {
    // RTLD_NOLOAD makes dlopen return a handle only if the library is already in the process,
    // without loading it; dlclose drops the reference that this call added.
    void* library = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (library) dlclose(library);
    return library != nullptr;
}

// Names come back in the order of kLibrariesOpenedOnFirstUse, so each expected list below follows
// that order.
std::vector<std::string> loadedOnes() {
    std::vector<std::string> names;
    for (const char* soname : kLibrariesOpenedOnFirstUse)
        if (loaded(soname)) names.push_back(soname);
    return names;
}

using Names = std::vector<std::string>;

// In a fresh process, as a user's start is: the test run itself may have scanned or played.
TEST(LazyLibraries, EachIsLoadedOnlyWhenItsFeatureIsFirstUsed) {
    // Without the variable, the test runs itself again in a child with it set and passes only if
    // the child reports no failure; the child takes the path below.
    if (!qEnvironmentVariableIsSet("TRESKO_TEST_FRESH_PROCESS")) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TRESKO_TEST_FRESH_PROCESS"), QStringLiteral("1"));
        EXPECT_EQ(test::failureOfChild(env).toStdString(), "");
        return;
    }
    {
        test::MainWindowFixture tresko;
        ASSERT_TRUE(tresko.window->isVisible());
        // Showing the main window must load none of them.
        EXPECT_EQ(loadedOnes(), Names{});
    }
    {
        scanner::Session session;
        EXPECT_TRUE(session.ok()) << session.error().toStdString();
        // Libraries stay loaded once opened, so each step's list is the one before plus the
        // feature's own: SANE, then the three CD libraries.
        EXPECT_EQ(loadedOnes(), Names{"libsane.so.1"});
    }
    QTemporaryDir dir;
    {
        CdPlayer player;
        QString error;
        EXPECT_TRUE(player.open(test::writeCdImage(dir.path()), &error)) << error.toStdString();
        EXPECT_EQ(loadedOnes(), (Names{"libsane.so.1", "libcdio.so.19", "libcdio_cdda.so.2", "libcdio_paranoia.so.2"}));
    }
    ASSERT_TRUE(test::writeMidi(dir.filePath(QStringLiteral("note.mid"))));
    // Opening a MIDI file is the last feature, after which every listed library is in the process.
    const OpenedSound midi = openSoundFile(dir.filePath(QStringLiteral("note.mid")), QDeadlineTimer(5000));
    EXPECT_TRUE(midi.stream) << midi.error.toStdString();
    EXPECT_EQ(loadedOnes(), Names(std::begin(kLibrariesOpenedOnFirstUse), std::end(kLibrariesOpenedOnFirstUse)));
}

TEST(LazyLibraries, ALibraryThatCannotBeLoadedGivesEachFeatureItsReason) {
    const QString broken = test::brokenLibrariesFolder();
    // With no folder of broken libraries set, the test hands over to failureWithBrokenLibraries
    // and passes only if that reports no failure.
    if (broken.isEmpty()) {
        EXPECT_EQ(test::failureWithBrokenLibraries().toStdString(), "");
        return;
    }
    // The loader's own reason, with the broken file's path.
    const auto reason = [&broken](const char* soname) {
        // For libsane.so.1 this gives "the library libsane.so.1 could not be loaded
        // (<folder>/libsane.so.1: invalid ELF header)".
        return QStringLiteral("the library %1 could not be loaded (%2/%1: invalid ELF header)").arg(QLatin1String(soname), broken);
    };

    scanner::Session session;
    EXPECT_FALSE(session.ok());
    const QString scanning = QStringLiteral("Scanning could not start: %1.").arg(reason("libsane.so.1"));
    EXPECT_EQ(session.error(), scanning);
    QString listing;
    // Listing devices gives the same reason through its out parameter, not an empty list with no
    // reason.
    EXPECT_TRUE(session.devices(&listing).empty());
    EXPECT_EQ(listing, scanning);
    scanner::Job job(session);
    scanner::Result result;
    QObject::connect(&job, &scanner::Job::finished, [&result](const scanner::Result& scanned) { result = scanned; });
    QSignalSpy finished(&job, &scanner::Job::finished);
    // A job on a session that failed still ends through finished, carrying the session's reason;
    // the spy waits up to 10 seconds.
    job.start(QStringLiteral("test:0"));
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(result.error, scanning);

    QTemporaryDir dir;
    CdPlayer player;
    QString error;
    EXPECT_FALSE(player.open(test::writeCdImage(dir.path()), &error));
    EXPECT_EQ(error, QStringLiteral("CDs cannot be read: %1.").arg(reason("libcdio.so.19")));
    // A failed open leaves the player closed.
    EXPECT_FALSE(player.isOpen());

    ASSERT_TRUE(test::writeMidi(dir.filePath(QStringLiteral("note.mid"))));
    const OpenedSound midi = openSoundFile(dir.filePath(QStringLiteral("note.mid")), QDeadlineTimer(5000));
    EXPECT_FALSE(midi.stream);
    // Each feature wraps the same loader reason in its own sentence, so the user sees which
    // feature is missing.
    EXPECT_EQ(midi.error, QStringLiteral("MIDI sounds cannot be played: %1.").arg(reason("libfluidsynth.so.3")));
}

}  // namespace
}  // namespace tresko
