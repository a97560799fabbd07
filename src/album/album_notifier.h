// The album's change signals: the album's write functions announce what they changed, and
// every view that shows it (the View Albums menu, the start page, the search and browse
// windows) keeps itself in step by subscribing, instead of writers updating each view by hand.
#pragma once

#include <QObject>
#include <QStringList>

#include <set>
#include <vector>

namespace tresko {

// The lists of names photos refer to.
enum class NameKind { Events, Places, People };

class AlbumNotifier : public QObject {
    Q_OBJECT

public:
    // An editor's photo and sub-album notices, kept back while it gathers and sent merged
    // when it ends: its changes reach the views once, as its editing ends, not row by row
    // while it is still open over them. Only the hold that gathered last of those still
    // gathering takes a notice, so an editor never keeps another's changes; one opened for
    // another editor's action hands what it kept to that editor's hold as it ends.
    class Hold {
    public:
        enum class Gathers {
            // Everything announced while it lasts: an editor that works while it is open.
            WhileItLasts,
            // Only what is announced during one of its Actions: an editor that stays open
            // beside the views and the other editors.
            DuringItsActions,
        };

        explicit Hold(AlbumNotifier& notifier, Gathers gathers = Gathers::WhileItLasts);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

        // One of the editor's own actions: while it lasts (never longer than its hold), the
        // hold gathers.
        class Action {
        public:
            explicit Action(Hold& hold);
            ~Action();
            Action(const Action&) = delete;
            Action& operator=(const Action&) = delete;

        private:
            Hold& hold_;
        };

    private:
        friend class AlbumNotifier;
        void startGathering();
        void stopGathering();
        void leaveGathering();

        AlbumNotifier& notifier_;
        int gatherings_ = 0;
        bool photosHeld_ = false;
        bool photosUnnamed_ = false;  // a notice it kept could not name its photos
        QStringList photos_;
        std::set<int> albums_;
    };

    // Photos were added, changed or deleted: their PictureIDs (empty when the writer cannot
    // name them; a hold that kept such a notice sends its own unnamed too, since views read
    // again only the photos a notice names).
    void announcePhotos(const QStringList& pictureIds);
    // A sub-album gained, lost or reordered photos.
    void announceSubAlbumPhotos(int albumId);

signals:
    // Photos were added, changed or deleted. Subscribers are called in the order they
    // subscribed, which is the order their windows were loaded. Every view reads its photos
    // again, the photos of the sub-album it shows with them: the sub-album notices a hold
    // kept beside it are not sent as well.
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
    // The picture and thumbnail files of these photos were replaced, their rows left as they
    // were: every window that draws one of them draws it again, and the others decode nothing.
    // Sent at once, never held: an editor's hold keeps back what would move the views' rows,
    // and a picture moves none.
    void picturesChanged(const QStringList& pictureIds);

private:
    // The holds gathering now, the one that takes the notices last.
    std::vector<Hold*> gathering_;
};

}  // namespace tresko
