/*
 * Gives the test process its own SANE configuration folder. useOwnSaneConfig creates it, points
 * SANE_CONFIG_DIR there and the backend search at the tests' backends, and copies in the project's
 * dll.conf and test.conf. SaneConfig rewrites those two files while it lives and copies the
 * project's back when destroyed, so useOwnSaneConfig must run first.
 */
#include "support/sane_config.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

namespace tresko::test {
namespace {

const char* const projectFolder = TRESKO_SOURCE_DIR "/tests/sane";

QByteArray projectFile(const char* name) {
    QFile file(QString::fromUtf8(projectFolder) + QLatin1Char('/') + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

void writeConfig(const char* name, const QByteArray& text) {
    QFile file(QFile::decodeName(qgetenv("SANE_CONFIG_DIR")) + QLatin1Char('/') + QLatin1String(name));
    // In a void function ASSERT_TRUE returns at once, so a file that cannot be opened is left
    // unwritten.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name;
    file.write(text);
}

}  // namespace

QString useOwnSaneConfig(const QString& parent) {
    const QString folder = parent + QStringLiteral("/sane");
    QDir().mkpath(folder);
    ::setenv("SANE_CONFIG_DIR", QFile::encodeName(folder).constData(), 1);
    // SANE's loader looks for backends in LD_LIBRARY_PATH's folders first: the tests' own are there.
    QByteArray libraries = TRESKO_SANE_BACKENDS;
    // The tests' backends come first and any folders already set follow them.
    if (const char* others = std::getenv("LD_LIBRARY_PATH"); others && *others) libraries += QByteArray(":") + others;
    ::setenv("LD_LIBRARY_PATH", libraries.constData(), 1);
    for (const char* name : {"dll.conf", "test.conf"}) writeConfig(name, projectFile(name));
    return folder;
}

SaneConfig::SaneConfig(const QMap<QByteArray, QByteArray>& changes, const QByteArray& backends) {
    QByteArray conf;
    for (QByteArray line : projectFile("test.conf").split('\n')) {
        // The key is the line's first word: with changes {"foo": "2"}, a line "foo 1" becomes "foo
        // 2"; other lines are kept as they are.
        const QByteArray key = line.split(' ').value(0);
        if (changes.contains(key)) line = key + ' ' + changes.value(key);
        conf += line + '\n';
    }
    writeConfig("test.conf", conf);
    writeConfig("dll.conf", backends + '\n');
}

SaneConfig::~SaneConfig() {
    for (const char* name : {"dll.conf", "test.conf"}) writeConfig(name, projectFile(name));
}

}  // namespace tresko::test
