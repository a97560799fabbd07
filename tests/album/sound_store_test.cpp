/*
 * Tests the sound store, which keeps each photo's or album's sound in the Audio folder under a
 * base name followed by a dot and an extension. Sounds are found, replaced by a new file written
 * under a temporary name and then renamed, and removed, touching only files of that base. A
 * further test starts an AlbumStore and checks that it finishes placings interrupted in an earlier
 * session, guided only by the program's own "~placing-" marks. The SoundStore is built over
 * PhotoPaths over a ProgramFolder, in that order.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "album/album_data.h"
#include "album/album_store.h"
#include "album/photo_paths.h"
#include "album/sound_store.h"
#include "platform/message_box.h"
#include "support/message_recorder.h"
#include "support/temp_program_folder.h"

using namespace tresko;

namespace {

// Unlike the path test's helper, a failed open here fails the test.
void touch(const QString& path, const QByteArray& content = "x") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Only files, sorted by name, so folders and order cannot sway the comparisons.
QStringList audioFolder(const test::TempProgramFolder& folder) {
    return QDir(folder.path("Audio")).entryList(QDir::Files, QDir::Name);
}

class SoundStoreTest : public ::testing::Test {
protected:
    // Members are built in declaration order, which is also the order each depends on the one
    // before.
    SoundStoreTest() : folder(false), programFolder(folder.root()), paths(programFolder), store(paths) {}

    test::TempProgramFolder folder;
    ProgramFolder programFolder;
    PhotoPaths paths;
    SoundStore store;
};

}  // namespace

TEST(SoundBase, ComesFromAValidPhotoNumberOrAlbumNumberOnly) {
    EXPECT_EQ(photoSoundBase("HD00012"), "00012");
    EXPECT_EQ(photoSoundBase("CD00012"), "00012");
    // Empty text, a short number, a wrong prefix and path parts all give no base.
    for (const char* bad : {"", "HD", "HD0001", "XX00012", "HD../12", "HD00012/.."}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(photoSoundBase(bad));
    }
    EXPECT_EQ(albumSoundBase(7), "A7");
    // Album numbers start at 1, so zero and negative numbers give no base.
    EXPECT_FALSE(albumSoundBase(0));
    EXPECT_FALSE(albumSoundBase(-3));
}

TEST_F(SoundStoreTest, ASoundIsItsBaseFollowedByADotInAnyCase) {
    // Only A7.wav and a7.MID are the base "A7" followed by a dot in any case. A71, A7x and XA7
    // merely share letters, and the other names belong to other targets.
    for (const char* name : {"A7.wav", "a7.MID", "A71.wav", "A7x.wav", "XA7.wav", "00012.wav", "~sound-abc.part"})
        touch(folder.path(QStringLiteral("Audio/") + name));
    QStringList found;
    for (const QString& file : store.files("A7")) found << QFileInfo(file).fileName();
    found.sort();
    EXPECT_EQ(found, QStringList({"A7.wav", "a7.MID"}));
    // A7's files do not count as A71's, and the reverse also holds, so A71 has exactly one.
    EXPECT_EQ(store.files("A71").size(), 1);
}

TEST_F(SoundStoreTest, ReplacingWritesOutOfSightThenLeavesOneSound) {
    touch(folder.path("Audio/A7.wav"), "old");
    touch(folder.path("Audio/a7.MID"), "old");
    touch(folder.path("Audio/A71.wav"), "other album");
    QString error;
    QStringList seenWhileWriting;
    // The writer is given a temporary path and, after success, the store renames it to the base
    // plus the chosen extension.
    const QString written = store.replace("A7", ".MID", [&](const QString& temporary, QString*) {
        seenWhileWriting = store.files("A7");
        QFile file(temporary);
        return file.open(QIODevice::WriteOnly) && file.write("new") == 3;
    }, &error);
    EXPECT_EQ(written, folder.path("Audio/A7.MID")) << error.toStdString();
    EXPECT_EQ(seenWhileWriting.size(), 2);  // only the old sounds, never the file being written
    // Both old A7 sounds are gone whatever their case, and A71's sound is untouched.
    EXPECT_EQ(audioFolder(folder), QStringList({"A7.MID", "A71.wav"}));
    QFile result(written);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), "new");
    EXPECT_TRUE(QFileInfo(written).isWritable());
}

TEST_F(SoundStoreTest, AFailedWriteKeepsTheOldSoundAndLeavesNothingBehind) {
    touch(folder.path("Audio/00012.mid"), "old");
    QString error;
    // The writer leaves a half file and fails with its own reason; the store must pass the reason
    // on and remove the half file.
    const QString written = store.replace("00012", ".wav", [](const QString& temporary, QString* error) {
        touch(temporary, "half");
        *error = "the device went away";
        return false;
    }, &error);
    EXPECT_EQ(written, "");
    EXPECT_EQ(error, "the device went away");
    // The old sound is still there, and the temporary file is gone.
    EXPECT_EQ(audioFolder(folder), QStringList({"00012.mid"}));
}

TEST_F(SoundStoreTest, RemovingDeletesEveryFileOfTheTargetOnly) {
    for (const char* name : {"A7.wav", "a7.MID", "A71.wav"}) touch(folder.path(QStringLiteral("Audio/") + name));
    QString error;
    EXPECT_TRUE(store.remove("A7", &error)) << error.toStdString();
    EXPECT_EQ(audioFolder(folder), QStringList({"A71.wav"}));
    EXPECT_TRUE(store.remove("A7", &error));  // nothing left to remove is no failure
}

// Both an old sound with the new extension and one with another extension are tried.
TEST_F(SoundStoreTest, TheOldSoundStaysUntilTheNewOneHasItsName) {
    for (const char* old : {"00012.wav", "00012.mid"}) {
        SCOPED_TRACE(old);
        touch(folder.path(QStringLiteral("Audio/") + old), "old");
        QString error;
        // The new sound is written, then its file goes from under it: the naming fails.
        const QString written = store.replace("00012", ".wav", [](const QString& temporary, QString*) {
            touch(temporary, "new");
            return QFile::remove(temporary);
        }, &error);
        EXPECT_EQ(written, "");
        // The rename failed, so no old sound may have been removed before it.
        EXPECT_TRUE(error.startsWith("Could not name the sound")) << error.toStdString();
        EXPECT_EQ(audioFolder(folder), QStringList({old}));
        // Cleared so that the next round starts with only its own old sound.
        QFile::remove(folder.path(QStringLiteral("Audio/") + old));
    }
}

// A start after a session that did not end finishes the placings the program's own marks
// record (the new sound stays, the target's other sounds and the mark go) and leaves every
// other file in Audio as it is, marks of a like name and whatever they would name included.
TEST(SoundPlacings, TheStartFinishesOnlyThePlacingsOfTheProgramsOwnMarks) {
    struct Case {
        const char* what;
        QStringList files;  // made in Audio: "name/" a folder, "name>target" a link to target
        QStringList gone;   // those the start removes
    };
    // For example, "~placing-A7.MID" marks A7.MID as the placed sound, so the target's other sound
    // a7.wav goes while A71.wav stays. A mark is honoured only as a regular file named with a
    // five-digit number or A followed by a number without a leading zero, with .wav or .mid in any
    // case and nothing after it.
    const std::vector<Case> cases = {
        // The program's own marks.
        {"a photo's new sound under another name", {"~placing-00012.wav", "00012.wav", "00012.mid", "00013.mid"},
         {"~placing-00012.wav", "00012.mid"}},
        {"a sub-album's, the extension in the chosen file's case", {"~placing-A7.MID", "A7.MID", "a7.wav", "A71.wav"},
         {"~placing-A7.MID", "a7.wav"}},
        {"a mark in another case still", {"~placing-00020.Wav", "00020.Wav", "00020.mid"}, {"~placing-00020.Wav", "00020.mid"}},
        {"the new sound never named: the old one stays", {"~placing-00021.wav", "00021.mid"}, {"~placing-00021.wav"}},
        // Near misses: a user's files, kept with everything beside them.
        {"a song's mark", {"~placing-song.wav", "song.wav", "song.mp3", "song.ogg"}, {}},
        {"the prefix in capitals", {"~PLACING-tune.wav", "tune.wav", "tune.mp3"}, {}},
        {"a mark without an extension, beside a folder", {"~placing-dirsong", "dirsong/", "dirsong.mp3"}, {}},
        {"a mark with a tail", {"~placing-x.wav.txt", "x.wav", "x.mp3"}, {}},
        {"a photo number's mark with a tail", {"~placing-00030.wav.bak", "00030.wav", "00030.mid"}, {}},
        {"an extension the program never attaches", {"~placing-00031.mp3", "00031.mp3", "00031.wav"}, {}},
        {"four digits", {"~placing-0032.wav", "0032.wav", "0032.mid"}, {}},
        {"six digits", {"~placing-000033.wav", "000033.wav", "000033.mid"}, {}},
        {"a sub-album number with a leading zero", {"~placing-A08.wav", "A08.wav", "A08.mid"}, {}},
        {"a sub-album's letter in lower case", {"~placing-a9.wav", "a9.wav", "a9.mid"}, {}},
        {"sub-album 0", {"~placing-A0.wav", "A0.wav", "A0.mid"}, {}},
        {"the prefix in another case", {"~Placing-00034.wav", "00034.wav", "00034.mid"}, {}},
        {"a folder of the mark's name", {"~placing-00035.wav/", "00035.wav", "00035.mid"}, {}},
        {"a link of the mark's name", {"~placing-00036.wav>00036.wav", "00036.wav", "00036.mid"}, {}},
    };
    // All cases share one Audio folder, and their names do not overlap.
    test::TempProgramFolder folder;
    const QDir audio(folder.path("Audio"));
    // Strips a link's target and a folder's trailing slash, leaving the name made in Audio.
    const auto nameOf = [](const QString& file) { return file.section(u'>', 0, 0).remove(u'/'); };
    for (const Case& c : cases) {
        for (const QString& file : c.files) {
            const QString path = audio.filePath(nameOf(file));
            // Folders and links are made as such, so a mark's name on them can be checked.
            if (file.endsWith(u'/')) ASSERT_TRUE(audio.mkdir(nameOf(file))) << c.what;
            else if (file.contains(u'>')) ASSERT_TRUE(QFile::link(file.section(u'>', 1), path)) << c.what;
            else touch(path);
        }
    }
    // Finishing placings must not ask or tell the user anything.
    const test::MessageRecorder told;
    const ProgramFolder program(folder.root());
    AlbumData data;
    AlbumStore store(program, data);
    // The start is where interrupted placings are finished.
    ASSERT_TRUE(store.start(askWith(nullptr)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& file : c.files) {
            const QString name = nameOf(file);
            // A link counts by itself, not by what it points at.
            EXPECT_EQ(QFileInfo(audio.filePath(name)).exists() || QFileInfo(audio.filePath(name)).isSymLink(), !c.gone.contains(name))
                << name.toStdString();
        }
    }
    // Nothing was said during the start.
    EXPECT_TRUE(told.messages.empty());
}
