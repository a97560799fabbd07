// The album's change signals: writers announce what they changed, and every view that
// shows it (the View Albums menu, the start page, the search and browse windows) keeps
// itself in step by subscribing, instead of writers updating each view by hand.
#pragma once

#include <QObject>

#include <optional>

namespace tresko {

// What the editors report when they hand the photos back to the browse windows.
struct PhotoEdits {
    // The data editor refills the search window's criteria lists; the batch editor does not.
    bool refillCriteriaLists = true;
    // The search page to return to (rows before it), when the editor saved one.
    std::optional<int> searchPageStart;
};

// The lists of names photos refer to.
enum class NameKind { Events, Places, People };

class AlbumNotifier : public QObject {
    Q_OBJECT

signals:
    // Photos were added, changed or deleted. Subscribers are called in the order they
    // subscribed, which is the order their windows were loaded.
    void photosChanged(const tresko::PhotoEdits& edits);
    // An event, place or person was added, renamed or removed.
    void namesChanged(tresko::NameKind kind);
    // rsAppearances holds every person again (windows narrow it to a family): lists of
    // names can be read again.
    void allPeopleShown();
    // A sub-album was created, renamed or deleted; rsSubAlbums has been read again.
    void subAlbumsChanged();
};

}  // namespace tresko
