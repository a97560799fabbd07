#include "platform/imaging/background_decoding.h"

#include <QFileInfo>

#include <chrono>
#include <memory>
#include <utility>

#include "platform/imaging/picture.h"

namespace tresko {

namespace {

// Runs work on the pool; its result, or what it threw, comes back through the future.
template <typename Result, typename Work>
std::future<Result> startOn(QThreadPool& pool, Work work) {
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> result = task->get_future();
    pool.start([task] { (*task)(); });
    return result;
}

}  // namespace

PictureDecoder::PictureDecoder(int threads) {
    pool_.setMaxThreadCount(threads);
}

PictureDecoder::~PictureDecoder() {
    pool_.waitForDone();
}

std::future<BoxedPicture> PictureDecoder::inBox(const QString& path, QSize box, bool enlarge) {
    return startOn<BoxedPicture>(pool_, [path, box, enlarge] {
        BoxedPicture picture;
        picture.image = loadPictureInBox(path, box, &picture.natural, enlarge);
        return picture;
    });
}

std::future<QImage> PictureDecoder::atSize(const QString& path, QSize size) {
    return startOn<QImage>(pool_, [path, size] { return loadPicture(path, size); });
}

void PictureDecoder::dropWaiting() {
    pool_.clear();
}

PreparedPicture::FileStamp PreparedPicture::stampOf(const QString& path) {
    const QFileInfo file(path);
    return {file.lastModified(), file.exists() ? file.size() : -1};
}

void PreparedPicture::prepare(const QString& path, QSize size) {
    // A picture still waiting is no longer wanted; one being decoded finishes unseen.
    job_.reset();
    decoder_.dropWaiting();
    // Stamped before decoding: a file replaced meanwhile no longer matches its stamp.
    const FileStamp stamp = stampOf(path);
    job_ = Job{path, size, stamp, decoder_.atSize(path, size)};
}

QImage PreparedPicture::take(const QString& path, QSize size) {
    std::optional<Job> job = std::exchange(job_, std::nullopt);
    if (job && job->path == path && job->size == size && job->stamp == stampOf(path)) return job->image.get();
    return loadPicture(path, size);
}

bool PreparedPicture::decoded() const {
    return job_ && job_->image.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace tresko
