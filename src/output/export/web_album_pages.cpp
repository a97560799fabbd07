/*
 * Builds the texts of a web album. It makes each photo's HTML page, with the year, the event in
 * its place, the people named in the photo, the description and an optional sound, along with the
 * index table's thumbnail cells and the bytes of Autorun.inf. Album text goes through htmlText,
 * file names in links go through linkName, and every line ends in kLineEnd. The functions share no
 * state; each builds and returns a fresh value from its arguments.
 */
#include "output/export/web_album_pages.h"

#include <QRegularExpression>
#include <QStringBuilder>
#include <QStringEncoder>
#include <QUrl>

#include "album/names_encoding.h"
#include "album/photo_caption.h"
#include "album/web_album_rows.h"

namespace tresko {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// An invalid QVariant and one holding a null value count alike as absent, so both lead to the same
// fallback text.
bool isNull(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

}  // namespace

QString htmlText(const QString& text) {
    return text.toHtmlEscaped();
}

// The encoded form holds only ASCII, so reading it back as Latin-1 loses nothing; "my song.wav"
// becomes "my%20song.wav".
QString linkName(const QString& fileName) {
    return QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}

QString positionCharacters(const QVariant& namesCords, const QString& personCode) {
    static const QRegularExpression position(QStringLiteral("^[0-9]{4}X[0-9]{4}$"));
    const QString cords = isNull(namesCords) ? QString() : namesCords.toString();
    // Example: cords "12-0123X0456;7-0001X0002" with code "12" gives at 0, so the nine characters
    // start at 3 and read "0123X0456".
    const qsizetype at = cords.indexOf(personCode + u'-');
    if (at < 0) return {};
    // mid returns fewer than nine characters near the end of the string, and the anchored pattern
    // then fails, so a cut-off entry yields an empty result.
    const QString characters = cords.mid(at + personCode.size() + 1, 9);
    return position.match(characters).hasMatch() ? characters : QString();
}

QString photoPage(const WebAlbumPhoto& photo, const QHash<int, QString>& people, const QString& soundFile) {
    QString page;
    page += QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body bgcolor=\"#FFFFFF\" background=\"../html/watermark2.gif\">") % kLineEnd;
    page += QStringLiteral("<table width=\"146\" border=\"0\" align=\"center\" cellspacing=\"0\" cellpadding=\"0\" background=\"../html/paper.jpg\">") % kLineEnd;
    page += QStringLiteral("<tr><td height=\"30\" align=\"center\"><font size=\"5\"><b>");
    // A photo with no year shows four dashes in the heading cell.
    page += isNull(photo.year) ? QStringLiteral("----") : htmlText(photo.year.toString());
    page += QStringLiteral("</b></font></td></tr>") % kLineEnd;
    page += QStringLiteral("<tr><td height=\"45\" valign=\"top\"><font size=\"4\" color=\"#990000\" face=\"Arial, Helvetica, sans-serif\">");
    page += htmlText(eventInPlace(isNull(photo.eventName) ? QString() : photo.eventName.toString(),
                                  isNull(photo.placeName) ? QString() : photo.placeName.toString()));
    page += QStringLiteral("</font></td></tr>") % kLineEnd;
    page += QStringLiteral("<tr><td><table width=\"146\" height=\"100%\" border=\"0\" align=\"center\" cellspacing=\"0\" cellpadding=\"0\">") % kLineEnd;
    // The empty row is written only when the names field itself is absent.
    if (isNull(photo.namesInPhoto)) page += QStringLiteral("<tr></tr>") % kLineEnd;
    for (const int person : peopleInPhoto(photo.namesInPhoto)) {
        const auto name = people.constFind(person);
        // A number left behind by a person since deleted: there is nobody to show.
        if (name == people.constEnd()) continue;
        page += QStringLiteral("<tr><td valign=\"middle\" width=\"146\" height=\"25\">");
        // The marker link is added only for a valid position; it passes the nine characters as
        // cords to leftctrl.htm in the leftCtrl frame.
        const QString position = positionCharacters(photo.namesCords, personCode(person));
        if (!position.isEmpty())
            page += QStringLiteral("<a href=\"../html/leftctrl.htm?cords=") % position %
                    QStringLiteral("\" target=\"leftCtrl\"><img src=\"../html/marker.gif\" border=\"0\" align=\"absmiddle\"></a>");
        page += QStringLiteral("<font color=\"#000099\" face=\"Arial, Helvetica, sans-serif\"><b>") % htmlText(*name) %
                QStringLiteral("</b></font></tr>") % kLineEnd;
    }
    // The description rows appear only when the description is present and not empty.
    if (!isNull(photo.description) && !photo.description.toString().isEmpty())
        page += QStringLiteral("<tr><td height=\"32\"></td></tr><tr><td valign=\"top\" width=\"146\" height=\"25\"><i><font size=\"4\" font color=\"#333333\" font face=\"Verdana, Arial, Helvetica, sans-serif\">") %
                htmlText(photo.description.toString()) % QStringLiteral("</font></i></td></tr>") % kLineEnd;
    page += QStringLiteral("<tr><td valign=\"bottom\"><img src=\"../html/paperline.gif\" border=\"0\" width=\"146\" height=\"2\"></td></tr></table></td></tr></table>") % kLineEnd;
    // The sound is given twice: as bgsound, and as an embed written by script when
    // navigator.appName is "Netscape". Both use the same percent-encoded path under ../audio/.
    if (!soundFile.isEmpty()) {
        const QString sound = QStringLiteral("../audio/") % linkName(soundFile);
        page += QStringLiteral("<bgsound loop=\"1\" SRC=\"") % sound % QStringLiteral("\">") % kLineEnd;
        page += QStringLiteral("<script language=\"JavaScript\">") % kLineEnd;
        page += QStringLiteral("if (navigator.appName == \"Netscape\") {") % kLineEnd;
        page += QStringLiteral("document.write('<embed src=\"") % sound %
                QStringLiteral("\" hidden=\"TRUE\" autostart=\"TRUE\"  loop= \"FALSE\"></embed>');}") % kLineEnd;
        page += QStringLiteral("</script>") % kLineEnd;
    }
    page += QStringLiteral("</body></html>") % kLineEnd;
    return page;
}

QString indexCells(int count) {
    QString cells = QStringLiteral("<tr>");
    for (int p = 1; p <= count; ++p) {
        // A new row opens before photos 9, 17, 25 and so on; a count of 10 gives one row of 1 to 8
        // and a second row holding 9 and 10.
        if (p > 1 && (p - 1) % 8 == 0) cells += QStringLiteral("</tr><tr>");
        const QString number = QString::number(p);
        cells += QStringLiteral("<td align=\"center\" valign=\"middle\" width=\"12%\" height=\"90\" bgcolor=\"#666699\">") %
                 QStringLiteral("<a href=\"frameset.htm?Page=") % number % QStringLiteral("\" target=\"_blank\"><img src=\"data\\t") %
                 number % QStringLiteral(".jpg\" border=\"1\"></a></td>");
    }
    // Empty cells are added only when count is below eight, so count 3 adds five of them and count
    // 0 gives a single row of eight empty cells.
    for (int p = count + 1; p <= 8; ++p)
        cells += QStringLiteral("<td align=\"center\" valign=\"middle\" width=\"12%\" height=\"90\">&nbsp;</td>");
    return cells + QStringLiteral("</tr>");
}

QByteArray autorunInf(const QString& indexPage) {
    const QString text = QStringLiteral("[autorun]") % kLineEnd % QStringLiteral("shellexecute=") % indexPage % kLineEnd;
    // Windows reads the file in its own code page, or as UTF-16 when it starts with a
    // byte order mark: the only way a name beyond ASCII reaches it whole.
    bool ascii = true;
    // The whole text is checked, the index page name included.
    for (const QChar c : text) ascii = ascii && c.unicode() < 128;
    // Pure ASCII is written byte for byte, with no mark.
    if (ascii) return text.toLatin1();
    // Any character beyond ASCII switches the whole file to UTF-16LE, led by a byte order mark.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return utf16(text);
}

}  // namespace tresko
