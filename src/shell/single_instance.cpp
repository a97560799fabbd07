#include "shell/single_instance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/logging.h"

namespace tresko {

namespace {

const QByteArray kRaiseRequest = "raise\n";

// The name an ending instance listens on: a connection to it needs no answer, so it is
// reachable while the exit's backup keeps that instance busy.
QString exitingName(const QString& serverName) {
    return serverName + QStringLiteral("-exiting");
}

bool listening(const QString& name) {
    QLocalSocket probe;
    probe.connectToServer(name);
    return probe.waitForConnected(50);
}

}  // namespace

SingleInstance::SingleInstance(const QString& programFolder, QObject* parent) : QObject(parent) {
    const QByteArray folderHash =
        QCryptographicHash::hash(QDir(programFolder).absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    serverName_ = QStringLiteral("tresko-%1-%2").arg(::getuid()).arg(QString::fromLatin1(folderHash));
    lockPath_ = QDir::temp().filePath(serverName_ + QStringLiteral(".lock"));
}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
    // The file stays: removing it could let two later starts lock two different files.
    if (lockFile_ >= 0) ::close(lockFile_);
}

bool SingleInstance::lock(bool wait) {
    if (lockFile_ < 0) {
        lockFile_ = ::open(QFile::encodeName(lockPath_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lockFile_ < 0) {
            lockProblem_ = qt_error_string(errno);
            return false;
        }
    }
    int locked;
    do {
        locked = ::flock(lockFile_, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) return false;
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (::ftruncate(lockFile_, 0) != 0 || ::pwrite(lockFile_, pid.constData(), pid.size(), 0) != pid.size())
        qCWarning(logShell).noquote() << "The lock file" << lockPath_ << "could not name this process:" << qt_error_string(errno);
    return true;
}

qint64 SingleInstance::lockHolder() const {
    QFile file(lockPath_);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return file.readLine().trimmed().toLongLong();
}

bool SingleInstance::claim() {
    if (!lock(false)) return false;
    serve();
    return true;
}

void SingleInstance::serve() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    listen(serverName_);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                while (socket->canReadLine()) {
                    if (socket->readLine() == kRaiseRequest) emit raiseRequested();
                }
            });
        }
    });
}

void SingleInstance::listen(const QString& name) {
    if (!server_->listen(name)) {
        // We hold the lock, so a socket by this name is a crashed run's leftover.
        QLocalServer::removeServer(name);
        server_->listen(name);
    }
}

SingleInstance::Start SingleInstance::start(int timeoutMs) {
    if (claim()) return Start::Opened;
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (listening(exitingName(serverName_))) {
            // Its exit is backing up the album: this start opens once that is done, however
            // long a large album takes; a lock whose process is gone is taken at once.
            if (!lock(true)) return Start::Unreachable;
            serve();
            return Start::Opened;
        }
        if (notifyRunning(100)) return Start::HandedOver;
        if (claim()) return Start::Opened;  // it ended meanwhile
    }
    return Start::Unreachable;
}

void SingleInstance::announceExit() {
    if (!server_) return;
    server_->close();
    listen(exitingName(serverName_));
}

QString SingleInstance::unreachableMessage() const {
    if (lockFile_ < 0)
        return QStringLiteral("Tresko could not open its lock file %1 (%2), so it cannot tell whether it is already running "
                              "from this folder.\nMake sure it can write there and start Tresko again.")
            .arg(QDir::toNativeSeparators(lockPath_), lockProblem_);
    return QStringLiteral("Tresko is already running from this folder (process %1), but it does not answer.\n"
                          "Wait for it to finish what it is doing, or end it, and start Tresko again.")
        .arg(lockHolder());
}

bool SingleInstance::notifyRunning(int timeoutMs) {
    // The running instance may still be starting: try until it listens.
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(serverName_);
        if (socket.waitForConnected(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) {
            socket.write(kRaiseRequest);
            const bool sent = socket.waitForBytesWritten(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
            socket.disconnectFromServer();
            return sent;
        }
        QThread::msleep(50);
    }
    return false;
}

}  // namespace tresko
