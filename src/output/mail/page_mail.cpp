/*
 * Builds the caption, subject, message and attachment list for the viewer's page. The message
 * opens with the placeholder and a blank line, then each photo's block follows, and its picture
 * path is attached.
 */
#include "output/mail/page_mail.h"

#include "album/photo_caption.h"
#include "album/photo_paths.h"

namespace tresko {

namespace {

// The year and the place that the photo has, so that one it lacks leaves no stray comma.
QString photoLines(const ShownPhoto& photo) {
    // right(5) keeps the last five characters of the id, so "ALB0012345" gives "Picture 12345:".
    return QStringLiteral("Picture %1:\n%2").arg(photo.pictureId.right(5), joinPresent({photo.year, photo.place}, QStringLiteral(", ")));
}

}  // namespace

PageMail composePageMail(const ViewerPage& page, const PhotoPaths& paths) {
    PageMail mail;
    mail.caption = QStringLiteral("E-Mail Album Page");
    mail.subject = QStringLiteral("Pictures From My Album: ") + page.albumName;
    mail.message = kMessagePlaceholder + QStringLiteral("\n\n");
    for (const ShownPhoto& photo : page.photos) {
        if (photo.selected) {
            // The loop stops at the first selected photo, so with two selected only the earlier
            // one in slot order is mailed.
            mail.caption = QStringLiteral("E-Mail Selected Photo");
            mail.message = kMessagePlaceholder + QStringLiteral("\n\n") + photoLines(photo);
            mail.attachments = {paths.picture(photo.pictureId)};
            break;
        }
        mail.message += photoLines(photo) + QStringLiteral("\n\n");
        mail.attachments << paths.picture(photo.pictureId);
    }
    return mail;
}

}  // namespace tresko
