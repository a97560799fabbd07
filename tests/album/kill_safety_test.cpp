// The album's writes stopped part way (the program killed), then the program folder started
// again: the start must leave every photo with its row, picture and thumbnail, and nothing
// else of the stopped write.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>

#include <csignal>
#include <sys/stat.h>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/imaging/picture.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "album/album_data.h"
#include "album/album_compaction.h"
#include "album/album_store.h"
#include "album/photo_deletion.h"
#include "album/photo_from_picture.h"
#include "album/photo_import.h"
#include "album/photo_paths.h"
#include "album/program_state.h"
#include "album/sound_store.h"
#include "album/write_steps.h"
#include "support/child_role.h"
#include "support/message_recorder.h"
#include "support/pictures.h"
#include "support/temp_program_folder.h"

using namespace tresko;

namespace {

// Update runs fill picture i with kNew when i is even and kOld when it is odd, over a photo first
// drawn in kOld. expectAMatchingPair accepts either colour as long as photo and thumbnail agree.
const QColor kOld(200, 40, 40);
const QColor kNew(40, 60, 200);

// Answers every message Ok, so the child's start never waits on a reply.
const Ask kAnswerOk = [](const Message&) { return MessageAnswer::Ok; };

// An attach's progress, which no one watches in the child.
class UnseenProgress : public ProgressReport {
public:
    void setCaption(const QString&) override {}
    void setValue(int) override {}
    void showNow() override {}
    void finish() override {}
};

// The child: starts the program folder as the program does, then runs one write, killed
// where TRESKO_KILL_AT names a step (the TRESKO_KILL_TIME'th time it is reached).
int runAlbumWrite() {
    // The folder comes from TRESKO_ALBUM_FOLDER, set by writeSettings.
    const ProgramFolder folder(test::childSetting("TRESKO_ALBUM_FOLDER"));
    AlbumData data;
    ProgramState state;
    const PhotoPaths paths(folder);
    AlbumStore store(folder, data);
    // Each failure has its own exit code (3 start, 4 update, 5 attach, 6 exit), so an unhindered
    // run that fails shows where; 0 means the write finished.
    if (!store.start(kAnswerOk) || !store.openSharedRecordsets(kAnswerOk)) return 3;
    data.openWholeAlbum();
    const QString killAt = test::childSetting("TRESKO_KILL_AT");
    const int killTime = test::childSetting("TRESKO_KILL_TIME").toInt();
    const QString work = test::childSetting("TRESKO_WORK");
    int reached = 0;
    // Kills only when a step is named, this is that step, and the count reaches killTime. reached
    // grows only on the named step, because the || stops before it otherwise. With TRESKO_KILL_AT
    // naming ThumbnailPlaced and TRESKO_KILL_TIME 3, the first two thumbnails pass and the third
    // kills.
    const auto killAtTheStep = [&](int step) {
        if (killAt.isEmpty() || step != killAt.toInt() || ++reached != killTime) return;
        // killAtStep looks for this line to know the step was reached. The flush comes first
        // because SIGKILL ends the process without flushing stdio buffers.
        std::puts("killed at the step");
        std::fflush(stdout);
        // SIGKILL cannot be caught, so no handler or destructor runs, as when the program is
        // killed.
        std::raise(SIGKILL);
    };
    // The exit's steps are counted into the one file named.
    const QString into =
        test::childSetting("TRESKO_KILL_INTO") == QLatin1String("backup") ? folder.backupDatabase() : folder.albumDatabase();
    if (work == QLatin1String("exit")) {
        // The exit reports CompactionSteps with their target; every other work reports WriteSteps,
        // so each kills on its own kind of step.
        store.setCompactionFault([&](CompactionStep step, const QString& target) {
            if (target == into) killAtTheStep(static_cast<int>(step));
        });
    } else {
        watchWriteSteps([&](WriteStep step) { killAtTheStep(static_cast<int>(step)); });
    }
    // runFrom waits for this line before starting its clock, so the child's own start is not
    // timed; without the flush the line could sit in the buffer.
    std::puts("writing");
    std::fflush(stdout);
    if (work == QLatin1String("import")) {
        QStringList sources;
        const QDir dir(test::childSetting("TRESKO_SOURCES"));
        // Sources are taken in name order, so every run imports them in the same order.
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) sources << dir.filePath(name);
        importPhotos(data, paths, sources, {}, {});
    } else if (work == QLatin1String("delete")) {
        db::Recordset& photos = data.rsPhotoAlbum;
        std::vector<db::Bookmark> rows;
        // Only HD rows are taken, so CD00003 and its share of sound 00003 stay.
        for (photos.moveFirst(); !photos.eof(); photos.moveNext())
            if (photos.value(QStringLiteral("PictureID")).toString().startsWith(QLatin1String("HD"))) rows.push_back(photos.bookmark());
        deletePhotos(data, paths, photos, rows);
    } else if (work == QLatin1String("update")) {
        // An unset or zero TRESKO_TIMES gives one update, since toInt of an empty string is 0.
        const int times = std::max(1, test::childSetting("TRESKO_TIMES").toInt());
        for (int i = 0; i < times; ++i) {
            QImage picture(1600, 1200, QImage::Format_RGB32);
            picture.fill(i % 2 == 0 ? kNew : kOld);
            if (!updatePhotoFromPicture(data, paths, QStringLiteral("HD00001"), picture).isEmpty()) return 4;
        }
    } else if (work == QLatin1String("exit")) {
        UnseenProgress progress;
        const Ask tell = [](const Message& message) {
            std::printf("told: %s\n", qPrintable(message.text));
            return MessageAnswer::Ok;
        };
        // tell prints each message the exit gives to stdout, where the parent reads it, and
        // answers Ok.
        if (!store.shutDown(progress, tell)) return 6;
    } else if (work == QLatin1String("sound")) {
        UnseenProgress progress;
        QString error;
        // For the attach, TRESKO_SOURCES names the chosen sound file itself, not a folder; an
        // empty result counts as failure.
        if (SoundStore(paths).attachCopy(QStringLiteral("00001"), test::childSetting("TRESKO_SOURCES"), progress, &error).isEmpty())
            return 5;
    }
    return 0;
}

// Registers runAlbumWrite under the role name that startChild is given below.
const test::ChildRoleRegistration kAlbumWrite("album-write", runAlbumWrite);

// What a program folder holds, read as the user would find it, without starting it.
struct FolderState {
    QSet<QString> rows;        // HD photo numbers with a row
    QSet<QString> photos;      // numbers with a file in Photos
    QSet<QString> thumbnails;  // and in Thumbnails
    QSet<QString> sounds;      // numbers with a sound in Audio
    // Files with the program's half-written names: "adding-" files in Photos and Thumbnails, and
    // sound marks in Audio.
    int halfMade = 0;
    // Rows left in PendingFiles; a whole folder has none.
    int pending = 0;

    QString describe() const {
        // Each figure is a set difference. rows minus photos counts rows with no picture and is
        // added to rows minus thumbnails, so a row missing both counts twice.
        return QStringLiteral("%1 rows, %2 photos and %3 thumbnails without a row, %4 rows without a photo, %5 half-made files, %6 pending")
            .arg(rows.size())
            .arg((photos - rows).size())
            .arg((thumbnails - rows).size())
            .arg((rows - photos).size() + (rows - thumbnails).size())
            .arg(halfMade)
            .arg(pending);
    }
    // Sounds play no part here. A folder is whole when Photos and Thumbnails hold exactly the
    // numbers that have rows and nothing is half-made or pending.
    bool whole() const { return photos == rows && thumbnails == rows && halfMade == 0 && pending == 0; }
};

// A name counts as a number when its first five characters parse as an integer, it has at least
// nine characters and its sixth is a dot. "00001.jpg" gives "00001"; "notes.txt" and "00001.j"
// give nothing. "adding-" files are counted into halfMade when asked for and are never taken as
// numbers.
QSet<QString> numbersIn(const QString& folder, int* halfMade = nullptr) {
    QSet<QString> numbers;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        if (name.startsWith(QLatin1String("adding-"))) {
            if (halfMade) ++*halfMade;
            continue;
        }
        bool number = false;
        name.left(5).toInt(&number);
        if (number && name.size() >= 9 && name[5] == u'.') numbers.insert(name.left(5));
    }
    return numbers;
}

FolderState readFolder(const QString& root) {
    FolderState state;
    db::Connection album;
    album.open(QDir(root).filePath("Data/Photo_Album.db"), db::Connection::Mode::ReadOnly);
    // SQLite's substr counts from 1, so this drops "HD" and leaves the five digits the files are
    // named by; CD rows are left out.
    db::Statement rows(album, QStringLiteral("SELECT substr(PictureID, 3) FROM PhotoAlbum WHERE PictureID LIKE 'HD%'"));
    while (rows.step()) state.rows.insert(rows.column(0).toString());
    state.pending = album.scalar(QStringLiteral("SELECT count(*) FROM PendingFiles")).toInt();
    state.photos = numbersIn(QDir(root).filePath("Photos"), &state.halfMade);
    state.thumbnails = numbersIn(QDir(root).filePath("Thumbnails"), &state.halfMade);
    // No half-made count here; the loop below counts Audio's marks and also lists hidden files.
    state.sounds = numbersIn(QDir(root).filePath("Audio"));
    // Only the program's own names: a user's files of like names are no leftovers.
    for (const QString& name : QDir(QDir(root).filePath("Audio")).entryList(QDir::Files | QDir::Hidden))
        if (isSoundHalfMadeName(name) || placedSoundOf(name)) ++state.halfMade;
    return state;
}

// Starts the program folder as the program does and closes it again without its exit.
void startAgain(const QString& root) {
    // Runs the start alone, then closes both databases directly, so no exit compaction runs. Any
    // message the start gives is recorded and fails the test.
    const ProgramFolder folder(root);
    AlbumData data;
    AlbumStore store(folder, data);
    const test::MessageRecorder told;
    ASSERT_TRUE(store.start(askWith(nullptr)));
    for (const Message& m : told.messages) ADD_FAILURE() << "the start said: " << m.text.toStdString();
    data.AlbumDB.close();
    data.HelpDB.close();
}

void addRows(const QString& root, const QStringList& ids) {
    db::Connection album;
    album.open(QDir(root).filePath("Data/Photo_Album.db"));
    // All rows go in under one BEGIN and COMMIT, so thousands of rows take a single commit.
    album.execute(QStringLiteral("BEGIN"));
    for (const QString& id : ids) album.execute(QStringLiteral("INSERT INTO PhotoAlbum (PictureID) VALUES (?)"), {id});
    album.execute(QStringLiteral("COMMIT"));
}

// Five digits, zero-padded: 7 gives "00007".
QString stem(int number) {
    return QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}

// An album of `count` HD photos with their files, CD00003 beside them, sounds for 1, 3 and
// 5 (3's shared with the CD photo) and a file of the user's own in Photos.
void makeAlbumToDelete(const QString& root, int count, QSize size = {64, 48}) {
    // CD00003 has a row and no files; each HD row gets a picture of the given size and a 24 by 18
    // thumbnail.
    QStringList ids{QStringLiteral("CD00003")};
    for (int n = 1; n <= count; ++n) {
        ids << "HD" + stem(n);
        ASSERT_TRUE(test::writeJpeg(QDir(root).filePath("Photos/" + stem(n) + ".jpg"), size.width(), size.height()));
        ASSERT_TRUE(test::writeJpeg(QDir(root).filePath("Thumbnails/" + stem(n) + ".jpg"), 24, 18));
    }
    addRows(root, ids);
    // Each file holds only the four bytes RIFF; notes.txt goes in Photos, where its name is not a
    // number.
    for (const char* sound : {"Audio/00001.wav", "Audio/00003.wav", "Audio/00005.wav", "Photos/notes.txt"}) {
        QFile file(QDir(root).filePath(QString::fromLatin1(sound)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
    }
}

void makeAlbumToImportInto(const QString& root) {
    addRows(root, {QStringLiteral("HD00001")});
    ASSERT_TRUE(test::writeJpeg(QDir(root).filePath("Photos/00001.jpg"), 64, 48));
    ASSERT_TRUE(test::writeJpeg(QDir(root).filePath("Thumbnails/00001.jpg"), 24, 18));
}

void makeSources(const QString& dir, int count, QSize size) {
    QDir().mkpath(dir);
    // Names pad n to four digits, so name order is number order. The hue is n*7 wrapped at 360, so
    // n 52 gives hue 4.
    for (int n = 0; n < count; ++n)
        ASSERT_TRUE(test::writeJpeg(QDir(dir).filePath(QStringLiteral("source%1.jpg").arg(n, 4, 10, QLatin1Char('0'))), size.width(),
                                    size.height(), QColor::fromHsv(n * 7 % 360, 200, 200)));
}

void makeAlbumToUpdate(const QString& root, QSize size = {160, 120}) {
    addRows(root, {QStringLiteral("HD00001")});
    // Both are drawn in kOld, so the pair matches before any update.
    ASSERT_TRUE(test::writeJpeg(QDir(root).filePath("Photos/00001.jpg"), size.width(), size.height(), kOld));
    ASSERT_TRUE(test::writeJpeg(QDir(root).filePath("Thumbnails/00001.jpg"), 73, 55, kOld));
}

QProcessEnvironment writeSettings(const QString& root, const QString& work) {
    QProcessEnvironment settings;
    settings.insert("TRESKO_ALBUM_FOLDER", root);
    settings.insert("TRESKO_WORK", work);
    return settings;
}

// Runs the work on the album in a child that kills itself the time'th time it reaches the
// step (a WriteStep, or for the exit a CompactionStep into the file TRESKO_KILL_INTO names).
void killAtStep(const QString& root, const QString& work, const QString& sources, int step, int time,
                const QProcessEnvironment& extra = {}) {
    QProcessEnvironment settings = writeSettings(root, work);
    // extra goes in first, so the keys set after it win over any of the same name.
    settings.insert(extra);
    settings.insert("TRESKO_SOURCES", sources);
    settings.insert("TRESKO_KILL_AT", QString::number(step));
    settings.insert("TRESKO_KILL_TIME", QString::number(time));
    const auto child = test::startChild("album-write", settings);
    // The combined output must hold the child's marker, and the process must end by a crash, not
    // an exit code. Otherwise the step was never reached and nothing was killed.
    ASSERT_TRUE(child->waitForFinished(60000));
    const QString output = QString::fromUtf8(child->readAllStandardOutput() + child->readAllStandardError());
    ASSERT_TRUE(output.contains("killed at the step")) << "the step was never reached: " << output.toStdString();
    ASSERT_EQ(child->exitStatus(), QProcess::CrashExit);
}

// The picture and the thumbnail of photo 1 show the same picture.
void expectAMatchingPair(const QString& root) {
    // The photo's colour must be one of the two drawn, and its thumbnail's colour near the
    // photo's.
    const QColor photo = test::drawnColour(loadPicture(QDir(root).filePath("Photos/00001.jpg")));
    const QColor thumbnail = test::drawnColour(loadPicture(QDir(root).filePath("Thumbnails/00001.jpg")));
    EXPECT_TRUE(test::nearColour(photo, kOld) || test::nearColour(photo, kNew)) << photo.name().toStdString();
    EXPECT_TRUE(test::nearColour(photo, thumbnail)) << "photo " << photo.name().toStdString() << ", thumbnail "
                                                    << thumbnail.name().toStdString();
}

struct KillCase {
    const char* name;
    const char* work;
    WriteStep step;
    int time;  // the how-many'th time the step is reached
};

// Sources are made once for all cases. Each case gets a fresh folder, records its state, kills its
// write at one step and starts the folder again.
TEST(KillSafety, AWriteKilledAtEachStepIsFinishedOrUndoneByTheNextStart) {
    const std::vector<KillCase> cases = {
        {"import, placing recorded", "import", WriteStep::PlacingRecorded, 1},
        {"import, first thumbnail placed", "import", WriteStep::ThumbnailPlaced, 1},
        {"import, third thumbnail placed", "import", WriteStep::ThumbnailPlaced, 3},
        {"import, second photo placed", "import", WriteStep::PhotoPlaced, 2},
        {"import, second row added", "import", WriteStep::RowAdded, 2},
        {"deletion, committed", "delete", WriteStep::DeletionCommitted, 1},
        {"deletion, first file removed", "delete", WriteStep::FileRemoved, 1},
        {"deletion, seventh file removed", "delete", WriteStep::FileRemoved, 7},
        {"update, recorded", "update", WriteStep::ReplacingRecorded, 1},
        {"update, photo replaced", "update", WriteStep::PhotoReplaced, 1},
        {"update, both replaced", "update", WriteStep::ThumbnailReplaced, 1},
    };
    test::TempProgramFolder sources(false);
    makeSources(sources.path("pictures"), 5, {160, 120});
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempProgramFolder folder;
        const QString work = QString::fromLatin1(c.work);
        if (work == "import") makeAlbumToImportInto(folder.root());
        if (work == "delete") makeAlbumToDelete(folder.root(), 6);
        if (work == "update") makeAlbumToUpdate(folder.root());
        // The deletion checks use this: no row may appear that was not there before.
        const FolderState before = readFolder(folder.root());

        ASSERT_NO_FATAL_FAILURE(killAtStep(folder.root(), work, sources.path("pictures"), static_cast<int>(c.step), c.time));

        startAgain(folder.root());
        const FolderState after = readFolder(folder.root());
        EXPECT_TRUE(after.whole()) << after.describe().toStdString();
        // Only the deletion can remove notes.txt; for other works the || makes this hold.
        EXPECT_TRUE(QFileInfo::exists(folder.path("Photos/notes.txt")) || work != "delete") << "a file of the user's own was removed";
        if (work == "import") {
            EXPECT_TRUE(after.rows.contains("00001"));
            // The numbers go on from the last photo: nothing left behind pushes them on.
            for (int n = 1; n <= after.rows.size(); ++n) EXPECT_TRUE(after.rows.contains(stem(n))) << n;
        }
        if (work == "delete") {
            EXPECT_TRUE((after.rows - before.rows).isEmpty());
            // A photo's sound goes with its row; one an HD and a CD photo share stays for the CD's.
            EXPECT_EQ(after.sounds.contains("00001"), after.rows.contains("00001"));
            EXPECT_EQ(after.sounds.contains("00005"), after.rows.contains("00005"));
            EXPECT_TRUE(after.sounds.contains("00003"));
        }
        if (work == "update") {
            // Exactly the one row remains, whatever step was hit.
            EXPECT_EQ(after.rows, QSet<QString>{"00001"});
            expectAMatchingPair(folder.root());
        }
    }
}

// A sound attached to photo 1 from a file of the user's: each file of the target's sound
// in Audio with its bytes.
QMap<QString, QByteArray> soundsOfPhoto1(const QString& root) {
    // Matches 00001 with any extension. A file that cannot be opened is left out, and the
    // comparison then shows it missing.
    QMap<QString, QByteArray> sounds;
    const QDir audio(QDir(root).filePath("Audio"));
    for (const QString& name : audio.entryList({"00001.*"}, QDir::Files)) {
        QFile file(audio.filePath(name));
        if (file.open(QIODevice::ReadOnly)) sounds.insert(name, file.readAll());
    }
    return sounds;
}

QByteArray soundBytes(int size, char seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    // A fixed pattern for each seed; the i / 251 term shifts it by one every 251 bytes, so it does
    // not repeat every 256. The two sounds differ in seed and size, so a file mixing them matches
    // neither.
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 + i / 251);
    return bytes;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A short write fails here rather than leaving a shorter file.
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(KillSafety, AnAttachKilledAtEachStepLeavesTheOldSoundOrTheNewOneWhole) {
    const QByteArray oldSound = soundBytes(3000, 'o');
    // 5,242,897 bytes, against the old sound's 3000.
    const QByteArray newSound = soundBytes(5 * 1024 * 1024 + 17, 'n');
    struct Case {
        const char* name;
        const char* old;  // the photo's sound before the attach
        WriteStep step;
        QMap<QString, QByteArray> after;  // its sounds after the kill and a start
    };
    // Same name: the new sound replaces 00001.wav. Other name: the old sound is 00001.mid and the
    // new one lands as 00001.wav. Up to SoundWritten only the old sound may remain; from
    // SoundPlaced only the new.
    const std::vector<Case> cases = {
        {"same name, file made", "00001.wav", WriteStep::SoundFileMade, {{"00001.wav", oldSound}}},
        {"same name, written", "00001.wav", WriteStep::SoundWritten, {{"00001.wav", oldSound}}},
        {"same name, placed", "00001.wav", WriteStep::SoundPlaced, {{"00001.wav", newSound}}},
        {"other name, file made", "00001.mid", WriteStep::SoundFileMade, {{"00001.mid", oldSound}}},
        {"other name, written", "00001.mid", WriteStep::SoundWritten, {{"00001.mid", oldSound}}},
        // Stopped with the new sound named and the old one not yet gone: the start removes the old.
        {"other name, placed", "00001.mid", WriteStep::SoundPlaced, {{"00001.wav", newSound}}},
    };
    // A user's files beside them, marks of like names among them, which neither the attach nor
    // the start touches; the capitals' mark would name the new sound's old one.
    const QStringList usersFiles = {"~placing-song.wav", "song.wav", "song.mp3", "~PLACING-00001.mid", "~placing-00001.wav.txt"};
    test::TempProgramFolder sources(false);
    const QString source = sources.path("chosen.wav");
    writeBytes(source, newSound);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempProgramFolder folder;
        makeAlbumToImportInto(folder.root());
        writeBytes(folder.path(QStringLiteral("Audio/") + c.old), oldSound);
        // Each of the user's files holds the bytes "the user's"; afterwards only their presence is
        // checked.
        for (const QString& file : usersFiles) writeBytes(folder.path("Audio/" + file), "the user's");

        // source is a file path passed as TRESKO_SOURCES, and each case kills the first time its
        // step is reached.
        ASSERT_NO_FATAL_FAILURE(killAtStep(folder.root(), QStringLiteral("sound"), source, static_cast<int>(c.step), 1));

        startAgain(folder.root());
        const FolderState after = readFolder(folder.root());
        EXPECT_TRUE(after.whole()) << after.describe().toStdString();
        const QMap<QString, QByteArray> sounds = soundsOfPhoto1(folder.root());
        // Keys first, for a plain report of which files are there; then the whole map, to compare
        // bytes.
        EXPECT_EQ(sounds.keys(), c.after.keys());
        EXPECT_TRUE(sounds == c.after) << "a sound is not whole";
        for (const QString& file : usersFiles) EXPECT_TRUE(QFileInfo::exists(folder.path("Audio/" + file))) << file.toStdString();
    }
}

// The album's sub-albums, as one text: what an exit must keep whole.
QString subAlbumsOf(const QString& path) {
    db::Connection album;
    album.open(path, db::Connection::Mode::ReadOnly);
    // One line of the row count, the AlbumID sum and the Description length sum, joined by colons;
    // a lost, added or shortened row changes it.
    return album.scalar(QStringLiteral("SELECT count(*) || ':' || sum(AlbumID) || ':' || sum(length(Description)) FROM SubAlbums")).toString();
}

TEST(KillSafety, AnExitKilledAtEachStepLeavesAWholeAlbumInItsOwnFileAndAWholeBackup) {
    struct Case {
        const char* name;
        const char* into;
        CompactionStep step;
        int time;
    };
    const std::vector<Case> cases = {
        {"the backup written, not yet checked", "backup", CompactionStep::Check, 1},
        {"the backup in place, the album not yet written back", "album", CompactionStep::Write, 1},
        {"the first part written back", "album", CompactionStep::WritingBack, 1},
        {"the second part written back", "album", CompactionStep::WritingBack, 2},
        {"all written back, not yet checked", "album", CompactionStep::Check, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempProgramFolder folder;
        const QString album = folder.path("Data/Photo_Album.db");
        {
            // Enough that the album is written back in several parts, and more to compact away.
            db::Connection connection;
            connection.open(album);
            connection.execute(QStringLiteral("BEGIN"));
            // 6000 rows with 600-character descriptions go in; then every row whose AlbumID is a
            // multiple of six is deleted, which leaves free space in the file.
            for (int n = 0; n < 6000; ++n)
                connection.execute(QStringLiteral("INSERT INTO SubAlbums (AlbumName, Description) VALUES (?, ?)"),
                                   {QString::number(n), QString(600, u'd')});
            connection.execute(QStringLiteral("DELETE FROM SubAlbums WHERE AlbumID % 6 = 0"));
            connection.execute(QStringLiteral("COMMIT"));
        }
        const QString subAlbums = subAlbumsOf(album);
        // The inode taken now must still be the album's after the start: the album has to be
        // written back into the same file, not replaced by another.
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(album).constData(), &before), 0);
        QProcessEnvironment into;
        into.insert("TRESKO_KILL_INTO", QString::fromLatin1(c.into));

        ASSERT_NO_FATAL_FAILURE(killAtStep(folder.root(), QStringLiteral("exit"), {}, static_cast<int>(c.step), c.time, into));

        startAgain(folder.root());
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(album).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the album is another file";
        // An empty string from checkAlbumFile means the check found nothing.
        EXPECT_EQ(checkAlbumFile(album, true), "");
        EXPECT_EQ(subAlbumsOf(album), subAlbums);
        const QString backup = folder.path("Backup/Photo_Album.db");
        // A backup may be missing. When present it must pass the check, and once the album itself
        // was being written it must hold the same sub-albums.
        if (QFileInfo::exists(backup)) {
            EXPECT_EQ(checkAlbumFile(backup, true), "");
            if (QString(c.into) == "album") {
                EXPECT_EQ(subAlbumsOf(backup), subAlbums);
            }
        }
    }
}

// How far a write has got, read from its folder while it runs.
struct Progress {
    // Counts something in the folder that changes as the write goes on; total is how far that
    // count moves over a whole run.
    std::function<int(const QString& root)> probe;
    int total = 0;
};

// An import of 200 adds 400 of these and a deletion of 2000 removes 4000, the totals passed below.
int numberedFiles(const QString& root) {
    return numbersIn(QDir(root).filePath("Photos")).size() + numbersIn(QDir(root).filePath("Thumbnails")).size();
}

// Real kills: the write runs in a child killed with SIGKILL at moments spread over how long
// it takes unhindered and, when its progress can be read, over how far it has got; each
// restart's findings are printed.
void killAtSpreadMoments(const QString& work, const std::function<void(const QString&)>& makeAlbum,
                         const QProcessEnvironment& extra, const Progress& progress,
                         const std::function<void(const QString&, const FolderState&)>& check) {
    // kKills moments by time, and as many again by progress when a probe is given.
    constexpr int kKills = 10;
    test::TempProgramFolder base;
    makeAlbum(base.root());
    const auto runFrom = [&](const QString& root) {
        QProcessEnvironment settings = writeSettings(root, work);
        settings.insert(extra);
        auto child = test::startChild("album-write", settings);
        EXPECT_TRUE(child->waitForStarted(10000));
        // The clock starts when the write does, after the child's own start.
        QElapsedTimer timer;
        while (!child->canReadLine() && child->state() != QProcess::NotRunning) child->waitForReadyRead(100);
        // The clock starts once the child has a line ready ("writing") or has ended.
        timer.start();
        return std::pair{std::move(child), timer};
    };
    const auto copyOf = [&](const QString& into) {
        QDir(into).removeRecursively();
        // cp -a copies the prepared folder whole; the old copy is removed first so nothing of an
        // earlier run stays.
        return QProcess::execute("cp", {"-a", base.root(), into}) == 0;
    };
    test::TempProgramFolder scratch(false);
    const QString whole = scratch.path("whole");
    ASSERT_TRUE(copyOf(whole));
    // One run on its own copy, never killed, gives the duration that the time moments are spread
    // over.
    auto [unhindered, sinceStart] = runFrom(whole);
    // Minutes on a busy machine or under the sanitizers; ctest gives the kill tables longer still.
    ASSERT_TRUE(unhindered->waitForFinished(600000)) << "the write did not end within 10 minutes unhindered";
    ASSERT_EQ(unhindered->exitCode(), 0);
    const qint64 duration = sinceStart.elapsed();
    // The count in the untouched base, from which the progress moments are measured.
    const int before = progress.probe ? progress.probe(base.root()) : 0;
    std::printf("%s unhindered: %lld ms\n", qPrintable(work), static_cast<long long>(duration));
    const int kills = progress.probe ? 2 * kKills : kKills;
    for (int k = 0; k < kills; ++k) {
        const QString root = scratch.path(QStringLiteral("run%1").arg(k));
        ASSERT_TRUE(copyOf(root));
        auto [child, timer] = runFrom(root);
        const bool byTime = k < kKills;
        // Time moments split the duration into eleven and take the first ten marks: 5500 ms gives
        // 500, 1000 … 5000 ms. Progress moments run from 0 to nine tenths of total: 400 gives 0,
        // 40 … 360 files.
        const qint64 moment = byTime ? duration * (k + 1) / (kKills + 1) : progress.total * (k - kKills) / kKills;
        const auto reached = [&] {
            // abs, because a deletion lowers the count while an import raises it.
            return byTime ? timer.elapsed() >= moment : std::abs(progress.probe(root) - before) >= moment;
        };
        while (!reached() && child->state() != QProcess::NotRunning) child->waitForFinished(1);
        // A write that ended first is not killed; its line is marked "(already done)", and the
        // folder must still be whole.
        const bool killed = child->state() != QProcess::NotRunning;
        if (killed) {
            ::kill(static_cast<pid_t>(child->processId()), SIGKILL);
            ASSERT_TRUE(child->waitForFinished(30000));
        }
        // Read before the start only to be printed next to what the start leaves.
        const FolderState found = readFolder(root);
        startAgain(root);
        const FolderState after = readFolder(root);
        std::printf("%s kill %d at %lld %s%s: found %s; after the start %s\n", qPrintable(work), k + 1,
                    static_cast<long long>(moment), byTime ? "ms" : "files changed", killed ? "" : " (already done)",
                    qPrintable(found.describe()), qPrintable(after.describe()));
        EXPECT_TRUE(after.whole()) << after.describe().toStdString();
        check(root, after);
    }
}

TEST(KillSafety, AnImportOf200PicturesKilledAtSpreadMoments) {
    test::TempProgramFolder sources(false);
    makeSources(sources.path("pictures"), 200, {640, 480});
    QProcessEnvironment extra;
    extra.insert("TRESKO_SOURCES", sources.path("pictures"));
    // The album starts empty, and total 400 matches the 200 photos and 200 thumbnails the import
    // adds; rows must still run from 1 with no gap.
    killAtSpreadMoments("import", [](const QString&) {}, extra, {numberedFiles, 400}, [](const QString&, const FolderState& after) {
        for (int n = 1; n <= after.rows.size(); ++n) EXPECT_TRUE(after.rows.contains(stem(n))) << n;
    });
}

TEST(KillSafety, ADeletionOf2000PhotosKilledAtSpreadMoments) {
    killAtSpreadMoments("delete", [](const QString& root) { makeAlbumToDelete(root, 2000); }, {}, {numberedFiles, 4000},
                        [](const QString& root, const FolderState& after) {
                            // The deletion is all or nothing: after any kill and start, all 2000
                            // rows remain or none does.
                            EXPECT_TRUE(after.rows.isEmpty() || after.rows.size() == 2000) << after.rows.size();
                            EXPECT_EQ(after.sounds.contains("00001"), after.rows.contains("00001"));
                            EXPECT_TRUE(after.sounds.contains("00003"));
                            EXPECT_TRUE(QFileInfo::exists(QDir(root).filePath("Photos/notes.txt")));
                        });
}

TEST(KillSafety, UpdatesOfAPhotoKilledAtSpreadMoments) {
    QProcessEnvironment extra;
    // Sixty updates of a 1600 by 1200 picture in alternating colours; with no probe, there are ten
    // kills by time only.
    extra.insert("TRESKO_TIMES", "60");
    killAtSpreadMoments("update", [](const QString& root) { makeAlbumToUpdate(root, {1600, 1200}); }, extra, {},
                        [](const QString& root, const FolderState&) { expectAMatchingPair(root); });
}

TEST(KillSafety, AnAttachOfALargeSoundKilledAtSpreadMoments) {
    const QByteArray oldSound = soundBytes(3000, 'o');
    // A 48 MiB new sound goes over a 3000-byte old one at 00001.wav.
    const QByteArray newSound = soundBytes(48 * 1024 * 1024, 'n');
    test::TempProgramFolder sources(false);
    writeBytes(sources.path("chosen.wav"), newSound);
    QProcessEnvironment extra;
    extra.insert("TRESKO_SOURCES", sources.path("chosen.wav"));
    killAtSpreadMoments("sound", [&](const QString& root) {
        makeAlbumToImportInto(root);
        writeBytes(QDir(root).filePath("Audio/00001.wav"), oldSound);
    }, extra, {}, [&](const QString& root, const FolderState&) {
        const QMap<QString, QByteArray> sounds = soundsOfPhoto1(root);
        // Only 00001.wav may be there, holding all of the old sound or all of the new.
        EXPECT_EQ(sounds.keys(), QStringList{"00001.wav"});
        const QByteArray found = sounds.value("00001.wav");
        EXPECT_TRUE(found == oldSound || found == newSound) << "a sound of " << found.size() << " bytes";
    });
}

}  // namespace
