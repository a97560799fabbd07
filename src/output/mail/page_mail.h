// What the e-mail window makes of the viewer's page: its caption, the message text that
// lists the photos and the photo files to attach, every photo shown or the selected one.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tresko {

class PhotoPaths;

// A tile of the viewer's page that shows a photo, as the viewer shows it.
struct ShownPhoto {
    QString pictureId;
    QString year;   // the tile's year caption
    QString place;  // the tile's place caption
    bool selected = false;
};

// The viewer's page as the e-mail window reads it: the tiles that show a photo, in slot
// order, and the name of the album the viewer shows.
struct ViewerPage {
    std::vector<ShownPhoto> photos;
    QString albumName;
};

struct PageMail {
    QString caption;
    QString subject;
    QString message;          // lines end in "\n", as a text box holds them
    QStringList attachments;  // full paths, in slot order
};

inline const QString kMessagePlaceholder = QStringLiteral("<Type message here>");

// Each photo adds "Picture NNNNN:" and "year, place" to the message and its file to the
// attachments; a selected photo alone replaces what the photos before it added, and those
// after it add nothing.
PageMail composePageMail(const ViewerPage& page, const PhotoPaths& paths);

}  // namespace tresko
