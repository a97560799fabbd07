#include "output/mail/attachment_preparer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "output/mail/mail_picture.h"
#include "platform/imaging/picture.h"

namespace tresko {

AttachmentPreparer::AttachmentPreparer(const QString& mediaFolder, QObject* parent)
    : QObject(parent), mediaFolder_(mediaFolder) {
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

AttachmentPreparer::~AttachmentPreparer() {
    stop();
    pool_.waitForDone();
}

QStringList AttachmentPreparer::photosToPrepare(const QStringList& photos) {
    if (photos.size() == 1) return photos;
    QStringList existing;
    for (const QString& photo : photos)
        if (QFileInfo(photo).isFile()) existing << photo;
    return existing;
}

void AttachmentPreparer::start(const QStringList& photos) {
    stop();
    photos_ = photosToPrepare(photos);
    shrunk_.assign(photos_.size(), std::nullopt);
    next_ = 0;
    blocks_.clear();
    running_ = true;
    const int run = run_;
    for (int index = 0; index < photos_.size(); ++index) {
        pool_.start([this, run, index, path = photos_[index]] {
            const QImage picture = loadMailPicture(path);
            // Posted to this object's thread; the destructor waits for the workers, and the
            // posts of a preparer gone are dropped with it.
            QMetaObject::invokeMethod(this, [this, run, index, picture] { shrunk(run, index, picture); }, Qt::QueuedConnection);
        });
    }
    // Reported from the event loop, as every outcome is, even for a message without photos.
    QMetaObject::invokeMethod(this, [this, run] {
        if (run == run_ && running_) advance();
    }, Qt::QueuedConnection);
}

void AttachmentPreparer::cancel() {
    stop();
}

void AttachmentPreparer::stop() {
    ++run_;
    running_ = false;
    pool_.clear();
    encoder_.reset();
    shrunk_.clear();
    // A copy that will not go is overwritten by the next send of that photo; the user has
    // asked to stop or has been told why the send failed.
    if (!copy_.isEmpty()) QFile::remove(copy_);
    copy_.clear();
}

void AttachmentPreparer::shrunk(int run, int index, const QImage& picture) {
    if (run != run_ || !running_) return;
    shrunk_[index] = picture;
    if (index == next_ && !encoder_) advance();
}

void AttachmentPreparer::advance() {
    while (next_ < photos_.size()) {
        if (encoder_ || !shrunk_[next_]) return;  // encoding, or waiting for the worker
        const QImage picture = *std::exchange(shrunk_[next_], QImage());
        if (picture.isNull()) return fail(Failure::Picture);
        copy_ = QDir(mediaFolder_).filePath(QFileInfo(photos_[next_]).fileName());
        if (!saveJpeg(picture, copy_, kMailPictureFactor)) return fail(Failure::Picture);
        QFile file(copy_);
        if (!file.open(QIODevice::ReadOnly)) return fail(Failure::Encoding);
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) return fail(Failure::Encoding);
        encoder_.emplace(QFileInfo(copy_).fileName(), bytes);
        emit fileStarted(copy_, encoder_->lines());
        return encodeTurn();
    }
    running_ = false;
    emit finished(std::exchange(blocks_, {}));
}

void AttachmentPreparer::encodeTurn() {
    if (!encoder_) return;  // stopped meanwhile
    encoder_->encode(kUuLinesPerTurn);
    emit linesEncoded(encoder_->linesDone());
    if (!encoder_) return;  // a receiver stopped it
    if (!encoder_->done()) {
        const int run = run_;
        QTimer::singleShot(0, this, [this, run] {
            if (run == run_) encodeTurn();
        });
        return;
    }
    blocks_ += encoder_->text() + "\r\n";
    encoder_.reset();
    if (!QFile::remove(copy_)) return fail(Failure::Picture);
    copy_.clear();
    ++next_;
    advance();
}

void AttachmentPreparer::fail(Failure failure) {
    stop();
    emit failed(failure);
}

}  // namespace tresko
