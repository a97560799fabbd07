#include "album/album_notifier.h"

namespace tresko {

AlbumNotifier::Hold::Hold(AlbumNotifier& notifier) : notifier_(notifier) {
    ++notifier_.holds_;
}

AlbumNotifier::Hold::~Hold() {
    if (--notifier_.holds_ == 0) notifier_.release();
}

void AlbumNotifier::announcePhotos(const QStringList& pictureIds) {
    if (holds_ == 0) {
        emit photosChanged(pictureIds);
        return;
    }
    photosHeld_ = true;
    for (const QString& id : pictureIds)
        if (!heldPhotos_.contains(id)) heldPhotos_ << id;
}

void AlbumNotifier::announceSubAlbumPhotos(int albumId) {
    if (holds_ == 0) emit subAlbumPhotosChanged(albumId);
    else heldAlbums_.insert(albumId);
}

void AlbumNotifier::release() {
    // Taken first: a subscriber may write, and hold, again.
    const std::set<int> albums = std::exchange(heldAlbums_, {});
    const QStringList photos = std::exchange(heldPhotos_, {});
    const bool photosChanged = std::exchange(photosHeld_, false);
    for (int albumId : albums) emit subAlbumPhotosChanged(albumId);
    if (photosChanged) emit this->photosChanged(photos);
}

}  // namespace tresko
