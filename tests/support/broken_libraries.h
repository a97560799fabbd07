// A machine whose scanner, CD and MIDI libraries are damaged: the current test run again in a
// child process whose dynamic loader finds a file that is no library under each of their names
// before the real one.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include "support/child_test.h"

namespace tresko::test {

// The libraries the program opens only when a feature first needs them.
inline constexpr const char* kLibrariesOpenedOnFirstUse[] = {"libsane.so.1", "libcdio.so.19", "libcdio_cdda.so.2",
                                                              "libcdio_paranoia.so.2", "libfluidsynth.so.3"};

inline constexpr const char* kBrokenLibrariesSetting = "TRESKO_TEST_BROKEN_LIBRARIES";

// In the child, the folder of the broken files; empty in the test run itself.
inline QString brokenLibrariesFolder() { return qEnvironmentVariable(kBrokenLibrariesSetting); }

// The child's output when it did not pass, empty when it did.
inline QString failureWithBrokenLibraries() {
    QTemporaryDir folder;
    for (const char* soname : kLibrariesOpenedOnFirstUse) {
        QFile file(QDir(folder.path()).filePath(QString::fromLatin1(soname)));
        // Longer than an ELF header, so that the loader reads it and finds it is none.
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(256, 'x')) != 256)
            return QStringLiteral("%1 could not be written").arg(file.fileName());
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString searched = env.value(QStringLiteral("LD_LIBRARY_PATH"));
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), searched.isEmpty() ? folder.path() : folder.path() + QLatin1Char(':') + searched);
    env.insert(QString::fromLatin1(kBrokenLibrariesSetting), folder.path());
    return failureOfChild(env);
}

}  // namespace tresko::test
