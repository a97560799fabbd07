#include "shell/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include <unistd.h>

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
    lock_ = std::make_unique<QLockFile>(QDir::temp().filePath(serverName_ + QStringLiteral(".lock")));
    // A lock is stale only when its process is gone, never because it is old.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
}

bool SingleInstance::claim() {
    if (!lock_->tryLock(0)) return false;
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
            if (!lock_->tryLock(-1)) return Start::Unreachable;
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
    qint64 pid = 0;
    QString host;
    QString program;
    lock_->getLockInfo(&pid, &host, &program);
    return QStringLiteral(
               "Tresko could not reach the Tresko that is running from this folder (process %1): it does not "
               "answer.\nIf no Tresko is running from this folder, delete the file %2 and start Tresko again.")
        .arg(pid)
        .arg(QDir::toNativeSeparators(lock_->fileName()));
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
