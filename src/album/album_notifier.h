// The album's change signals: the album's write functions announce what they changed, and
// every view that shows it (the View Albums menu, the start page, the search and browse
// windows) keeps itself in step by subscribing, instead of writers updating each view by hand.
#pragma once

#include <QObject>
#include <QStringList>

#include <set>
#include <utility>

namespace tresko {

// The lists of names photos refer to.
enum class NameKind { Events, Places, People };

class AlbumNotifier : public QObject {
    Q_OBJECT

public:
    // While a hold lasts, the photo and sub-album notices wait, and go out merged when the
    // last hold ends: an editor's changes reach the views once, as the editing ends, not
    // row by row while the editor is still open over them.
    class Hold {
    public:
        explicit Hold(AlbumNotifier& notifier);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        AlbumNotifier& notifier_;
    };

    // Photos were added, changed or deleted: their PictureIDs (empty when the writer cannot
    // name them).
    void announcePhotos(const QStringList& pictureIds);
    // A sub-album gained, lost or reordered photos.
    void announceSubAlbumPhotos(int albumId);

signals:
    // Photos were added, changed or deleted. Subscribers are called in the order they
    // subscribed, which is the order their windows were loaded.
    void photosChanged(const QStringList& pictureIds);
    // An event, place or person was added, renamed or removed.
    void namesChanged(tresko::NameKind kind);
    // rsAppearances holds every person again (windows narrow it to a family): lists of
    // names can be read again.
    void allPeopleShown();
    // A sub-album was created, renamed or deleted; rsSubAlbums has been read again.
    void subAlbumsChanged();
    // The photos of this sub-album (AlbumID) were added, removed or reordered.
    void subAlbumPhotosChanged(int albumId);

private:
    void release();

    int holds_ = 0;
    bool photosHeld_ = false;
    QStringList heldPhotos_;
    std::set<int> heldAlbums_;
};

}  // namespace tresko
