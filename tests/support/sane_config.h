// The SANE configuration a scanning test sees: a folder of this process's own, named by
// SANE_CONFIG_DIR before the process's first scanner session, holding dll.conf and test.conf
// as the test asks. SANE reads both again at every session (every scan window).
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>

#include <unistd.h>

namespace tresko::test {

class SaneConfig {
public:
    // The test backend's device(s) with these settings of its test.conf over its defaults,
    // for instance {{"read-status-code", "\"SANE_STATUS_IO_ERROR\""}}.
    explicit SaneConfig(int devices = 1, const QMap<QString, QString>& settings = {}) {
        QMap<QString, QString> all = settings;
        all.insert(QStringLiteral("number_of_devices"), QString::number(devices));
        // A small bed scans quickly: 50 mm square.
        if (!all.contains(QStringLiteral("geometry_max"))) all.insert(QStringLiteral("geometry_max"), QStringLiteral("50.0"));
        write(QStringLiteral("dll.conf"), QStringLiteral("test\n"));
        write(QStringLiteral("test.conf"), testConf(all));
    }
    // No backend at all: no scanner is found.
    struct NoScanner {};
    explicit SaneConfig(NoScanner) { write(QStringLiteral("dll.conf"), QString()); }

    ~SaneConfig() { QDir(folder()).removeRecursively(); }
    SaneConfig(const SaneConfig&) = delete;
    SaneConfig& operator=(const SaneConfig&) = delete;

    // The scan area the test device offers at 300 dpi: its bed in millimetres as whole pixels.
    static int pixelsAt300Dpi(double millimetres) { return static_cast<int>(millimetres / 25.4 * 300); }

private:
    // One folder for the whole process: SANE keeps the path it read first.
    static QString folder() {
        static const QString path = [] {
            const QString own = QDir::temp().filePath(QStringLiteral("tresko-sane-%1").arg(::getpid()));
            qputenv("SANE_CONFIG_DIR", QFile::encodeName(own));
            return own;
        }();
        return path;
    }

    static void write(const QString& name, const QString& text) {
        QDir().mkpath(folder());
        QFile file(QDir(folder()).filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text.toUtf8());
    }

    // The installed test.conf with the given settings in place of its own.
    static QString testConf(const QMap<QString, QString>& settings) {
        QFile installed(QStringLiteral("/etc/sane.d/test.conf"));
        QStringList lines;
        if (installed.open(QIODevice::ReadOnly)) lines = QString::fromUtf8(installed.readAll()).split(u'\n');
        QMap<QString, QString> left = settings;
        for (QString& line : lines) {
            const QString key = line.section(u' ', 0, 0);
            if (left.contains(key)) line = key + u' ' + left.take(key);
        }
        for (auto it = left.cbegin(); it != left.cend(); ++it) lines << it.key() + u' ' + it.value();
        return lines.join(u'\n') + u'\n';
    }
};

}  // namespace tresko::test
