/*
 * Checks the NAMES collation in sorting and in the uniqueness of event names, the contains() SQL
 * function, and the failure to open a file that is not a database. The collation tests run on the
 * album fixture, whose database holds the Events table. contains() is tested on a bare in-memory
 * Connection with no album tables, so the function comes with the connection itself.
 */
#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/name_collation.h"
#include "platform/db/recordset.h"
#include "support/album_fixture.h"

using namespace tresko;
using namespace tresko::db;

TEST(NameCollation, NameListsSortWithoutRegardToCase) {
    test::AlbumFixture album;
    // The first letters mix case, so a binary order would put Baptism and Christmas before every
    // lowercase name.
    album.addEvents({"birthday", "Christmas", "anniversary", "Baptism", "Émile's party", "easter"});
    Recordset events;
    events.setConnection(&album.connection);
    events.open(QStringLiteral("Select * From Events Order By EventName COLLATE NAMES"));
    QStringList order;
    for (int i = 0; i < events.recordCount(); ++i) order << events.valueAt(i, "EventName").toString();
    EXPECT_EQ(order, (QStringList{"anniversary", "Baptism", "birthday", "Christmas", "easter", "Émile's party"}));
}

TEST(NameCollation, NamesAreUniqueWithoutRegardToCase) {
    test::AlbumFixture album;
    album.addEvents({"Wedding"});
    // "WEDDING" collides with "Wedding", so uniqueness on EventName compares without case. The
    // refused insert throws DbError and leaves a single row.
    EXPECT_THROW(album.addEvents({"WEDDING"}), DbError);
    EXPECT_EQ(album.connection.scalar(QStringLiteral("SELECT count(*) FROM Events WHERE EventName = 'wedding' COLLATE NAMES")).toInt(), 1);
}

TEST(NameCollation, ContainsMatchesTheTextLiterallyWithoutRegardToCase) {
    struct Case {
        QString text;
        QString part;
        bool found;
    };
    // The part is taken literally: % and _ are plain characters, not LIKE wildcards, and an empty
    // part is found in any text. Case folding reaches letters outside ASCII and the Kelvin sign,
    // but ü is not spelt out as ue.
    const std::vector<Case> cases = {
        {"Summer at the LAKE", "lake", true},
        {"Summer at the lake", "at%lake", false},  // no wildcards
        {"100% fun", "0% F", true},
        {"a_b", "_", true},
        {"ab", "_", false},
        {"Grandma's house", "MA'S", true},
        {"Žofia a Ľuboš", "ĽUBOŠ", true},
        {"anything", "", true},
        {"", "", true},
        {"", "a", false},
        {"ab", "abc", false},  // the part longer than the text
        {"MiXeD CaSe", "xed cAS", true},
        {"aaab", "AAB", true},  // a start that fails part-way is not skipped past
        {"the end AT", "at", true},
        {"abc", "%", false},
        {"abc", "a_c", false},
        {"Grüße aus Köln", "KÖLN", true},
        {"Grüße aus Köln", "AUS", true},  // an ASCII part in a text with other letters
        {"Grüße aus Köln", "bonn", false},
        {"Müller", "mueller", false},
        {"\u212A", "k", true},  // the Kelvin sign is a K without regard to case
    };
    Connection connection;
    connection.open(QStringLiteral(":memory:"), Connection::Mode::Create);
    for (const Case& c : cases) {
        // The values are bound, so a text with a quote such as MA'S goes in unescaped.
        EXPECT_EQ(connection.scalar(QStringLiteral("SELECT contains(?, ?)"), {c.text, c.part}).toBool(), c.found)
            << c.text.toStdString() << " / " << c.part.toStdString();
    }
    // A Null text gives Null, an invalid QVariant, rather than false.
    EXPECT_FALSE(connection.scalar(QStringLiteral("SELECT contains(NULL, 'x')")).isValid());
}

TEST(Connection, OpeningAFileThatIsNotADatabaseFails) {
    test::TempProgramFolder folder(false);
    QFile junk(folder.path(QStringLiteral("Data/junk.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    Connection connection;
    // 4096 bytes of 'x' are no database: open throws and leaves the connection closed.
    EXPECT_THROW(connection.open(junk.fileName()), DbError);
    EXPECT_FALSE(connection.isOpen());
    // Opened without a mode, a missing file is not created, and open throws too.
    EXPECT_THROW(connection.open(folder.path(QStringLiteral("Data/missing.db"))), DbError);
}
