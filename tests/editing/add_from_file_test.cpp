#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QPainter>
#include <QImageReader>

#include "editing/add_from_file.h"
#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "platform/file_list.h"
#include "platform/folder_list.h"
#include "platform/imaging/picture.h"
#include "shell/modal_help_frame.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/pictures.h"

using namespace tresko;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// An album whose last photo is HD00041, a folder of pictures to add, and the dialog.
class AddFromFileTest : public ::testing::Test {
protected:
    AddFromFileTest() : tresko({}, {"HD00001", "HD00041"}) {
        wireDataEditor(*tresko.context, *tresko.window);
        tresko.window->mnuBuildAlbum->trigger();
        editor = loadedDataEditor(tresko.context->windows);
    }

    QString source(const QString& name) const { return sources.filePath(name); }

    std::unique_ptr<PickaPic> openDialog() {
        auto dialog = std::make_unique<PickaPic>(*tresko.context, editor);
        dialog->setOnClose([this] { editor->ShowEditorRecord(); });
        dialog->show();
        return dialog;
    }

    void showSources(PickaPic& dialog) { ASSERT_TRUE(dialog.Dir1->setPath(sources.path())); }

    void select(PickaPic& dialog, const QStringList& names) {
        dialog.File1->clearSelection();
        for (const QString& name : names) {
            const auto found = dialog.File1->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << name.toStdString();
            dialog.File1->setCurrentItem(found.front(), QItemSelectionModel::Select);
        }
    }

    QStringList rows() {
        return tresko.context->data.AlbumDB.scalar("SELECT group_concat(PictureID) FROM PhotoAlbum ORDER BY PictureID")
            .toString()
            .split(',');
    }

    QString photo(int number) const { return tresko.folder.path(QString("Photos/%1.jpg").arg(number, 5, 10, QChar('0'))); }
    QString thumbnail(int number) const {
        return tresko.folder.path(QString("Thumbnails/%1.jpg").arg(number, 5, 10, QChar('0')));
    }

    test::MainWindowFixture tresko;
    DBeditor* editor = nullptr;
    QTemporaryDir sources;
};

TEST_F(AddFromFileTest, TheEditorsButtonOpensTheDialogAndItsCloseShowsTheRowAddedLast) {
    ASSERT_TRUE(editor->Command1->isEnabled());
    test::writeJpeg(source("a.jpg"), 400, 300);
    QString caption;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<PickaPic*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        caption = dialog->windowTitle();
        test::MessageRecorder messages;
        showSources(*dialog);
        select(*dialog, {"a.jpg"});
        QTest::mouseClick(dialog->OK, Qt::LeftButton);
        QTest::mouseClick(dialog->Cancel, Qt::LeftButton);
    });
    QTest::mouseClick(editor->Command1, Qt::LeftButton);
    EXPECT_EQ(caption, "Add From File");
    EXPECT_EQ(editor->NumRec->text(), "3 of 3");
    EXPECT_EQ(tresko.context->data.rsPhotoAlbum.value("PictureID").toString(), "HD00042");
}

TEST_F(AddFromFileTest, StartsInTheAlbumsPhotosFolderThenWhereTheUserWasLast) {
    {
        auto dialog = openDialog();
        EXPECT_EQ(dialog->Dir1->path(), QDir::cleanPath(tresko.folder.path("Photos")));
        EXPECT_FALSE(dialog->OK->isEnabled());
        EXPECT_EQ(dialog->OK->text(), "Insert Single");
        EXPECT_TRUE(dialog->Option1->isChecked());
        EXPECT_FALSE(dialog->chkSize->isChecked());
        EXPECT_EQ(dialog->Help->title(), "Help");
        showSources(*dialog);
    }
    auto again = openDialog();
    EXPECT_EQ(again->Dir1->path(), QDir::cleanPath(sources.path()));
}

TEST_F(AddFromFileTest, TheFileListShowsPicturesWhateverTheCaseOfTheirNames) {
    for (const char* name : {"a.jpg", "B.PNG", "c.Tif", "d.bmp"}) QFile(source(name)).open(QIODevice::WriteOnly);
    QFile(source("notes.txt")).open(QIODevice::WriteOnly);
    auto dialog = openDialog();
    showSources(*dialog);
    QStringList shown;
    for (int i = 0; i < dialog->File1->count(); ++i) shown << dialog->File1->item(i)->text();
    EXPECT_EQ(shown, (QStringList{"a.jpg", "B.PNG", "c.Tif", "d.bmp"}));
}

TEST_F(AddFromFileTest, SelectingOneOrMoreFilesNamesTheInsert) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) test::writeJpeg(source(name), 64, 48);
    auto dialog = openDialog();
    showSources(*dialog);
    select(*dialog, {"a.jpg"});
    EXPECT_TRUE(dialog->OK->isEnabled());
    EXPECT_EQ(dialog->OK->text(), "Insert Single");
    EXPECT_FALSE(dialog->ImgX1->pixmap().isNull());
    EXPECT_EQ(tresko.context->state.gPicPath, source("a.jpg"));
    select(*dialog, {"a.jpg", "c.jpg"});
    EXPECT_EQ(dialog->OK->text(), "Insert Multiple");
    select(*dialog, {"b.jpg"});
    EXPECT_EQ(dialog->OK->text(), "Insert Single");
}

TEST_F(AddFromFileTest, FilesBecomeTheNextPhotosInListOrderWithTheirThumbnails) {
    test::writeJpeg(source("1-landscape.jpg"), 2048, 1536);
    test::writeJpeg(source("2-portrait.JPG"), 1200, 1600);
    test::noisyImage(300, 300).save(source("3-square.png"));
    auto dialog = openDialog();
    showSources(*dialog);
    select(*dialog, {"1-landscape.jpg", "2-portrait.JPG", "3-square.png"});
    test::MessageRecorder messages;
    QTest::mouseClick(dialog->OK, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "3 Files added to album.");
    EXPECT_EQ(messages.messages[0].title, "Add From File");
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(rows(), (QStringList{"HD00001", "HD00041", "HD00042", "HD00043", "HD00044"}));
    EXPECT_EQ(pictureSize(thumbnail(42)), QSize(73, 55));
    EXPECT_EQ(pictureSize(thumbnail(43)), QSize(55, 73));
    EXPECT_EQ(pictureSize(thumbnail(44)), QSize(73, 73));
    // JPEG sources keep their bytes; the PNG became a JPEG of its own size.
    EXPECT_EQ(bytesOf(photo(42)), bytesOf(source("1-landscape.jpg")));
    EXPECT_EQ(bytesOf(photo(43)), bytesOf(source("2-portrait.JPG")));
    EXPECT_EQ(QImageReader(photo(44)).format(), "jpeg");
    EXPECT_EQ(pictureSize(photo(44)), QSize(300, 300));
    EXPECT_FALSE(dialog->OK->isEnabled());
    EXPECT_EQ(dialog->Cancel->text(), "Done");
    // Copying leaves the sources; no half-made files stay behind.
    EXPECT_TRUE(QFileInfo::exists(source("1-landscape.jpg")));
    EXPECT_TRUE(QDir(tresko.folder.path("Photos")).entryList({"*.part"}).isEmpty());

    QTest::mouseClick(dialog->Cancel, Qt::LeftButton);
    EXPECT_EQ(tresko.context->data.rsPhotoAlbum.value("PictureID").toString(), "HD00044");
    EXPECT_EQ(editor->NumRec->text(), "5 of 5");
}

TEST_F(AddFromFileTest, ANameEndingInJpgOfMixedCaseIsReEncoded) {
    test::noisyImage(120, 90).save(source("mixed.Jpg"), "JPEG", 100);
    auto dialog = openDialog();
    showSources(*dialog);
    select(*dialog, {"mixed.Jpg"});
    test::MessageRecorder messages;
    QTest::mouseClick(dialog->OK, Qt::LeftButton);
    EXPECT_NE(bytesOf(photo(42)), bytesOf(source("mixed.Jpg")));
    EXPECT_EQ(pictureSize(photo(42)), QSize(120, 90));
}

TEST_F(AddFromFileTest, BrokenFilesAreReportedAndLeaveNothingWhileGoodOnesGoIn) {
    test::writeJpeg(source("a-good.jpg"), 200, 150);
    QFile corrupt(source("b-corrupt.jpg"));
    corrupt.open(QIODevice::WriteOnly);
    corrupt.write(QByteArray("\xFF\xD8\xFF\xE0") + " this is not a picture");
    corrupt.close();
    QFile(source("c-empty.png")).open(QIODevice::WriteOnly);
    test::writeJpeg(source("d-good.jpg"), 150, 200);
    auto dialog = openDialog();
    dialog->Option2->setChecked(true);  // move: broken sources must stay
    showSources(*dialog);
    select(*dialog, {"a-good.jpg", "b-corrupt.jpg", "c-empty.png", "d-good.jpg"});
    test::MessageRecorder messages;
    QTest::mouseClick(dialog->OK, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(messages.messages[i].title, "Error");
        EXPECT_EQ(messages.messages[i].icon, MessageIcon::Critical);
    }
    EXPECT_EQ(messages.messages[0].text, "An error occurred while inserting file: " + source("b-corrupt.jpg"));
    EXPECT_EQ(messages.messages[1].text, "An error occurred while inserting file: " + source("c-empty.png"));
    EXPECT_EQ(messages.messages[2].text, "2 Files added to album.");
    EXPECT_EQ(rows(), (QStringList{"HD00001", "HD00041", "HD00042", "HD00043"}));
    EXPECT_EQ(QDir(tresko.folder.path("Photos")).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(QDir(tresko.folder.path("Thumbnails")).entryList(QDir::Files).size(), 2);
    // Moved: the good sources are gone, the broken ones stay.
    EXPECT_FALSE(QFileInfo::exists(source("a-good.jpg")));
    EXPECT_FALSE(QFileInfo::exists(source("d-good.jpg")));
    EXPECT_TRUE(QFileInfo::exists(source("b-corrupt.jpg")));
    EXPECT_TRUE(QFileInfo::exists(source("c-empty.png")));
    EXPECT_EQ(dialog->File1->count(), 2);
}

TEST_F(AddFromFileTest, MovingNeverDeletesTheAlbumsOwnFiles) {
    test::writeJpeg(tresko.folder.path("Photos/00041.jpg"), 100, 80);
    auto dialog = openDialog();  // starts in the album's Photos folder
    dialog->Option2->setChecked(true);
    select(*dialog, {"00041.jpg"});
    test::MessageRecorder messages;
    QTest::mouseClick(dialog->OK, Qt::LeftButton);
    EXPECT_EQ(messages.messages.back().text, "1 Files added to album.");
    EXPECT_TRUE(QFileInfo::exists(tresko.folder.path("Photos/00041.jpg")));
    EXPECT_EQ(bytesOf(photo(42)), bytesOf(tresko.folder.path("Photos/00041.jpg")));
}

TEST_F(AddFromFileTest, ReducingSizeShrinksOnlyPhotosOverTheLimit) {
    // Mostly flat with a noisy patch: a JPEG somewhat over 300000 bytes.
    QImage picture(1600, 1200, QImage::Format_RGB32);
    picture.fill(QColor(120, 160, 90));
    QPainter painter(&picture);
    painter.drawImage(0, 0, test::noisyImage(700, 500));
    painter.end();
    picture.save(source("big.png"));
    test::writeJpeg(source("small.jpg"), 400, 300);
    auto dialog = openDialog();
    dialog->chkSize->setChecked(true);
    showSources(*dialog);
    select(*dialog, {"big.png", "small.jpg"});
    test::MessageRecorder messages;
    QTest::mouseClick(dialog->OK, Qt::LeftButton);
    // The rule applies to the photo as first written.
    QTemporaryDir scratch;
    ASSERT_TRUE(saveJpeg(picture, scratch.filePath("first.jpg"), kPhotoFactor));
    const qint64 firstBytes = QFileInfo(scratch.filePath("first.jpg")).size();
    ASSERT_GT(firstBytes, kShrinkLimit);
    const QSize expected = shrunkSize(QSize(1600, 1200), firstBytes);
    ASSERT_LT(expected.width(), 1600);
    EXPECT_EQ(pictureSize(photo(42)), expected);
    EXPECT_EQ(bytesOf(photo(43)), bytesOf(source("small.jpg")));  // under the limit: untouched
}

TEST_F(AddFromFileTest, NoNumberPastTheLastStopsTheInsertionWithAMessage) {
    tresko.context->data.AlbumDB.execute("INSERT INTO PhotoAlbum (PictureID) VALUES ('HD99999')");
    tresko.context->data.rsPhotoAlbum.requery();
    test::writeJpeg(source("a.jpg"), 80, 60);
    test::writeJpeg(source("b.jpg"), 80, 60);
    auto dialog = openDialog();
    showSources(*dialog);
    select(*dialog, {"a.jpg", "b.jpg"});
    test::MessageRecorder messages;
    QTest::mouseClick(dialog->OK, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_TRUE(messages.messages[0].text.contains("99999"));
    EXPECT_EQ(messages.messages[1].text, "0 Files added to album.");
    EXPECT_EQ(QDir(tresko.folder.path("Photos")).entryList(QDir::Files).size(), 0);
}

TEST_F(AddFromFileTest, NewNumbersFollowTheWholeAlbumAndPassOverFilesThatAreThere) {
    // The editor shows only the first photo; a stray file already holds the next number.
    tresko.context->data.rsPhotoAlbum.setFilter(db::Criteria::equals("PictureID", QStringLiteral("HD00001")));
    test::writeJpeg(photo(42), 30, 20, Qt::red);
    const QByteArray stray = bytesOf(photo(42));
    test::writeJpeg(source("a.jpg"), 80, 60);
    test::writeJpeg(source("b.jpg"), 80, 60);
    auto dialog = openDialog();
    showSources(*dialog);
    select(*dialog, {"a.jpg", "b.jpg"});
    test::MessageRecorder messages;
    QTest::mouseClick(dialog->OK, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "2 Files added to album.");
    EXPECT_EQ(bytesOf(photo(42)), stray);
    EXPECT_EQ(bytesOf(photo(43)), bytesOf(source("a.jpg")));
    EXPECT_EQ(rows(), QStringList({"HD00001", "HD00041", "HD00043", "HD00044"}));
}

}  // namespace
