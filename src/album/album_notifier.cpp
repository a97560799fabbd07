#include "album/album_notifier.h"

#include <algorithm>
#include <utility>

namespace tresko {

AlbumNotifier::Hold::Hold(AlbumNotifier& notifier, Gathers gathers) : notifier_(notifier) {
    if (gathers == Gathers::WhileItLasts) startGathering();
}

AlbumNotifier::Hold::~Hold() {
    leaveGathering();
    // Taken first: a subscriber may write, and hold, again. Announced again, they go to the
    // hold gathering around this one (whose editor opened this one's), or out.
    const std::set<int> albums = std::exchange(albums_, {});
    QStringList photos = std::exchange(photos_, {});
    if (std::exchange(photosUnnamed_, false)) photos.clear();
    if (std::exchange(photosHeld_, false)) {
        // Every view reads its photos again, the photos of its sub-album with them: a sub-album
        // notice sent first would move the viewer to its first page before it took its page.
        notifier_.announcePhotos(photos);
    } else {
        for (int albumId : albums) notifier_.announceSubAlbumPhotos(albumId);
    }
}

void AlbumNotifier::Hold::startGathering() {
    if (gatherings_++ == 0) notifier_.gathering_.push_back(this);
}

void AlbumNotifier::Hold::stopGathering() {
    if (--gatherings_ == 0) leaveGathering();
}

void AlbumNotifier::Hold::leaveGathering() {
    std::vector<Hold*>& gathering = notifier_.gathering_;
    gathering.erase(std::remove(gathering.begin(), gathering.end(), this), gathering.end());
}

AlbumNotifier::Hold::Action::Action(Hold& hold) : hold_(hold) {
    hold_.startGathering();
}

AlbumNotifier::Hold::Action::~Action() {
    hold_.stopGathering();
}

void AlbumNotifier::announcePhotos(const QStringList& pictureIds) {
    if (gathering_.empty()) {
        emit photosChanged(pictureIds);
        return;
    }
    Hold& hold = *gathering_.back();
    hold.photosHeld_ = true;
    if (pictureIds.isEmpty()) hold.photosUnnamed_ = true;
    for (const QString& id : pictureIds)
        if (!hold.photos_.contains(id)) hold.photos_ << id;
}

void AlbumNotifier::announceSubAlbumPhotos(int albumId) {
    if (gathering_.empty()) emit subAlbumPhotosChanged(albumId);
    else gathering_.back()->albums_.insert(albumId);
}

}  // namespace tresko
