// One running Tresko per program folder: a later start asks the running one to come to
// the front and ends without touching the album.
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

    // True when no other instance runs: this one then listens for later starts.
    // A lock or socket left by a crashed run is taken over.
    bool claim();
    // Asks the running instance to raise its main window; false when it did not answer.
    bool notifyRunning(int timeoutMs = 3000);

    QString serverName() const { return serverName_; }

signals:
    void raiseRequested();

private:
    QString serverName_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace tresko
