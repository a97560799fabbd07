// One running Tresko per program folder: a later start asks the running one to come to
// the front and ends without touching the album, or waits for one that is ending. The
// folder's lock is an advisory lock held on a lock file for the program's life: the system
// releases it when the process ends, however it ends, so a lock file alone never stops a start.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace tresko {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& programFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Start { Opened, HandedOver, Unreachable };

    // True when no other instance runs: this one then listens for later starts.
    // A lock file or socket left by a crashed run is taken over.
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
    // Takes the folder's lock, waiting for it when told to; on success the lock file names
    // this process.
    bool lock(bool wait);
    // The process the lock file names: the one holding the folder, when a lock is refused.
    qint64 lockHolder() const;
    // Listens for later starts; the lock is held.
    void serve();
    void listen(const QString& name);

    QString serverName_;
    QString lockPath_;
    int lockFile_ = -1;
    QString lockProblem_;  // why the lock file could not be opened
    QLocalServer* server_ = nullptr;
};

}  // namespace tresko
