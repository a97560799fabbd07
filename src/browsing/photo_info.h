// What the viewer's tiles and the zoom window show beside a photo: "Event in Place" and
// the people of the photo, a marker icon beside those whose position is stored.
#pragma once

#include <QHash>
#include <QIcon>
#include <QRectF>
#include <QString>
#include <QVariant>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace tresko {

// The photo's event and place by their numbers, as the album's eventInPlace joins them: the
// event's name, " in " and the place's name; either alone when the other is missing.
QString eventInPlace(const QVariant& eventId, const QVariant& placeId, const QHash<qint64, QString>& events,
                     const QHash<qint64, QString>& places);

// The people of a photo as its row stores them, kept by the windows that show them so that
// they can name them again when names change.
struct PhotoPeople {
    QVariant namesInPhoto;
    QVariant namesCords;
};

// Fills a names grid: column 0 the screen name (three blanks and the marker for a marked
// person), column 1 the person's number; at least minimumRows rows.
void fillNamesGrid(QTableWidget* grid, const PhotoPeople& shown, const QHash<int, QString>& people, const QIcon& marker,
                   int minimumRows);

// The box that shows a photo's comment: the text, an "X" button and a "Click To Close"
// label, each of which hides it. Hidden at first; size in twips.
struct CommentsBoxControls {
    QWidget* box;
    QPlainTextEdit* text;
    QPushButton* close;
    QLabel* hint;
};
CommentsBoxControls makeCommentsBox(QWidget* parent, const QSizeF& size, const char* hintName);

// Shows the box sliding up from the bottom edge of the panel (twips, in the box's parent)
// until it stands height twips high over the panel's lower part.
void slideCommentsUp(QWidget* box, const QRectF& panel, double height);

}  // namespace tresko
