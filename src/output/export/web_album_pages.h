// The texts of a web album: each photo's page, the cells of the index table, the
// placeholders of the template's pages and the CD's Autorun.inf. Text from the album is
// HTML-escaped, file names in links are percent-encoded, and pages are UTF-8 with lines
// ending in CR LF.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

namespace tresko {

struct WebAlbumPhoto;

// The placeholders of the template's pages.
inline const QString kThumbsPlaceholder = QStringLiteral("^^varThumbs^^");
inline const QString kTitlePlaceholder = QStringLiteral("^^varTitle^^");
inline const QString kAudioPlaceholder = QStringLiteral("^^audio^^");
inline const QString kPageCountPlaceholder = QStringLiteral("^^numPage^^");

// Text from the album as it goes into a page.
QString htmlText(const QString& text);
// A file name as it goes into a link.
QString linkName(const QString& fileName);

// The nine position characters of a person's entry ("0123X0456"): the nine after the
// first "<code>-" in NamesCords. Empty when there is none or they are not four digits,
// "X" and four digits.
QString positionCharacters(const QVariant& namesCords, const QString& personCode);

// The photo page data/<p>.htm. people gives the screen names by number (a number that
// names nobody shows no row); soundFile is the name of the photo's sound in the audio
// folder ("3.wav"), empty when it has none.
QString photoPage(const WebAlbumPhoto& photo, const QHash<int, QString>& people, const QString& soundFile);

// The rows of the index table for photos 1 to count, eight cells to a row, each linking
// frameset.htm?Page=<p> around its thumbnail; a single short row is filled up to eight.
QString indexCells(int count);

// Autorun.inf, opening the index page with the program the CD's reader uses for it.
QByteArray autorunInf(const QString& indexPage);

}  // namespace tresko
