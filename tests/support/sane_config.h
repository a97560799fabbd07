// The SANE configuration the scanning tests use: the project's setup of the test backend in a
// folder of the test process's own, changed for a while by a test that needs another.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace tresko::test {

// Copies tests/sane into a new folder under `parent` and points SANE_CONFIG_DIR at it, and
// SANE's loader at the tests' own backends ("broken": one scanner whose scans fail). SANE
// reads that variable once in a process, so a test changes the files in this folder instead
// of pointing elsewhere; each process has its own, as ctest runs tests side by side.
QString useOwnSaneConfig(const QString& parent);

// While it lives, SANE's configuration folder holds the project's test.conf with the lines
// named in `changes` replaced, and a dll.conf listing `backends`; then the project's again.
// A Session made in that time reads them.
class SaneConfig {
public:
    explicit SaneConfig(const QMap<QByteArray, QByteArray>& changes, const QByteArray& backends = "test");
    ~SaneConfig();
    SaneConfig(const SaneConfig&) = delete;
    SaneConfig& operator=(const SaneConfig&) = delete;
};

}  // namespace tresko::test
