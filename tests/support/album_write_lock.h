// Another program, the sqlite3 tool, holding the album's write lock (BEGIN EXCLUSIVE) until
// it is let go or destroyed, as an SQLite browser in the middle of a change does.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace tresko::test {

class AlbumWriteLock {
public:
    AlbumWriteLock() { process_.setProcessChannelMode(QProcess::MergedChannels); }
    ~AlbumWriteLock() { release(); }
    AlbumWriteLock(const AlbumWriteLock&) = delete;
    AlbumWriteLock& operator=(const AlbumWriteLock&) = delete;

    // Empty once the lock is held; else why not (no sqlite3 tool, say).
    QString take(const QString& album) {
        process_.start(QStringLiteral("sqlite3"), {album});
        if (!process_.waitForStarted(10000)) return QStringLiteral("the sqlite3 tool did not start");
        process_.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
        QByteArray heard;
        while (!heard.contains("held")) {
            if (!process_.waitForReadyRead(10000)) return QStringLiteral("sqlite3 did not take the lock: ") + QString::fromUtf8(heard);
            heard += process_.readAll();
        }
        return {};
    }

    void release() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.write("ROLLBACK;\n.quit\n");
        if (process_.waitForFinished(10000)) return;
        process_.kill();
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
};

}  // namespace tresko::test
