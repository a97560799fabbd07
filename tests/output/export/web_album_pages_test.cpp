/*
 * Checks the text the web album export builds, comparing whole strings so that any change in
 * markup, spacing or line ends shows up. Each test is table-driven: a photo row, a cords string, a
 * photo count, a name or a picture size goes in, and the exact expected output is built beside it.
 * Expected photo pages are put together from the shared fragments defined below, so a change to
 * markup used by every page needs changing in one place here. All page lines end in CR LF. Album
 * titles and folder names are checked with album number 7, which is the fallback number in every
 * case where nothing usable is left of the name.
 */
#include <gtest/gtest.h>

#include "album/web_album_rows.h"
#include "output/export/album_title.h"
#include "output/export/web_album_pages.h"
#include "output/export/web_album_photo.h"

using namespace tresko;

namespace {

// Person numbers mapped to names. The photo rows name people by three-digit codes, so "003"
// resolves to Anna and "017" to Bob; 99 is deliberately absent, which lets the fourth photo case
// show that an unknown person is dropped.
const QHash<int, QString> kPeople = {{3, QStringLiteral("Anna")}, {17, QStringLiteral("Bob")}};

// The head that every expected photo page starts with, ahead of the year line.
const QString kTop = QStringLiteral(
    "<html><head><meta charset=\"utf-8\"></head><body bgcolor=\"#FFFFFF\" background=\"../html/watermark2.gif\">\r\n"
    "<table width=\"146\" border=\"0\" align=\"center\" cellspacing=\"0\" cellpadding=\"0\" background=\"../html/paper.jpg\">\r\n");
// Opens the inner table that holds the person rows and the description; it comes after the year
// and event lines.
const QString kPeopleTable = QStringLiteral(
    "<tr><td><table width=\"146\" height=\"100%\" border=\"0\" align=\"center\" cellspacing=\"0\" cellpadding=\"0\">\r\n");
// Closes both tables; a sound block, when there is one, follows it and comes before the body's
// end.
const QString kBottom = QStringLiteral(
    "<tr><td valign=\"bottom\"><img src=\"../html/paperline.gif\" border=\"0\" width=\"146\" height=\"2\"></td></tr></table></td></tr></table>\r\n");

// The unknown year is written as "----", as the first case shows.
QString yearLine(const QString& year) {
    return QStringLiteral("<tr><td height=\"30\" align=\"center\"><font size=\"5\"><b>%1</b></font></td></tr>\r\n").arg(year);
}

// The text goes in as given: "Wedding in Rome" when both event and place are known, the place
// alone when there is no event, and empty when neither is known.
QString eventLine(const QString& text) {
    return QStringLiteral("<tr><td height=\"45\" valign=\"top\"><font size=\"4\" color=\"#990000\" face=\"Arial, Helvetica, sans-serif\">") +
           text + QStringLiteral("</font></td></tr>\r\n");
}

// Without cords the row has no marker link. With cords, the marker links to leftctrl.htm and
// carries the position characters that positionCharacters picks out.
QString personRow(const QString& name, const QString& cords = {}) {
    QString row = QStringLiteral("<tr><td valign=\"middle\" width=\"146\" height=\"25\">");
    if (!cords.isEmpty())
        row += QStringLiteral("<a href=\"../html/leftctrl.htm?cords=%1\" target=\"leftCtrl\"><img src=\"../html/marker.gif\" "
                              "border=\"0\" align=\"absmiddle\"></a>")
                   .arg(cords);
    return row + QStringLiteral("<font color=\"#000099\" face=\"Arial, Helvetica, sans-serif\"><b>%1</b></font></tr>\r\n").arg(name);
}

}  // namespace

// Each case builds one photo's whole page and compares it with the expected text.
TEST(WebAlbumPages, PhotoPagesLineByLine) {
    struct Case {
        const char* what;
        // Fields in the order the cases fill them: picture id, year, event, place, the person
        // codes such as "003,017,", the cords such as "017-0123X0456," and the description.
        WebAlbumPhoto photo;
        QString sound;
        QString expected;
    };
    // The description "A & B" must appear HTML-escaped, with "&" written as "&amp;".
    const QString description = QStringLiteral(
        "<tr><td height=\"32\"></td></tr><tr><td valign=\"top\" width=\"146\" height=\"25\"><i><font size=\"4\" font "
        "color=\"#333333\" font face=\"Verdana, Arial, Helvetica, sans-serif\">A &amp; B</font></i></td></tr>\r\n");
    // The sound file's name is used twice, both times under ../audio/.
    const QString sound = QStringLiteral(
        "<bgsound loop=\"1\" SRC=\"../audio/3.wav\">\r\n"
        "<script language=\"JavaScript\">\r\n"
        "if (navigator.appName == \"Netscape\") {\r\n"
        "document.write('<embed src=\"../audio/3.wav\" hidden=\"TRUE\" autostart=\"TRUE\"  loop= \"FALSE\"></embed>');}\r\n"
        "</script>\r\n");
    const QString end = QStringLiteral("</body></html>\r\n");
    // With no person row the page holds one empty "<tr></tr>" in its place, as in the first two
    // cases. An empty description adds no description block. Code 099 in the fourth case has no
    // name, so only Anna's row is written.
    const std::vector<Case> cases = {
        {"nothing known",
         {"HD00001", {}, {}, {}, {}, {}, {}},
         {},
         kTop + yearLine("----") + eventLine({}) + kPeopleTable + "<tr></tr>\r\n" + kBottom + end},
        {"a place without an event, an empty description",
         {"HD00001", 1998, {}, "Rome", {}, {}, QString()},
         {},
         kTop + yearLine("1998") + eventLine("Rome") + kPeopleTable + "<tr></tr>\r\n" + kBottom + end},
        {"an event without a place; two people, the second marked; a description",
         {"HD00001", 2001, "Wedding", {}, "003,017,", "017-0123X0456,", "A & B"},
         {},
         kTop + yearLine("2001") + eventLine("Wedding") + kPeopleTable + personRow("Anna") + personRow("Bob", "0123X0456") +
             description + kBottom + end},
        {"a person nobody is any more; a sound",
         {"HD00001", 2001, "Wedding", "Rome", "003,099,", {}, {}},
         QStringLiteral("3.wav"),
         kTop + yearLine("2001") + eventLine("Wedding in Rome") + kPeopleTable + personRow("Anna") + kBottom + sound + end},
    };
    // The case's label is added to any failure so the failing row can be found.
    for (const Case& c : cases) EXPECT_EQ(photoPage(c.photo, kPeople, c.sound), c.expected) << c.what;
}

// Only the person's own entry counts, and only in the form four digits, "X", four digits and a
// closing comma. A letter among the digits ("12a4"), a missing comma after a short number, or "-"
// in place of "X" all give an empty result. So does a null QVariant, or a cords string with no
// entry for the code.
TEST(WebAlbumPages, PositionCharactersOnlyInTheirOwnForm) {
    struct Case {
        QVariant cords;
        QString code;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"003-1500X0020,017-0123X0456,", "017", "0123X0456"},
        {"003-1500X0020,", "017", ""},
        {QVariant(), "017", ""},
        {"017-12a4X0456,", "017", ""},
        {"017-0123X045", "017", ""},
        {"017-0123-0456,", "017", ""},
        // The first entry of the person counts.
        {"017-0001X0002,017-0003X0004,", "017", "0001X0002"},
    };
    // A failure reports the cords that were tested.
    for (const Case& c : cases) EXPECT_EQ(positionCharacters(c.cords, c.code), c.expected) << c.cords.toString().toStdString();
}

// Thumbnails are numbered from 1 and written eight to a row. Only the first row is padded with
// filler cells: 9 photos give a second row holding cell 9 alone.
TEST(WebAlbumPages, IndexCellsMakeRowsOfEight) {
    const auto cell = [](int p) {
        return QStringLiteral("<td align=\"center\" valign=\"middle\" width=\"12%\" height=\"90\" bgcolor=\"#666699\"><a "
                              "href=\"frameset.htm?Page=%1\" target=\"_blank\"><img src=\"data\\t%1.jpg\" border=\"1\"></a></td>")
            .arg(p);
    };
    const QString filler = QStringLiteral("<td align=\"center\" valign=\"middle\" width=\"12%\" height=\"90\">&nbsp;</td>");
    const auto cells = [&](int from, int to) {
        QString text;
        for (int p = from; p <= to; ++p) text += cell(p);
        return text;
    };
    // Three photos: 3 cells plus 5 fillers make 8.
    EXPECT_EQ(indexCells(3), "<tr>" + cells(1, 3) + filler.repeated(5) + "</tr>");
    EXPECT_EQ(indexCells(8), "<tr>" + cells(1, 8) + "</tr>");
    EXPECT_EQ(indexCells(9), "<tr>" + cells(1, 8) + "</tr><tr>" + cell(9) + "</tr>");
    EXPECT_EQ(indexCells(17), "<tr>" + cells(1, 8) + "</tr><tr>" + cells(9, 16) + "</tr><tr>" + cell(17) + "</tr>");
}

// "-", "_" and "." are kept in link names, while "%", "#", "&", space and "'" are percent-encoded.
// htmlText escapes <, >, & and the double quote.
TEST(WebAlbumPages, LinksAreEncodedAndTextEscaped) {
    EXPECT_EQ(linkName("trip-_rome.wav"), "trip-_rome.wav");
    EXPECT_EQ(linkName("100%_#1&2 'x'.mid"), "100%25_%231%262%20%27x%27.mid");
    EXPECT_EQ(htmlText("<a href=\"x\">Tom & Jerry</a>"), "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&lt;/a&gt;");
}

// With album number 7, a name left with no usable characters becomes "Album #7" or "Album_7". "/"
// and each control character become a space, so "\r\n" gives two spaces. "?", "<", ">", "*", "|",
// the double quote and the backslash are dropped. The folder name turns spaces into "_" and ":"
// into "-" and loses its trailing dots, which is why "..." keeps its title but falls back to the
// Album_7 folder. Letters outside ASCII stay.
TEST(AlbumTitle, TitleAndFolderName) {
    struct Case {
        QString name;
        QString title;
        QString folder;
    };
    const std::vector<Case> cases = {
        {"Mum/Dad 1999", "Mum Dad 1999", "Mum_Dad_1999"},
        {"a / b", "a   b", "a___b"},
        {"Best? <of> 2001", "Best of 2001", "Best_of_2001"},
        {"Trip: Rome.", "Trip: Rome.", "Trip-_Rome"},
        {"???", "Album #7", "Album_7"},
        {"", "Album #7", "Album_7"},
        {"...", "...", "Album_7"},
        {"C:\\*|\"", "C:", "C-"},
        {"Ljeto Čiovo", "Ljeto Čiovo", "Ljeto_Čiovo"},
        // Control characters from an album edited by other tools separate words as "/" does.
        {"line1\nline2", "line1 line2", "line1_line2"},
        {"Tab\there", "Tab here", "Tab_here"},
        {"Dos\r\nline", "Dos  line", "Dos__line"},
        {QStringLiteral("Bell\u0007 and del\u007f"), "Bell  and del ", "Bell__and_del_"},
        {"\n", " ", "_"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cleanAlbumTitle(c.name, 7), c.title) << c.name.toStdString();
        EXPECT_EQ(albumFolderName(c.name, 7), c.folder) << c.name.toStdString();
    }
}

// Optimisation 0 fits landscape pictures to 620 wide and portrait ones to 400 high, leaving
// squares and pictures already within limits as they are: 621x620 gives 620 x round(620*620/621 =
// 619.0) = 619. With optimisation 1, 1000x401 is scaled to 500 wide and 200.5 rounds half to even,
// giving 200. With optimisation 2, 300x2000 is scaled to 510 high and 76.5 gives 76.
TEST(WebAlbumPhoto, ResizeRules) {
    struct Case {
        QSize picture;
        int optimisation;
        QSize saved;
    };
    const std::vector<Case> cases = {
        {{1600, 1200}, 0, {620, 465}},
        {{1200, 1600}, 0, {300, 400}},
        {{800, 800}, 0, {800, 800}},  // square: never
        {{600, 450}, 0, {600, 450}},  // within the width, though taller than 400
        {{621, 620}, 0, {620, 619}},
        {{1000, 401}, 1, {500, 200}},  // 200.5: halves to even
        {{1000, 403}, 1, {500, 202}},  // 201.5
        {{1024, 768}, 2, {760, 570}},
        {{300, 2000}, 2, {76, 510}},  // 76.5
    };
    for (const Case& c : cases) {
        // The ASSERT stops the test before an empty limit is dereferenced.
        const auto limit = sizeLimitFor(c.optimisation);
        ASSERT_TRUE(limit);
        EXPECT_EQ(exportedSize(c.picture, *limit), c.saved) << c.picture.width() << "x" << c.picture.height();
    }
    // Only optimisation 1 carries a non-zero JPEG factor among the levels shown; 3 and -1 give no
    // limit at all.
    EXPECT_EQ(sizeLimitFor(1)->jpegFactor, 10);
    EXPECT_EQ(sizeLimitFor(0)->jpegFactor, 0);
    EXPECT_EQ(sizeLimitFor(2)->jpegFactor, 0);
    EXPECT_FALSE(sizeLimitFor(3));
    EXPECT_FALSE(sizeLimitFor(-1));
}
