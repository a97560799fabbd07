/*
 * Loads the sound module directly by path. The build's own module loads and soundDevices gives the
 * devices the program uses. A missing file, a text file and a library lacking the entry symbol
 * each give null, with an error that names the path and carries the loader's own reason.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/multimedia/sound_devices.h"
#include "platform/multimedia/sound_module.h"

using namespace tresko;

TEST(SoundModule, TheProgramsModuleLoadsWithItsDevices) {
    QString error;
    // Each check prints the error, so a null result shows why the loader refused.
    EXPECT_NE(loadSoundModule(QStringLiteral(TRESKO_SOUND_MODULE), &error), nullptr) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // The one the program itself loads on first use.
    EXPECT_NE(soundDevices(&error), nullptr) << error.toStdString();
}

TEST(SoundModule, AModuleThatCannotBeLoadedIsNamedWithTheLoadersReason) {
    QTemporaryDir dir;
    const QString notALibrary = dir.filePath(QStringLiteral("libtresko_sound_devices.so"));
    QFile text(notALibrary);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Twenty copies of the line make the file far longer than an ELF header, so the loader reads a
    // whole header and rejects it rather than finding the file too short.
    text.write(QByteArray("This is a text file of some length, not a shared library at all.\n").repeated(20));
    text.close();
    struct Case {
        QString path;
        const char* reason;
    };
    for (const Case& broken : {Case{dir.filePath(QStringLiteral("missing.so")), "No such file or directory"},
                               Case{notALibrary, "invalid ELF header"},
                               Case{QStringLiteral(TRESKO_MODULE_WITHOUT_ENTRY), "undefined symbol: tresko_sound_devices"}}) {
        SCOPED_TRACE(broken.path.toStdString());
        QString error;
        EXPECT_EQ(loadSoundModule(broken.path, &error), nullptr);
        // Only the prefix is fixed, with the path exactly as given; what follows the parenthesis
        // comes from the loader, so only a known fragment of it is matched.
        EXPECT_TRUE(error.startsWith(QStringLiteral("the library %1 could not be loaded (").arg(broken.path))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(broken.reason))) << error.toStdString();
    }
}
