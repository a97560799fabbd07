// Stands in for the desktop's browser behind the real xdg-open: while it lives, xdg-open
// takes no desktop's own opener, no display's handlers and no mailcap entry, only $BROWSER,
// a script of the test's that notes each target it is given and then opens it, or fails.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <map>

namespace tresko::test {

class UrlCatcher {
public:
    enum class Browser { Opens, Fails };

    explicit UrlCatcher(Browser browser = Browser::Opens) {
        const QString script = dir_.filePath(QStringLiteral("browser"));
        QFile file(script);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + dir_.filePath(QStringLiteral("opened")).toLocal8Bit() + "'\n" +
                       (browser == Browser::Opens ? "exit 0\n" : "exit 1\n"));
            file.close();
        }
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        set("BROWSER", script.toLocal8Bit());
        set("XDG_CURRENT_DESKTOP", "X-Generic");
        set("MAILCAPS", dir_.filePath(QStringLiteral("mailcap")).toLocal8Bit());
        set("DISPLAY", {});
        set("WAYLAND_DISPLAY", {});
    }
    ~UrlCatcher() {
        for (const auto& [name, value] : saved_) {
            if (value.isNull()) qunsetenv(name.constData());
            else qputenv(name.constData(), value);
        }
    }
    UrlCatcher(const UrlCatcher&) = delete;
    UrlCatcher& operator=(const UrlCatcher&) = delete;

    // The targets handed to the browser so far, as xdg-open gave them.
    QStringList opened() const {
        QFile file(dir_.filePath(QStringLiteral("opened")));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    // A null value unsets the variable.
    void set(const QByteArray& name, const QByteArray& value) {
        saved_.emplace(name, qEnvironmentVariableIsSet(name.constData()) ? qgetenv(name.constData()) : QByteArray());
        if (value.isNull()) qunsetenv(name.constData());
        else qputenv(name.constData(), value);
    }

    QTemporaryDir dir_;
    std::map<QByteArray, QByteArray> saved_;
};

}  // namespace tresko::test
