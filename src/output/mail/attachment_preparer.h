// The photos of a message made ready to attach: each shrunk for mail on a worker thread
// (several at once), then in list order saved as a short-lived JPEG copy in the Media
// folder, uuencoded a hundred lines per turn of the event loop, and the copy deleted.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <optional>
#include <vector>

#include "output/mail/uuencoder.h"

namespace tresko {

class AttachmentPreparer : public QObject {
    Q_OBJECT

public:
    enum class Failure {
        Picture,  // a photo that could not be read or shrunk, a copy not saved or not deleted
        Encoding  // a copy that could not be read back for encoding
    };
    Q_ENUM(Failure)

    explicit AttachmentPreparer(const QString& mediaFolder, QObject* parent = nullptr);
    // Waits for the workers: no photo is shrunk for a preparer that is gone.
    ~AttachmentPreparer() override;

    // The photos that go: a list of one is prepared whether its file exists or not (a missing
    // one then fails); from a longer list the files that do not exist are left out.
    static QStringList photosToPrepare(const QStringList& photos);

    // Starts on the photos, in place of any preparation still running.
    void start(const QStringList& photos);
    // Stops; the copies made so far are deleted and nothing more is reported.
    void cancel();
    bool isRunning() const { return running_; }

signals:
    // A copy is being encoded: its path and its number of data lines.
    void fileStarted(const QString& copy, int lines);
    // Data lines of that copy encoded so far.
    void linesEncoded(int lines);
    // Every block, each followed by CR LF, in list order; empty for no photo.
    void finished(const QByteArray& blocks);
    // The preparation stopped; its copies are gone.
    void failed(tresko::AttachmentPreparer::Failure failure);

private:
    void shrunk(int run, int index, const QImage& picture);
    // Goes on with the next photo in list order once its shrunk picture is there.
    void advance();
    void encodeTurn();
    void fail(Failure failure);
    void stop();

    QString mediaFolder_;
    QThreadPool pool_;
    QStringList photos_;
    std::vector<std::optional<QImage>> shrunk_;
    int next_ = 0;
    int run_ = 0;  // results of an earlier run are dropped
    bool running_ = false;
    QString copy_;  // the copy being encoded
    std::optional<UuEncoder> encoder_;
    QByteArray blocks_;
};

}  // namespace tresko
