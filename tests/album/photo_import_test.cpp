#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "album/album_data.h"
#include "album/album_store.h"
#include "support/message_recorder.h"
#include "support/temp_program_folder.h"

using namespace tresko;

namespace {

TEST(PhotoImport, TheHalfMadeFilesOfAKilledImportAreClearedAtTheNextStart) {
    test::TempProgramFolder folder;
    struct Case {
        const char* file;
        bool leftover;
    };
    const std::vector<Case> cases = {
        {"Photos/adding-4711-94823-0.jpg.part", true},
        {"Thumbnails/adding-4711-94823-0.jpg.part", true},
        {"Photos/adding-12-5-17.jpg.part", true},
        {"Photos/00001.jpg", false},
        {"Thumbnails/00001.jpg", false},
        {"Photos/notes.part", false},
        {"Photos/adding-4711.jpg", false},
    };
    for (const Case& c : cases) {
        QFile file(folder.path(c.file));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.file;
        file.write("half");
    }
    test::MessageRecorder messages;
    ProgramFolder program(folder.root());
    AlbumData data;
    AlbumStore store(program, data);
    ASSERT_TRUE(store.start(askWith(nullptr)));
    for (const Case& c : cases) EXPECT_EQ(QFile::exists(folder.path(c.file)), !c.leftover) << c.file;
    EXPECT_TRUE(messages.messages.empty());
}

}  // namespace
