/*
 * Ends the editors' photo edits through the album; a database error is shown as a warning with no
 * parent window, and nothing is rethrown.
 */
#include "editing/announce_photo_edits.h"

#include "album/album_data.h"
#include "platform/db/db_error.h"
#include "platform/message_box.h"

namespace tresko {

// Any other exception from endPhotoEdits is not caught here and reaches the caller.
void announcePhotoEdits(AlbumData& data, const QStringList& pictureIds) {
    try {
        data.endPhotoEdits(pictureIds);
    } catch (const db::DbError& error) {
        showMessage(nullptr, error.message(), QStringLiteral("Tresko"), MessageButtons::Ok, MessageIcon::Warning);
    }
}

}  // namespace tresko
