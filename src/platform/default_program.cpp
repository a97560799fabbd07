#include "platform/default_program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "platform/logging.h"
#include "platform/shutdown_signals.h"

namespace tresko {

namespace {

// xdg-open's exit status 3: "a required tool could not be found", the program to open with.
constexpr int kNoProgramFound = 3;

QString failureOf(const QProcess& opener) {
    if (opener.exitStatus() == QProcess::CrashExit) return QStringLiteral("xdg-open stopped unexpectedly");
    if (opener.exitCode() == kNoProgramFound) return QStringLiteral("no web browser or other program to open it was found");
    return QStringLiteral("xdg-open ended with status %1").arg(opener.exitCode());
}

}  // namespace

void nav(const QString& navTarget, QObject* receiver, std::function<void(const QString& reason)> failed) {
    // A path on disk must not be read as a relative web address.
    const QUrl url = QFileInfo::exists(navTarget) ? QUrl::fromLocalFile(QFileInfo(navTarget).absoluteFilePath())
                                                  : QUrl::fromUserInput(navTarget, QDir::currentPath());
    const auto fail = [target = navTarget, failed = std::move(failed)](const QString& reason) {
        qCWarning(logPlatform) << "Could not open" << target << "-" << reason;
        failed(reason);
    };
    if (!url.isValid()) {
        fail(QStringLiteral("it is no valid address"));
        return;
    }
    // Owned by the application, not the window: the browser it starts outlives the window.
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    // Its output and the browser's go where the program's go: nothing reads a pipe that a
    // browser running for hours would fill.
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->setStandardInputFile(QProcess::nullDevice());
    releaseShutdownSignals(*opener);
    QObject::connect(opener, &QProcess::errorOccurred, receiver, [opener, fail](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) fail(QStringLiteral("xdg-open could not be started (%1)").arg(opener->errorString()));
    });
    QObject::connect(opener, &QProcess::finished, receiver, [opener, fail] {
        if (opener->exitStatus() != QProcess::NormalExit || opener->exitCode() != 0) fail(failureOf(*opener));
    });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) opener->deleteLater();
    });
    QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
    opener->start();
}

}  // namespace tresko
