// A start that cannot open or write the album says, in the user's words, what is wrong and
// what to do, with the technical reason after it, and leaves the album as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <functional>
#include <memory>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "album/album_data.h"
#include "album/album_store.h"
#include "support/message_recorder.h"
#include "support/mounts.h"
#include "support/other_program.h"
#include "support/temp_program_folder.h"

using namespace tresko;

namespace {

// What a case leaves standing while the start runs: mounts, another program.
struct Arranged {
    QString root;  // the program folder to start
    std::vector<test::Mount> mounts;
    std::unique_ptr<test::OtherProgram> otherProgram;
    QString skip;  // why the case cannot be arranged on this machine
};

using Arrange = std::function<void(const test::TempProgramFolder&, Arranged&)>;

void keep(Arranged& arranged, test::Mount mount) {
    if (!mount.mounted()) arranged.skip = mount.problem();
    arranged.mounts.push_back(std::move(mount));
}

// The album as an earlier build left it: without the record a start must add to it.
void makeOld(const QString& album) {
    db::Connection connection;
    connection.open(album);
    connection.execute(QStringLiteral("DROP TABLE PendingFiles"));
}

struct StartFault {
    const char* name;
    Arrange arrange;
    const char* whatIsWrong;  // the user's words
    const char* technical;    // the reason after them
};

TEST(StartFaults, EachSaysWhatIsWrongAndWhatToDoThenTheTechnicalReason) {
    const std::vector<StartFault> cases = {
        {"the album's folder cannot be written",
         [](const test::TempProgramFolder& f, Arranged& a) { keep(a, test::Mount::readOnlyView(f.path("Data"))); },
         "Tresko cannot write in the folder", "Read-only file system"},
        {"the album file is read-only",
         [](const test::TempProgramFolder& f, Arranged& a) { keep(a, test::Mount::readOnlyView(f.path("Data/Photo_Album.db"))); },
         "is read-only.\nAllow writing to it", "Read-only file system"},
        {"the album is missing and there is no backup",
         [](const test::TempProgramFolder& f, Arranged&) { QFile::remove(f.path("Data/Photo_Album.db")); },
         "there is no backup of it", "Photo_Album.db back"},
        {"the album is damaged and there is no backup",
         [](const test::TempProgramFolder& f, Arranged&) {
             QFile album(f.path("Data/Photo_Album.db"));
             ASSERT_TRUE(album.open(QIODevice::WriteOnly | QIODevice::Truncate));
             album.write(QByteArray(8192, 'z'));
         },
         "was damaged.\nIt has been kept as", "file is not a database"},
        {"the disk is full",
         [](const test::TempProgramFolder& f, Arranged& a) {
             a.root = f.path("disk");
             QDir().mkpath(a.root);
             keep(a, test::Mount::smallDisk(a.root, 1024 * 1024));
             if (!a.skip.isEmpty()) return;
             for (const char* name : {"Data", "Backup", "Photos", "Thumbnails", "Audio", "Media"})
                 ASSERT_EQ(QProcess::execute("cp", {"-a", f.path(QString::fromLatin1(name)), a.root}), 0);
             makeOld(QDir(a.root).filePath("Data/Photo_Album.db"));
             test::fillDisk(a.root);
         },
         "The disk that holds Tresko's folder", "full"},
        {"another program holds the album locked",
         [](const test::TempProgramFolder& f, Arranged& a) {
             if (!test::OtherProgram::installed()) {
                 a.skip = "the sqlite3 tool is not installed";
                 return;
             }
             a.otherProgram = std::make_unique<test::OtherProgram>();
             ASSERT_TRUE(a.otherProgram->start(f.path("Data/Photo_Album.db")));
             ASSERT_TRUE(a.otherProgram->hold());
         },
         "Another program is using your photo album", "database is locked"},
    };
    for (const StartFault& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempProgramFolder folder;
        QFile::remove(folder.path("Backup/Photo_Album.db"));
        Arranged arranged{folder.root(), {}, {}, {}};
        c.arrange(folder, arranged);
        if (!arranged.skip.isEmpty()) {
            ADD_FAILURE() << "could not be arranged here: " << arranged.skip.toStdString();
            continue;
        }
        const QString album = QDir(arranged.root).filePath("Data/Photo_Album.db");
        const QByteArray before = QFile::exists(album) ? [&] {
            QFile file(album);
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }() : QByteArray();

        const ProgramFolder program(arranged.root);
        AlbumData data;
        AlbumStore store(program, data);
        // The user accepts the restore where one is offered.
        const test::MessageRecorder recorder(MessageAnswer::Yes);
        EXPECT_FALSE(store.start(askWith(nullptr)));
        const std::vector<Message>& told = recorder.messages;
        ASSERT_FALSE(told.empty());
        QStringList said;
        for (const Message& m : told) said << m.text;
        const QString text = said.join(u'\n');
        const qsizetype words = text.indexOf(QLatin1String(c.whatIsWrong));
        const qsizetype technical = text.indexOf(QLatin1String(c.technical), std::max<qsizetype>(words, 0));
        EXPECT_GE(words, 0) << text.toStdString();
        EXPECT_GT(technical, words) << "the technical reason comes after the user's words:\n" << text.toStdString();
        EXPECT_EQ(told.back().icon, MessageIcon::Critical);
        EXPECT_TRUE(told.back().text.endsWith("Tresko Could Not Continue!")) << text.toStdString();
        EXPECT_FALSE(data.AlbumDB.isOpen());
        // Nothing of the album was lost: a file that was there is there as it was (a damaged
        // one is kept under a new name).
        if (!before.isEmpty() && !QString::fromLatin1(c.name).contains("damaged")) {
            QFile file(album);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before);
        }
    }
}

// A refused start takes away the files it made beside the album, but not from under another
// program: one that opened the album on the way, and wrote into it, keeps its files and
// what it wrote.
TEST(StartFaults, AProgramThatOpensTheAlbumWhileAStartIsRefusedKeepsItsFilesAndItsRow) {
    if (!test::OtherProgram::installed()) GTEST_SKIP() << "the sqlite3 tool is not installed";
    test::TempProgramFolder folder;
    const ProgramFolder program(folder.root());
    const QString album = program.albumDatabase();
    // The start migrates an earlier build's album, and must write a backup first: it fails there.
    QFile::remove(program.backupDatabase());
    makeOld(album);
    for (const char* suffix : {"-wal", "-shm"}) ASSERT_FALSE(QFileInfo::exists(album + QLatin1String(suffix))) << suffix;

    test::OtherProgram other;
    bool wrote = false;
    AlbumData data;
    AlbumStore store(program, data);
    store.setCompactionFault([&](CompactionStep step, const QString& target) {
        if (step != CompactionStep::Write || target != program.backupDatabase()) return;
        // The album is open in WAL mode now: the other program writes through the same side files.
        wrote = other.start(album) &&
                other.say("INSERT INTO Events (EventName) VALUES ('Written elsewhere');\nSELECT 'committed';\n", "committed");
        throw db::DbError(QStringLiteral("injected: the backup could not be written"));
    });
    const test::MessageRecorder recorder;
    EXPECT_FALSE(store.start(askWith(nullptr)));
    ASSERT_TRUE(wrote) << other.heard().toStdString();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.contains("injected")) << recorder.messages[0].text.toStdString();
    EXPECT_FALSE(data.AlbumDB.isOpen());

    for (const char* suffix : {"-wal", "-shm"}) EXPECT_TRUE(QFileInfo::exists(album + QLatin1String(suffix))) << suffix;
    ASSERT_TRUE(other.say("SELECT 'rows ' || count(*) FROM Events WHERE EventName = 'Written elsewhere';\n", "rows 1"))
        << other.heard().toStdString();
    ASSERT_TRUE(other.quit());
    db::Connection reread;
    reread.open(album, db::Connection::Mode::ReadOnly);
    EXPECT_EQ(reread.scalar("SELECT count(*) FROM Events WHERE EventName = 'Written elsewhere'").toInt(), 1);
}

}  // namespace
