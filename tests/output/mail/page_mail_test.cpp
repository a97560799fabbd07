/*
 * Checks composePageMail, which turns the photos shown on an album page into a mail. The mail has
 * a caption, a subject built from the album name, a message text and a list of attachment paths.
 * If one photo is selected, only that one is included; otherwise every shown photo is. PhotoPaths
 * turns each photo's ID into a file path, here with one mounted volume for photos of the CD.
 */
#include <gtest/gtest.h>

#include "album/photo_paths.h"
#include "output/mail/page_mail.h"
#include "platform/program_folder.h"

using namespace tresko;

namespace {

// One page's photos, with the caption, message and attachment list expected for them.
struct Case {
    const char* name;
    std::vector<ShownPhoto> photos;
    QString caption;
    QString message;
    QStringList attachments;
};

}  // namespace

TEST(PageMail, ListsEveryPhotoShownOrTheSelectedOneAlone) {
    const ProgramFolder folder(QStringLiteral("/album"));
    // A lambda supplies the volume list, so paths for CD photos resolve under /media/cdrom without
    // real media.
    const PhotoPaths paths(folder, [] { return std::vector<Volume>{{"/media/cdrom", "PHOTOS", true, true}}; });
    // The fields are ID, year and place. The number shown is the ID without its two-letter prefix,
    // and the prefix picks the folder: HD under the program folder, CD under the volume.
    const ShownPhoto lisbon{"HD00012", "1995", "Lisbon"};
    const ShownPhoto unknown{"HD00015", "", ""};
    const ShownPhoto noYear{"HD00016", "", "Wedding 1993 in Oslo Harbour"};
    const ShownPhoto noPlace{"HD00017", "1993", ""};
    const ShownPhoto third{"HD00020", "2001", "Wedding in Home"};
    const ShownPhoto fourth{"HD00021", "2002", "Home"};
    auto selected = [](ShownPhoto photo) {
        photo.selected = true;
        return photo;
    };
    // Each photo adds "Picture N:", then a line with its year and place joined by ", " (or just
    // the one that is present), then a blank line. A selected photo's text has no trailing breaks.
    // The caption is "E-Mail Album Page" or "E-Mail Selected Photo" to match.
    const std::vector<Case> cases = {
        {"no photo", {}, "E-Mail Album Page", "<Type message here>\n\n", {}},
        {"two photos, one without year and place",
         {lisbon, unknown},
         "E-Mail Album Page",
         "<Type message here>\n\nPicture 00012:\n1995, Lisbon\n\nPicture 00015:\n\n\n",
         {"/album/Photos/00012.jpg", "/album/Photos/00015.jpg"}},
        {"a photo without a year and one without a place",
         {noYear, noPlace},
         "E-Mail Album Page",
         "<Type message here>\n\nPicture 00016:\nWedding 1993 in Oslo Harbour\n\nPicture 00017:\n1993\n\n",
         {"/album/Photos/00016.jpg", "/album/Photos/00017.jpg"}},
        {"the selected one without a year", {lisbon, selected(noYear)}, "E-Mail Selected Photo",
         "<Type message here>\n\nPicture 00016:\nWedding 1993 in Oslo Harbour", {"/album/Photos/00016.jpg"}},
        {"a full page with the third selected",
         {lisbon, unknown, selected(third), fourth},
         "E-Mail Selected Photo",
         "<Type message here>\n\nPicture 00020:\n2001, Wedding in Home",
         {"/album/Photos/00020.jpg"}},
        {"a photo of the photo CD", {{"CD00007", "1990", "Rome"}}, "E-Mail Album Page",
         "<Type message here>\n\nPicture 00007:\n1990, Rome\n\n", {"/media/cdrom/Photos/00007.jpg"}},
        {"the first selected", {selected(lisbon), unknown, third}, "E-Mail Selected Photo",
         "<Type message here>\n\nPicture 00012:\n1995, Lisbon", {"/album/Photos/00012.jpg"}},
    };
    for (const Case& c : cases) {
        // The subject is always "Pictures From My Album: " followed by the album name passed in
        // here, Holiday.
        const PageMail mail = composePageMail({c.photos, QStringLiteral("Holiday")}, paths);
        EXPECT_EQ(mail.caption, c.caption) << c.name;
        EXPECT_EQ(mail.subject, "Pictures From My Album: Holiday") << c.name;
        EXPECT_EQ(mail.message, c.message) << c.name;
        EXPECT_EQ(mail.attachments, c.attachments) << c.name;
    }
}
