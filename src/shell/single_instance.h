// One running Tresko per program folder: a later start asks the running one to come to
// the front and ends without touching the album, or waits for one that is ending.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace tresko {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& programFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Start { Opened, HandedOver, Unreachable };

    // True when no other instance runs: this one then listens for later starts.
    // A lock or socket left by a crashed run is taken over.
    bool claim();
    // Asks the running instance to raise its main window; false when it did not answer.
    bool notifyRunning(int timeoutMs = 3000);
    // A start: Opened when this instance holds the folder (after waiting for an instance
    // that announced its exit to end), HandedOver when the running one was raised,
    // Unreachable when one holds the folder but does not answer within the timeout.
    Start start(int timeoutMs = 3000);
    // Later starts then wait for this instance to end instead of handing over to it.
    void announceExit();
    // What the user is told when the running instance cannot be reached.
    QString unreachableMessage() const;

    QString serverName() const { return serverName_; }

signals:
    void raiseRequested();

private:
    // Listens for later starts; the lock is held.
    void serve();
    void listen(const QString& name);

    QString serverName_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace tresko
