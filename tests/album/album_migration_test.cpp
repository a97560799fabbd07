/*
 * Checks that starting the album store rewrites an album whose name columns declare the NAMES
 * collation into one that declares none, keeping every row, index and AUTOINCREMENT counter,
 * writing a backup first and leaving a fresh album alone. Helpers write the old album through the
 * program's own db::Connection, read back schemas and indexes as comparable strings, and run the
 * plain sqlite3 tool on the file. The tool's runs show the migrated file can be written, sorted
 * and checked without the program's collation. The program must still show names in its own order
 * afterwards. Fault hooks on the store make the migration or the backup fail, and the album must
 * then be left exactly as it was.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

#include "album/album_compaction.h"
#include "album/album_data.h"
#include "album/album_migration.h"
#include "album/album_store.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/name_collation.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/program_folder.h"
#include "support/album_rows.h"
#include "support/message_recorder.h"
#include "support/temp_program_folder.h"

using namespace tresko;
using test::rowsOf;

namespace {

using test::MessageRecorder;

// The album schema of the builds that declared the NAMES collation on name columns.
const QString kOldSchema = QStringLiteral(R"(
CREATE TABLE PhotoAlbum (
    PictureID    TEXT NOT NULL PRIMARY KEY CHECK (length(PictureID) = 7),
    Year         INTEGER,
    EventID      INTEGER,
    PlaceID      INTEGER,
    Description  TEXT,
    NamesInPhoto TEXT,
    NamesCords   TEXT
);
CREATE INDEX PhotoAlbum_Year ON PhotoAlbum (Year);
CREATE INDEX PhotoAlbum_EventID ON PhotoAlbum (EventID);
CREATE INDEX PhotoAlbum_PlaceID ON PhotoAlbum (PlaceID);

CREATE TABLE Events (
    EventID   INTEGER PRIMARY KEY AUTOINCREMENT,
    EventName TEXT NOT NULL COLLATE NAMES CHECK (length(EventName) BETWEEN 1 AND 20)
);
CREATE UNIQUE INDEX Events_EventName ON Events (EventName COLLATE NOCASE);

CREATE TABLE Places (
    PlaceID   INTEGER PRIMARY KEY AUTOINCREMENT,
    PlaceName TEXT NOT NULL COLLATE NAMES CHECK (length(PlaceName) BETWEEN 1 AND 20)
);
CREATE UNIQUE INDEX Places_PlaceName ON Places (PlaceName COLLATE NOCASE);

CREATE TABLE Appearances (
    AppearancesID    INTEGER PRIMARY KEY AUTOINCREMENT CHECK (AppearancesID <= 999),
    AppearancesNames TEXT NOT NULL COLLATE NAMES CHECK (length(AppearancesNames) BETWEEN 1 AND 20),
    AFirstName       TEXT COLLATE NAMES,
    ALastName        TEXT COLLATE NAMES,
    BirthDate        TEXT,
    BirthYear        INTEGER,
    relationID       INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX Appearances_AppearancesNames ON Appearances (AppearancesNames COLLATE NOCASE);

CREATE TABLE SubAlbums (
    AlbumID     INTEGER PRIMARY KEY AUTOINCREMENT,
    AlbumName   TEXT NOT NULL COLLATE NAMES CHECK (length(AlbumName) <= 20),
    Description TEXT CHECK (Description IS NULL OR length(Description) <= 1000)
);

CREATE TABLE SubAlbumPhotos (
    AlbumID INTEGER NOT NULL,
    PhotoID TEXT NOT NULL,
    "Index" INTEGER
);
CREATE UNIQUE INDEX SubAlbumPhotos_AlbumID ON SubAlbumPhotos (AlbumID, PhotoID);
CREATE INDEX SubAlbumPhotos_PhotoID ON SubAlbumPhotos (PhotoID);
)");

// A few rows in every table; every AUTOINCREMENT counter stands above its highest key, as
// after deleting the newest rows.
const QString kOldRows = QStringLiteral(R"(
INSERT INTO PhotoAlbum VALUES ('HD00001', 1999, 1, 2, 'Grandpa''s 80th', '001,002,', '1,10,20,2,30,40,'),
                              ('HD00002', NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO Events (EventID, EventName) VALUES (1, 'Birthday'), (2, 'christmas');
INSERT INTO Places (PlaceID, PlaceName) VALUES (1, 'Zagreb'), (2, 'österreich');
INSERT INTO Appearances (AppearancesID, AppearancesNames, AFirstName, ALastName, BirthDate, BirthYear, relationID)
    VALUES (1, 'Anna', 'Anna', 'Novak', '1950-03-01', 1950, 0), (2, 'bob', 'Robert', 'ärmel', NULL, NULL, 1);
INSERT INTO SubAlbums (AlbumID, AlbumName, Description) VALUES (1, 'Summer', 'Beach days'), (2, 'album', NULL);
INSERT INTO SubAlbumPhotos VALUES (1, 'HD00002', 0), (1, 'HD00001', 1);
UPDATE sqlite_sequence SET seq = CASE name WHEN 'Events' THEN 9 WHEN 'Places' THEN 5
                                           WHEN 'Appearances' THEN 12 ELSE 4 END;
)");

// Writes an album as an earlier build made it, through the program's connection: only it
// knows NAMES.
void writeOldAlbum(const QString& path) {
    // Removing any file already at the path lets Mode::Create start from nothing, so a leftover
    // album or backup cannot add tables to the old schema.
    QFile::remove(path);
    db::Connection album;
    album.open(path, db::Connection::Mode::Create);
    album.execute(kOldSchema);
    // The schema is executed before the transaction opens, and only the rows go inside it.
    db::Transaction transaction(album);
    // The UPDATE of sqlite_sequence comes last in kOldRows because that table only gets an entry
    // for Events, Places, Appearances and SubAlbums once a row has been inserted into it; run
    // earlier, it would change nothing and the counters would stay at the highest keys.
    album.execute(kOldRows);
    transaction.commit();
}

// Yields one line per schema object as "type name: sql", ordered by name, so two schemas can be
// compared as plain strings; objects SQLite makes itself, such as the automatic index of
// PhotoAlbum's TEXT primary key, have no SQL and show as '-'.
QString schemaOf(const QString& path) {
    db::Connection album;
    album.open(path, db::Connection::Mode::ReadOnly);
    return album.scalar(QStringLiteral("SELECT group_concat(type || ' ' || name || ': ' || ifnull(sql, '-'), '\n') "
                                       "FROM (SELECT * FROM sqlite_schema ORDER BY name)")).toString();
}

// Lists every index, including automatic ones, as "name ON table: sql" in name order, so a rebuilt
// table that lost an index or changed one's definition makes the list differ.
QStringList indexesOf(const QString& path) {
    db::Connection album;
    album.open(path, db::Connection::Mode::ReadOnly);
    QStringList names;
    db::Statement rows(album, QStringLiteral("SELECT name || ' ON ' || tbl_name || ': ' || ifnull(sql, '-') FROM sqlite_schema "
                                             "WHERE type = 'index' ORDER BY name"));
    while (rows.step()) names << rows.column(0).toString();
    return names;
}

// exitCode stays -1 when the tool is missing or did not end normally, so those runs never pass a
// check for 0.
struct ToolRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs the sqlite3 command-line tool, as a user repairing the album would: no extension.
ToolRun sqlite3Tool(const QString& database, const QString& sql) {
    // A missing tool is reported through errors rather than by skipping, so the ASSERT on the exit
    // code fails with that text.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (tool.isEmpty()) return {-1, {}, QStringLiteral("the sqlite3 tool is not installed (scripts/deps installs it)")};
    QProcess process;
    // -batch runs without prompts, -bail ends the run at the first failing statement with a
    // non-zero exit, and -init /dev/null keeps a user's own startup file from changing the output;
    // the SQL is run as one argument, and each SELECT's rows come out one value per line.
    process.start(tool, {QStringLiteral("-batch"), QStringLiteral("-bail"), QStringLiteral("-init"), QStringLiteral("/dev/null"), database, sql});
    process.waitForFinished(30000);
    // A crashed run reports -1 through the exit status check instead of whatever exit code Qt
    // holds.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Reads one field from every row by position, giving the names in the recordset's own row order,
// which is the order the program shows them in.
QStringList namesIn(db::Recordset& rows, const char* field) {
    QStringList names;
    for (int i = 0; i < rows.recordCount(); ++i) names << rows.valueAt(i, QLatin1String(field)).toString();
    return names;
}

// The order the program is expected to give, sorted with its own name comparison from
// db::compareNames.
QStringList sortedByNames(QStringList names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return db::compareNames(a, b) < 0; });
    return names;
}

// QString's operator< compares UTF-16 code units, which for these names matches the byte order
// SQLite's default BINARY comparison gives; kNewNames comes out as Apfel, Zebra, birne, zoo, Öl,
// äpfel.
QStringList sortedByCodePoints(QStringList names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Names that sort one way by code points and another without regard to case and accents.
const QStringList kNewNames = {QStringLiteral("äpfel"), QStringLiteral("Apfel"), QStringLiteral("Zebra"), QStringLiteral("zoo"),
                               QStringLiteral("Öl"), QStringLiteral("birne")};

// Fills format's %1 with each name, its single quotes doubled to keep the SQL literal valid, and
// joins the results with ", "; with "('%1')" the result is "('äpfel'), ('Apfel'), ...".
QString quotedValues(const QStringList& names, const QString& format) {
    QStringList rows;
    for (const QString& name : names) rows << format.arg(QString(name).replace(u'\'', QStringLiteral("''")));
    return rows.join(QStringLiteral(", "));
}

// folder is declared before program, so the temporary folder exists before program is built from
// its root.
class AlbumMigrationTest : public ::testing::Test {
protected:
    AlbumMigrationTest() : program(folder.root()) {}

    test::TempProgramFolder folder;
    ProgramFolder program;
};

// Each case runs in its own scratch folder; the old album is migrated first, then only the sqlite3
// tool writes, sorts and repairs it, and finally the program opens the result.
TEST_F(AlbumMigrationTest, TheSqlite3ToolAloneChangesAndSortsNamesAndTheProgramStillSortsThemAsBefore) {
    struct Case {
        const char* what;
        bool oldAlbum;
        // Names each table held before the tool's rows.
        QStringList events, places, people, firstNames, lastNames, albums;
        // The keys the tool's first row in each table must get: 1 in a fresh album, or one above
        // the counters kOldRows left (Events 9 to 10, Places 5 to 6, Appearances 12 to 13,
        // SubAlbums 4 to 5), which shows the migration kept sqlite_sequence.
        int firstNewEvent, firstNewPlace, firstNewPerson, firstNewAlbum;
    };
    const std::vector<Case> cases = {
        {"a fresh album", false, {}, {}, {}, {}, {}, {}, 1, 1, 1, 1},
        {"an album of an earlier build, migrated", true, {"Birthday", "christmas"}, {"Zagreb", "österreich"}, {"Anna", "bob"},
         {"Anna", "Robert"}, {"Novak", "ärmel"}, {"Summer", "album"}, 10, 6, 13, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempProgramFolder scratch;
        const ProgramFolder scratchProgram(scratch.root());
        const QString album = scratchProgram.albumDatabase();
        if (c.oldAlbum) {
            writeOldAlbum(album);
            const QString rowsBefore = rowsOf(album);
            const QStringList indexesBefore = indexesOf(album);
            AlbumData data;
            AlbumStore store(scratchProgram, data);
            MessageRecorder messages;
            // The migration must happen within start and must not put any message in front of the
            // user.
            ASSERT_TRUE(store.start(askWith(nullptr)));
            EXPECT_TRUE(messages.messages.empty());
            // The store's connection is closed so the checks below read the file through
            // connections of their own.
            data.AlbumDB.close();
            EXPECT_FALSE(schemaOf(album).contains(QStringLiteral("COLLATE NAMES"), Qt::CaseInsensitive)) << schemaOf(album).toStdString();
            EXPECT_EQ(rowsOf(album), rowsBefore);
            // Equal index lists mean every index was recreated with the same name, table and SQL.
            EXPECT_EQ(indexesOf(album), indexesBefore);
            // The backup written before the migration holds the album as it was.
            EXPECT_EQ(rowsOf(scratchProgram.backupDatabase()), rowsBefore);
            // The backup keeps the old schema, so it can be compared against the file before the
            // migration.
            EXPECT_TRUE(schemaOf(scratchProgram.backupDatabase()).contains(QStringLiteral("COLLATE NAMES")));
        }

        // A row into each of the six tables, with the tool alone.
        const QStringList lastNames = {QStringLiteral("Öhman"), QStringLiteral("berg"), QStringLiteral("Adler"), QStringLiteral("Zorn"),
                                       QStringLiteral("ödön"), QStringLiteral("Bauer")};
        // Each person row gets kNewNames[i] as its name, the name at the mirrored position as
        // first name, and lastNames[i]; the first row is ('äpfel', 'birne', 'Öhman').
        QStringList people;
        for (int i = 0; i < kNewNames.size(); ++i)
            people << QStringLiteral("('%1', '%2', '%3')").arg(kNewNames[i], kNewNames[kNewNames.size() - 1 - i], lastNames[i]);
        // QString::arg fills the lowest free placeholder each time: the two ints take %1 and %2,
        // the four strings take %3 to %6 and the last int takes %7. The PhotoAlbum and
        // SubAlbumPhotos rows point at the keys the new rows must get, and the four SELECTs print
        // the keys they did get.
        const QString inserts =
            QStringLiteral("INSERT INTO PhotoAlbum (PictureID, Year, EventID, PlaceID, Description) VALUES ('HD00100', 2001, %1, %2, 'from sqlite3');"
                           "INSERT INTO Events (EventName) VALUES %3;"
                           "INSERT INTO Places (PlaceName) VALUES %4;"
                           "INSERT INTO Appearances (AppearancesNames, AFirstName, ALastName) VALUES %5;"
                           "INSERT INTO SubAlbums (AlbumName) VALUES %6;"
                           "INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (%7, 'HD00100', 0);"
                           "SELECT min(EventID) FROM Events WHERE EventName IN ('äpfel', 'Apfel', 'Zebra', 'zoo', 'Öl', 'birne');"
                           "SELECT min(PlaceID) FROM Places WHERE PlaceName = 'äpfel';"
                           "SELECT min(AppearancesID) FROM Appearances WHERE AppearancesNames = 'äpfel';"
                           "SELECT min(AlbumID) FROM SubAlbums WHERE AlbumName = 'äpfel';")
                .arg(c.firstNewEvent)
                .arg(c.firstNewPlace)
                .arg(quotedValues(kNewNames, QStringLiteral("('%1')")), quotedValues(kNewNames, QStringLiteral("('%1')")), people.join(u','),
                     quotedValues(kNewNames, QStringLiteral("('%1')")))
                .arg(c.firstNewAlbum);
        // Because of -bail, any statement the file cannot run ends the tool with a non-zero exit,
        // which the ASSERT catches before the output is read.
        ToolRun run = sqlite3Tool(album, inserts);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(run.errors, "");
        // Generated keys continue above the highest ever handed out.
        EXPECT_EQ(run.output.split(u'\n', Qt::SkipEmptyParts),
                  (QStringList{QString::number(c.firstNewEvent), QString::number(c.firstNewPlace), QString::number(c.firstNewPerson),
                               QString::number(c.firstNewAlbum)}));

        // ORDER BY on each name column.
        QStringList firstNames = c.firstNames;
        // The first names are collected in reverse; the order does not matter because the
        // expectation is sorted.
        for (int i = kNewNames.size() - 1; i >= 0; --i) firstNames << kNewNames[i];
        // Without a declared collation, each column compares as BINARY in the tool, so every ORDER
        // BY must give code-point order over the old names and the new ones together.
        const std::vector<std::pair<QString, QStringList>> orders = {
            {"SELECT EventName FROM Events ORDER BY EventName", c.events + kNewNames},
            {"SELECT PlaceName FROM Places ORDER BY PlaceName", c.places + kNewNames},
            {"SELECT AppearancesNames FROM Appearances ORDER BY AppearancesNames", c.people + kNewNames},
            {"SELECT AFirstName FROM Appearances ORDER BY AFirstName", firstNames},
            {"SELECT ALastName FROM Appearances ORDER BY ALastName", c.lastNames + lastNames},
            {"SELECT AlbumName FROM SubAlbums ORDER BY AlbumName", c.albums + kNewNames},
        };
        for (const auto& [sql, names] : orders) {
            run = sqlite3Tool(album, sql);
            EXPECT_EQ(run.exitCode, 0) << sql.toStdString() << run.errors.toStdString();
            EXPECT_EQ(run.output.split(u'\n', Qt::SkipEmptyParts), sortedByCodePoints(names)) << sql.toStdString();
        }

        // A repair: WHERE, UPDATE and DELETE on name columns, then the file's own check.
        run = sqlite3Tool(album, QStringLiteral("UPDATE Events SET EventName = 'Zoo visit' WHERE EventName = 'zoo'; SELECT changes();"
                                                "DELETE FROM Places WHERE PlaceName = 'Öl'; SELECT changes();"
                                                "UPDATE Appearances SET ALastName = 'Adler-Berg' WHERE ALastName = 'Adler'; SELECT changes();"
                                                "SELECT AlbumName FROM SubAlbums WHERE AlbumName = 'äpfel';"
                                                "PRAGMA integrity_check;"));
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        // Each changes() must print 1, so every = found exactly its one row; the SELECT finds
        // 'äpfel' but not 'Apfel'. The final "ok" from integrity_check shows the tables and their
        // indexes still agree after the tool's writes.
        EXPECT_EQ(run.output.split(u'\n', Qt::SkipEmptyParts), (QStringList{"1", "1", "1", "äpfel", "ok"}));

        // The program opens the album the tool changed and sorts names as it always did.
        QStringList events = c.events + kNewNames;
        // The expectations repeat the repair: the event 'zoo' was renamed and the place 'Öl' was
        // deleted.
        events.replace(events.indexOf(QStringLiteral("zoo")), QStringLiteral("Zoo visit"));
        QStringList places = c.places + kNewNames;
        places.removeOne(QStringLiteral("Öl"));
        AlbumData data;
        AlbumStore store(scratchProgram, data);
        MessageRecorder messages;
        // This time the album is already migrated, so start must succeed with no message, and
        // openSharedRecordsets fills the name recordsets read below.
        ASSERT_TRUE(store.start(askWith(nullptr)));
        ASSERT_TRUE(store.openSharedRecordsets(askWith(nullptr)));
        EXPECT_TRUE(messages.messages.empty());
        // Pairs each recordset's shown order with the names it should hold, including the rows the
        // tool added.
        const std::vector<std::pair<QStringList, QStringList>> shown = {
            {namesIn(data.rsEvents, "EventName"), events},
            {namesIn(data.rsPlaces, "PlaceName"), places},
            {namesIn(data.rsAppearances, "AppearancesNames"), c.people + kNewNames},
            {namesIn(data.rsSubAlbums, "AlbumName"), c.albums + kNewNames},
        };
        for (const auto& [order, names] : shown) {
            // The recordsets keep the program's name order even though the file itself no longer
            // declares NAMES.
            EXPECT_EQ(order, sortedByNames(names));
            // Without regard to case: "birne" comes before "Zebra", which code points would not give.
            EXPECT_NE(order, sortedByCodePoints(names));
            EXPECT_LT(order.indexOf(QStringLiteral("birne")), order.indexOf(QStringLiteral("Zebra")));
        }
        // openWholeAlbum fills rsPhotoAlbum: the old album's two photos plus the tool's HD00100
        // make 3, and a fresh album has only the tool's 1; SubAlbumPhotos likewise holds 2 + 1 or
        // 1.
        data.openWholeAlbum();
        EXPECT_EQ(data.rsPhotoAlbum.recordCount(), c.oldAlbum ? 3 : 1);
        EXPECT_EQ(data.AlbumDB.scalar("SELECT count(*) FROM SubAlbumPhotos").toInt(), c.oldAlbum ? 3 : 1);
    }
}

// The migration fault hook here only records, at each call, what the backup file holds at that
// moment.
TEST_F(AlbumMigrationTest, TheBackupIsWrittenBeforeTheMigrationAndAFreshAlbumIsNeverTouched) {
    struct Case {
        const char* what;
        bool oldAlbum;
    };
    for (const Case& c : {Case{"old album", true}, Case{"fresh album", false}}) {
        SCOPED_TRACE(c.what);
        test::TempProgramFolder scratch;
        const ProgramFolder scratchProgram(scratch.root());
        if (c.oldAlbum) writeOldAlbum(scratchProgram.albumDatabase());
        const QString rowsBefore = rowsOf(scratchProgram.albumDatabase());
        const QString schemaBefore = schemaOf(scratchProgram.albumDatabase());
        std::vector<QString> backupAtEachTable;
        AlbumData data;
        AlbumStore store(scratchProgram, data);
        // The hook takes the table name and, if a backup exists, its rows; every entry must end
        // with rowsBefore, so the complete backup was on disk before the first table was touched.
        store.setMigrationFault([&](const QString& table) {
            const QString backup = scratchProgram.backupDatabase();
            backupAtEachTable.push_back(table + u':' + (QFileInfo::exists(backup) ? rowsOf(backup) : QStringLiteral("no backup")));
        });
        MessageRecorder messages;
        ASSERT_TRUE(store.start(askWith(nullptr)));
        EXPECT_TRUE(messages.messages.empty());
        data.AlbumDB.close();
        if (c.oldAlbum) {
            // Four calls, as many as kOldSchema has tables declaring NAMES.
            ASSERT_EQ(backupAtEachTable.size(), 4u);
            for (const QString& seen : backupAtEachTable) EXPECT_TRUE(seen.endsWith(u':' + rowsBefore)) << seen.toStdString();
            EXPECT_EQ(schemaOf(scratchProgram.backupDatabase()), schemaBefore);
            // The test treats an empty result from checkAlbumFile as a sound file.
            EXPECT_EQ(checkAlbumFile(scratchProgram.albumDatabase(), true), "");
        } else {
            // With a fresh album the hook is never called, no backup is written and the schema
            // stays unchanged.
            EXPECT_TRUE(backupAtEachTable.empty());
            EXPECT_FALSE(QFileInfo::exists(scratchProgram.backupDatabase()));
            EXPECT_EQ(schemaOf(scratchProgram.albumDatabase()), schemaBefore);
        }
        // Both kinds of album end with the same rows they started with.
        EXPECT_EQ(rowsOf(scratchProgram.albumDatabase()), rowsBefore);
    }
}

TEST_F(AlbumMigrationTest, AnExistingBackupIsKeptAndAnOldBackupRestoredIsMigratedToo) {
    // The last exit's backup is the copy kept: the migration does not write over it.
    writeOldAlbum(program.backupDatabase());
    // The backup's bytes are read before the store starts, so the file can later be compared as a
    // whole.
    const QByteArray backupBytes = [&] {
        QFile file(program.backupDatabase());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    const QString rowsBefore = rowsOf(program.backupDatabase());
    // With no album on disk, start asks the "Database not found" question, which the recorder
    // answers Yes.
    QFile::remove(program.albumDatabase());
    AlbumData data;
    AlbumStore store(program, data);
    MessageRecorder messages(MessageAnswer::Yes);
    ASSERT_TRUE(store.start(askWith(nullptr)));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, "Database not found");
    data.AlbumDB.close();
    // The album that takes the backup's place is migrated too, with the backup's rows.
    EXPECT_FALSE(schemaOf(program.albumDatabase()).contains(QStringLiteral("COLLATE NAMES")));
    EXPECT_EQ(rowsOf(program.albumDatabase()), rowsBefore);
    QFile backup(program.backupDatabase());
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    // The backup is still byte for byte what writeOldAlbum wrote.
    EXPECT_EQ(backup.readAll(), backupBytes);
}

// Each case fails the start in one way: after one table is rebuilt, after all of them are rebuilt
// but before the commit, or while the backup is being written. Every case must end with the same
// one critical message, a closed connection and an unchanged album.
TEST_F(AlbumMigrationTest, AMigrationThatFailsLeavesTheAlbumAsItWasAndStopsWithAMessage) {
    struct Case {
        const char* what;
        std::optional<QString> failAfterTable;
        bool failWritingBackup;
    };
    const std::vector<Case> cases = {
        {"the first table rebuilt", QStringLiteral("Appearances"), false},
        {"every table rebuilt, before the commit", QStringLiteral("SubAlbums"), false},
        {"the backup cannot be written", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempProgramFolder scratch;
        const ProgramFolder scratchProgram(scratch.root());
        const QString album = scratchProgram.albumDatabase();
        writeOldAlbum(album);
        const QString rowsBefore = rowsOf(album);
        const QString schemaBefore = schemaOf(album);
        AlbumData data;
        AlbumStore store(scratchProgram, data);
        store.setMigrationFault([&](const QString& table) {
            // The throw only happens for the named table; in the backup case failAfterTable is
            // empty, so the migration itself never fails.
            if (c.failAfterTable && table == *c.failAfterTable) throw db::DbError(QStringLiteral("injected"));
        });
        store.setCompactionFault([&](CompactionStep step, const QString& target) {
            // Only the Write step aimed at the backup path fails, so any other compaction write in
            // the same start still goes ahead.
            if (c.failWritingBackup && step == CompactionStep::Write && target == scratchProgram.backupDatabase())
                throw db::DbError(QStringLiteral("disk full"));
        });
        MessageRecorder messages;
        EXPECT_FALSE(store.start(askWith(nullptr)));
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].title, "Tresko");
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Critical);
        EXPECT_TRUE(messages.messages[0].text.startsWith("Your photo album was made by an earlier version of Tresko and could not be brought up to date"))
            << messages.messages[0].text.toStdString();
        // The message carries the text of the error that stopped the migration.
        EXPECT_TRUE(messages.messages[0].text.contains(c.failWritingBackup ? "disk full" : "injected"));
        EXPECT_FALSE(data.AlbumDB.isOpen());
        EXPECT_EQ(schemaOf(album), schemaBefore);
        EXPECT_EQ(rowsOf(album), rowsBefore);
        EXPECT_EQ(checkAlbumFile(album, true), "");
        // A backup exists afterwards unless writing it was what failed.
        EXPECT_EQ(QFileInfo::exists(scratchProgram.backupDatabase()), !c.failWritingBackup);

        // Nothing was lost: the next start migrates it.
        AlbumData again;
        // A new store with no fault hooks: the same album must now be migrated without a message
        // and keep its rows.
        AlbumStore retry(scratchProgram, again);
        MessageRecorder none;
        ASSERT_TRUE(retry.start(askWith(nullptr)));
        EXPECT_TRUE(none.messages.empty());
        EXPECT_FALSE(albumDeclaresNamesCollation(again.AlbumDB));
        again.AlbumDB.close();
        EXPECT_EQ(rowsOf(album), rowsBefore);
    }
}

}  // namespace
