// Database errors that cannot be shown to anyone (the block that caused them is already
// reporting its own) still reach the log, with SQLite's reason.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <vector>

#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "support/album_fixture.h"

using namespace tresko;

namespace {

// Collects what is logged while it lives.
class LogCatcher {
public:
    LogCatcher() {
        caught_ = &lines;
        previous_ = qInstallMessageHandler(&LogCatcher::take);
    }
    ~LogCatcher() {
        qInstallMessageHandler(previous_);
        caught_ = nullptr;
    }
    LogCatcher(const LogCatcher&) = delete;
    LogCatcher& operator=(const LogCatcher&) = delete;

    QStringList lines;

private:
    static void take(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (caught_) *caught_ << QString::fromLatin1(context.category) + QStringLiteral(": ") + message;
    }
    static inline QStringList* caught_ = nullptr;
    QtMessageHandler previous_ = nullptr;
};

struct DroppedError {
    const char* name;
    std::function<void(test::AlbumFixture&)> cause;
    QStringList logged;  // parts of one logged line, in order
};

TEST(DroppedErrors, EachReachesTheLogWithItsReason) {
    const std::vector<DroppedError> cases = {
        {"a rollback that fails",
         [](test::AlbumFixture& album) {
             db::Transaction transaction(album.connection);
             album.connection.execute("COMMIT");  // the block ends its transaction itself and then fails
         },
         {"tresko.platform: A transaction could not be rolled back: cannot rollback - no transaction is active"}},
        {"an edit the database refuses, dropped as the album closes",
         [](test::AlbumFixture& album) {
             db::Recordset photos;
             photos.setConnection(&album.connection);
             photos.open("SELECT * FROM PhotoAlbum ORDER BY PictureID");
             photos.setValue("PictureID", "HD1");  // too short for a key
             // Closed by its caller, the recordset keeps the edit and says why it was refused.
             EXPECT_THROW(photos.close(), db::DbError);
             EXPECT_TRUE(photos.isOpen());
             EXPECT_EQ(photos.editMode(), db::EditMode::Edit);
             album.connection.close();
         },
         {"tresko.platform: An edit the database refused was dropped as the album closed: ",
          "CHECK constraint failed: length(PictureID) = 7"}},
    };
    for (const DroppedError& c : cases) {
        SCOPED_TRACE(c.name);
        test::AlbumFixture album;
        album.addPhotos({"HD00001"});
        LogCatcher log;
        c.cause(album);
        QString pattern;
        for (const QString& part : c.logged) pattern += (pattern.isEmpty() ? QString() : QStringLiteral(".*")) + QRegularExpression::escape(part);
        EXPECT_TRUE(log.lines.join('\n').contains(QRegularExpression(pattern))) << log.lines.join('\n').toStdString();
    }
}

}  // namespace
