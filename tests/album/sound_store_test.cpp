#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "album/photo_paths.h"
#include "album/sound_store.h"
#include "support/temp_program_folder.h"

using namespace tresko;

namespace {

void touch(const QString& path, const QByteArray& content = "x") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QStringList audioFolder(const test::TempProgramFolder& folder) {
    return QDir(folder.path("Audio")).entryList(QDir::Files, QDir::Name);
}

class SoundStoreTest : public ::testing::Test {
protected:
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
    for (const char* bad : {"", "HD", "HD0001", "XX00012", "HD../12", "HD00012/.."}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(photoSoundBase(bad));
    }
    EXPECT_EQ(albumSoundBase(7), "A7");
    EXPECT_FALSE(albumSoundBase(0));
    EXPECT_FALSE(albumSoundBase(-3));
}

TEST_F(SoundStoreTest, ASoundIsItsBaseFollowedByADotInAnyCase) {
    for (const char* name : {"A7.wav", "a7.MID", "A71.wav", "A7x.wav", "XA7.wav", "00012.wav", "~sound-abc.part"})
        touch(folder.path(QStringLiteral("Audio/") + name));
    QStringList found;
    for (const QString& file : store.files("A7")) found << QFileInfo(file).fileName();
    found.sort();
    EXPECT_EQ(found, QStringList({"A7.wav", "a7.MID"}));
    EXPECT_EQ(store.files("A71").size(), 1);
}

TEST_F(SoundStoreTest, ReplacingWritesOutOfSightThenLeavesOneSound) {
    touch(folder.path("Audio/A7.wav"), "old");
    touch(folder.path("Audio/a7.MID"), "old");
    touch(folder.path("Audio/A71.wav"), "other album");
    QString error;
    QStringList seenWhileWriting;
    const QString written = store.replace("A7", ".MID", [&](const QString& temporary, QString*) {
        seenWhileWriting = store.files("A7");
        QFile file(temporary);
        return file.open(QIODevice::WriteOnly) && file.write("new") == 3;
    }, &error);
    EXPECT_EQ(written, folder.path("Audio/A7.MID")) << error.toStdString();
    EXPECT_EQ(seenWhileWriting.size(), 2);  // only the old sounds, never the file being written
    EXPECT_EQ(audioFolder(folder), QStringList({"A7.MID", "A71.wav"}));
    QFile result(written);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), "new");
    EXPECT_TRUE(QFileInfo(written).isWritable());
}

TEST_F(SoundStoreTest, AFailedWriteKeepsTheOldSoundAndLeavesNothingBehind) {
    touch(folder.path("Audio/00012.mid"), "old");
    QString error;
    const QString written = store.replace("00012", ".wav", [](const QString& temporary, QString* error) {
        touch(temporary, "half");
        *error = "the device went away";
        return false;
    }, &error);
    EXPECT_EQ(written, "");
    EXPECT_EQ(error, "the device went away");
    EXPECT_EQ(audioFolder(folder), QStringList({"00012.mid"}));
}

TEST_F(SoundStoreTest, RemovingDeletesEveryFileOfTheTargetOnly) {
    for (const char* name : {"A7.wav", "a7.MID", "A71.wav"}) touch(folder.path(QStringLiteral("Audio/") + name));
    QString error;
    EXPECT_TRUE(store.remove("A7", &error)) << error.toStdString();
    EXPECT_EQ(audioFolder(folder), QStringList({"A71.wav"}));
    EXPECT_TRUE(store.remove("A7", &error));  // nothing left to remove is no failure
}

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
        EXPECT_TRUE(error.startsWith("Could not name the sound")) << error.toStdString();
        EXPECT_EQ(audioFolder(folder), QStringList({old}));
        QFile::remove(folder.path(QStringLiteral("Audio/") + old));
    }
}
