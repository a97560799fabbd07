// Decoding pictures on worker threads for the windows that show them. The work is pure
// (a file in, a QImage out, nothing shared), so only the window's own thread makes pixmaps.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <future>
#include <optional>

namespace tresko {

// A picture as loadPictureInBox gives it: the image fitted to the box, and the
// picture's own size (invalid when unreadable).
struct BoxedPicture {
    QImage image;
    QSize natural;
};

// Worker threads of their owner's own. Destroying them waits for the pictures still
// being decoded, so no decoding outlives its owner.
class PictureDecoder {
public:
    explicit PictureDecoder(int threads);
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // loadPictureInBox on a worker.
    std::future<BoxedPicture> inBox(const QString& path, QSize box, bool enlarge = true);
    // loadPicture on a worker.
    std::future<QImage> atSize(const QString& path, QSize size);
    // Forgets the pictures not yet begun; their futures are never fulfilled.
    void dropWaiting();

private:
    QThreadPool pool_;
};

// The picture a window expects to show next, decoded ahead of time on a thread of its own.
class PreparedPicture {
public:
    // Starts decoding path at size, in place of whatever was prepared before.
    void prepare(const QString& path, QSize size);
    // The picture of path at size: the prepared one when it was prepared for this file,
    // unchanged since, at this size; otherwise decoded here. Nothing stays prepared after.
    QImage take(const QString& path, QSize size);
    // Whether the picture prepared last is decoded and waiting to be taken: taking it then
    // costs nothing, and a file replaced from now on is no longer the one it shows.
    bool decoded() const;

private:
    // What tells a file replaced since it was prepared (rename over it, or rewritten).
    struct FileStamp {
        QDateTime modified;
        qint64 bytes = -1;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stampOf(const QString& path);

    struct Job {
        QString path;
        QSize size;
        FileStamp stamp;
        std::future<QImage> image;
    };
    PictureDecoder decoder_{1};
    std::optional<Job> job_;
};

}  // namespace tresko
