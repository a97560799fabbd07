/*
 * Drives the Add From File dialog (PickaPic) the way a user would, against an album fixture whose
 * rows are HD00001 and HD00041, and checks the rows, files and messages it leaves. Each test
 * writes pictures into a temporary source folder and opens the dialog on the loaded data editor.
 * It then points the folder list Dir1 at the sources, selects entries in the file list File1 and
 * clicks OK. MessageRecorder captures every message box the program would show, Option2 switches
 * copying to moving, and chkSize turns on shrinking. The photo and thumbnail helpers name the
 * album's files by five-digit number, so photo(42) is Photos/00042.jpg.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QPainter>
#include <QImageReader>

#include "support/file_bytes.h"
#include "editing/add_from_file.h"
#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "platform/file_list.h"
#include "platform/folder_list.h"
#include "platform/imaging/picture.h"
#include "shell/modal_help_frame.h"
#include "support/busy_wait_probe.h"
#include "support/other_program.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/mounts.h"
#include "platform/imaging/hostile_pictures.h"
#include "support/pictures.h"

using namespace tresko;
using test::bytesOf;
using test::writeBytes;

namespace {

// An album whose last photo is HD00041, a folder of pictures to add, and the dialog.
class AddFromFileTest : public ::testing::Test {
protected:
    // The menu is triggered before loadedDataEditor looks for the editor among the open windows,
    // so editor is set before any test calls openDialog.
    AddFromFileTest() : tresko({}, {"HD00001", "HD00041"}) {
        tresko.window->mnuBuildAlbum->trigger();
        editor = loadedDataEditor(tresko.context->windows);
    }

    QString source(const QString& name) const { return sources.filePath(name); }

    // The close callback puts the editor back on its current record, which is how tests see the
    // row added last once the dialog closes. Shown here without a modal loop, the dialog can be
    // driven directly; the first test instead opens it through the editor's button and acts from
    // inside its modal loop.
    std::unique_ptr<PickaPic> openDialog() {
        auto dialog = std::make_unique<PickaPic>(*tresko.context, editor);
        dialog->setOnClose([this] { editor->ShowEditorRecord(); });
        dialog->show();
        return dialog;
    }

    // ASSERT_TRUE in a void helper only returns from the helper, so a failed setPath marks the
    // test failed but the caller's next lines still run.
    void showSources(PickaPic& dialog) { ASSERT_TRUE(dialog.Dir1->setPath(sources.path())); }

    // Clears the selection first so each call sets exactly the given names; each name must match
    // one row exactly, and Select adds it to the rows already picked, so several names give a
    // multiple selection.
    void select(PickaPic& dialog, const QStringList& names) {
        dialog.File1->clearSelection();
        for (const QString& name : names) {
            const auto found = dialog.File1->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << name.toStdString();
            dialog.File1->setCurrentItem(found.front(), QItemSelectionModel::Select);
        }
    }

    // Reads every PictureID straight from the database as one comma-joined string and splits it,
    // so the list covers the whole table whatever filter the editor's recordset has. An empty
    // table would give a list holding one empty string, not an empty list.
    QStringList rows() {
        return tresko.context->data.AlbumDB.scalar("SELECT group_concat(PictureID) FROM PhotoAlbum ORDER BY PictureID")
            .toString()
            .split(',');
    }

    // arg pads the number to five digits in base ten with zeros, so 42 becomes Photos/00042.jpg
    // under the album folder.
    QString photo(int number) const { return tresko.folder.path(QString("Photos/%1.jpg").arg(number, 5, 10, QChar('0'))); }
    QString thumbnail(int number) const {
        return tresko.folder.path(QString("Thumbnails/%1.jpg").arg(number, 5, 10, QChar('0')));
    }

    // tresko holds the main window, the album's folder and its data; sources is the folder
    // pictures are added from, and QTemporaryDir deletes it with the fixture.
    test::MainWindowFixture tresko;
    DBeditor* editor = nullptr;
    QTemporaryDir sources;
};

TEST_F(AddFromFileTest, TheEditorsButtonOpensTheDialogAndItsCloseShowsTheRowAddedLast) {
    ASSERT_TRUE(editor->Command1->isEnabled());
    test::writeJpeg(source("a.jpg"), 400, 300);
    QString caption;
    // The editor's button runs the dialog modally, so the click below does not return until the
    // dialog closes; this zero-delay timer fires inside that modal loop and plays the user's part.
    // OK adds a.jpg as HD00042, and Cancel closes the dialog so the outer click can return.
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
    // Three rows now, the fixture's two and HD00042, and the close callback has moved the editor
    // onto the new one.
    EXPECT_EQ(editor->NumRec->text(), "3 of 3");
    EXPECT_EQ(tresko.context->data.rsPhotoAlbum.value("PictureID").toString(), "HD00042");
}

TEST_F(AddFromFileTest, StartsInThePicturesFolderThenWhereTheUserWasLastNeverInTheAlbumsOwnFolders) {
    // A home of the test's own, with or without its Pictures folder.
    QTemporaryDir home;
    // Both variables are pointed into a temporary home so the expected starting folders are ones
    // this test makes or removes; the saved values are put back after the cases.
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    const QString pictures = home.filePath("Pictures");
    // lastDir is the folder the user was in last, empty on a first opening; picturesExists says
    // whether home/Pictures is made or removed first; start is the folder the dialog must open in.
    struct Case {
        const char* what;
        QString lastDir;
        bool picturesExists;
        QString start;
    };
    const std::vector<Case> cases = {
        {"first opening", {}, true, pictures},
        {"first opening without Pictures", {}, false, home.path()},
        {"after the sources", sources.path(), true, sources.path()},
        {"after the Photos folder", tresko.folder.path("Photos"), true, pictures},
        {"after the Thumbnails folder", tresko.folder.path("Thumbnails"), true, pictures},
    };
    // The last two cases set gLastDir to the album's own Photos and Thumbnails folders, and the
    // start falls back to Pictures instead. Every case also checks a fresh state: OK disabled and
    // labelled Insert Single, copying (Option1) chosen, no shrinking.
    for (const Case& c : cases) {
        if (c.picturesExists) QDir().mkpath(pictures);
        else QDir(pictures).removeRecursively();
        tresko.context->state.gLastDir = c.lastDir;
        auto dialog = openDialog();
        // Both sides go through cleanPath so the comparison does not hinge on how the same path is
        // spelled.
        EXPECT_EQ(dialog->Dir1->path(), QDir::cleanPath(c.start)) << c.what;
        EXPECT_EQ(dialog->File1->path(), dialog->Dir1->path()) << c.what;
        EXPECT_FALSE(dialog->OK->isEnabled());
        EXPECT_EQ(dialog->OK->text(), "Insert Single");
        EXPECT_TRUE(dialog->Option1->isChecked());
        EXPECT_FALSE(dialog->chkSize->isChecked());
        EXPECT_EQ(dialog->Help->title(), "Help");
    }
    // Restored before the last part so it runs in the real environment; a variable that was unset
    // (qgetenv gave a null array) is unset again instead of being set empty.
    qputenv("HOME", savedHome);
    if (savedConfig.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", savedConfig);
    // Showing a folder makes it the next opening's start.
    {
        // This dialog is destroyed at the end of the block; only the folder it showed carries over
        // to the next opening.
        auto dialog = openDialog();
        showSources(*dialog);
    }
    auto again = openDialog();
    EXPECT_EQ(again->Dir1->path(), QDir::cleanPath(sources.path()));
}

TEST_F(AddFromFileTest, DoubleClickingAFolderOpensIt) {
    // A nested folder whose name holds a space, and one picture in trip, so both going down and
    // listing files are exercised.
    QDir(sources.path()).mkpath("trip/day one");
    test::writeJpeg(source("trip/beach.jpg"), 64, 48);
    auto dialog = openDialog();
    showSources(*dialog);
    // Down into a subfolder, then further down, then back up through an open folder.
    for (const QString& folder : {source("trip"), source("trip/day one"), sources.path()}) {
        // Dir1 rows keep their full path in Qt::UserRole, so the row is found by path, not by its
        // shown text.
        QListWidgetItem* item = nullptr;
        for (int row = 0; row < dialog->Dir1->count(); ++row)
            if (dialog->Dir1->item(row)->data(Qt::UserRole).toString() == QDir::cleanPath(folder)) item = dialog->Dir1->item(row);
        ASSERT_TRUE(item) << folder.toStdString();
        const QPoint at = dialog->Dir1->visualItemRect(item).center();
        // The click makes the row current and the double click at the same point opens it; after
        // each opening the folder list, its current row and File1 must all be at that folder.
        QTest::mouseClick(dialog->Dir1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(dialog->Dir1->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(dialog->Dir1->path(), QDir::cleanPath(folder));
        EXPECT_EQ(dialog->Dir1->currentItem()->data(Qt::UserRole).toString(), QDir::cleanPath(folder));
        EXPECT_EQ(dialog->File1->path(), QDir::cleanPath(folder));
    }
    // The trip's file list followed the opened folder.
    ASSERT_TRUE(dialog->Dir1->setPath(source("trip")));
    // Only beach.jpg: the subfolder day one is not listed as a file.
    EXPECT_EQ(dialog->File1->count(), 1);
    EXPECT_EQ(dialog->File1->item(0)->text(), "beach.jpg");
}

TEST_F(AddFromFileTest, TheFileListShowsPicturesWhateverTheCaseOfTheirNames) {
    // Every file is empty, so the list picks pictures by name ending alone, and notes.txt must
    // stay out. The expected order also ignores case, since B.PNG comes after a.jpg.
    for (const char* name : {"a.jpg", "B.PNG", "c.Tif", "d.bmp", "e.jpeg", "F.JPE", "g.TIFF", "h.Jpeg", "i.tiff"})
        QFile(source(name)).open(QIODevice::WriteOnly);
    QFile(source("notes.txt")).open(QIODevice::WriteOnly);
    auto dialog = openDialog();
    showSources(*dialog);
    QStringList shown;
    for (int i = 0; i < dialog->File1->count(); ++i) shown << dialog->File1->item(i)->text();
    EXPECT_EQ(shown, (QStringList{"a.jpg", "B.PNG", "c.Tif", "d.bmp", "e.jpeg", "F.JPE", "g.TIFF", "h.Jpeg", "i.tiff"}));
}

TEST_F(AddFromFileTest, SelectingOneOrMoreFilesNamesTheInsert) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) test::writeJpeg(source(name), 64, 48);
    auto dialog = openDialog();
    showSources(*dialog);
    select(*dialog, {"a.jpg"});
    // One file enables OK, shows a preview and records its path in gPicPath; two switch the label
    // to Insert Multiple, and a single one switches it back.
    EXPECT_TRUE(dialog->OK->isEnabled());
    EXPECT_EQ(dialog->OK->text(), "Insert Single");
    EXPECT_FALSE(dialog->ImgX1->pixmap().isNull());
    EXPECT_EQ(tresko.context->state.gPicPath, source("a.jpg"));
    select(*dialog, {"a.jpg", "c.jpg"});
    EXPECT_EQ(dialog->OK->text(), "Insert Multiple");
    select(*dialog, {"b.jpg"});
    EXPECT_EQ(dialog->OK->text(), "Insert Single");
}

TEST_F(AddFromFileTest, EnterInTheDialogInsertsNothing) {
    test::writeJpeg(source("a.jpg"), 64, 48);
    auto dialog = openDialog();
    showSources(*dialog);
    select(*dialog, {"a.jpg"});
    ASSERT_TRUE(dialog->OK->isEnabled());
    test::MessageRecorder messages;
    // Enter reaches the dialog from a control that does not take it itself.
    dialog->chkSize->setFocus();
    // Return goes to the check box itself; the dialog staying open with no message and the album
    // still at two rows shows that no button took it as default.
    QTest::keyClick(dialog->chkSize, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(rows(), QStringList({"HD00001", "HD00041"}));
}

TEST_F(AddFromFileTest, FilesBecomeTheNextPhotosInListOrderWithTheirThumbnails) {
    // A landscape 4:3, a portrait 3:4 and a square, so the thumbnail sizes below cover each shape.
    test::writeJpeg(source("1-landscape.jpg"), 2048, 1536);
    test::writeJpeg(source("2-portrait.JPG"), 1200, 1600);
    test::noisyImage(300, 300).save(source("3-square.png"));
    auto dialog = openDialog();
    showSources(*dialog);
    // Selected in list order, so they become HD00042, HD00043 and HD00044 in that order.
    select(*dialog, {"1-landscape.jpg", "2-portrait.JPG", "3-square.png"});
    test::MessageRecorder messages;
    QTest::mouseClick(dialog->OK, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "3 Files added to album.");
    EXPECT_EQ(messages.messages[0].title, "Add From File");
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(rows(), (QStringList{"HD00001", "HD00041", "HD00042", "HD00043", "HD00044"}));
    // Each thumbnail's longer side is 73 with the shape kept: 2048×1536 gives 73 by 73×1536/2048 =
    // 54.75, rounded to 55; the portrait gives the same turned, the square 73×73.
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

    // Closing runs the callback from openDialog, which puts the editor on HD00044, the last added,
    // among five rows.
    QTest::mouseClick(dialog->Cancel, Qt::LeftButton);
    EXPECT_EQ(tresko.context->data.rsPhotoAlbum.value("PictureID").toString(), "HD00044");
    EXPECT_EQ(editor->NumRec->text(), "5 of 5");
}

TEST_F(AddFromFileTest, ANameEndingInJpgOfMixedCaseIsReEncoded) {
    // Saved from noise at quality 100, so the program's own re-encoding is all but sure to give
    // other bytes; unlike .jpg and .JPG in the previous test, whose bytes were kept, .Jpg is
    // re-encoded at the same pixel size.
    test::noisyImage(120, 90).save(source("mixed.Jpg"), "JPEG", 100);
    auto dialog = openDialog();
    showSources(*dialog);
    select(*dialog, {"mixed.Jpg"});
    test::MessageRecorder messages;
    QTest::mouseClick(dialog->OK, Qt::LeftButton);
    EXPECT_NE(bytesOf(photo(42)), bytesOf(source("mixed.Jpg")));
    EXPECT_EQ(pictureSize(photo(42)), QSize(120, 90));
}

// The broken files of the failure tests, each with the reason the user is given.
struct BrokenFile {
    const char* name;
    // write makes the broken file at the given path and reports whether it succeeded; reason is
    // the exact text the user sees after the path.
    std::function<bool(const QString&)> write;
    const char* reason;
};

std::vector<BrokenFile> brokenFiles() {
    // Turns fixed content into a writer that succeeds only if the file opens and every byte is
    // written.
    const auto bytes = [](const QByteArray& content) {
        return [content](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
        };
    };
    // The names are chosen so that the good files a- and d- sort between broken ones; the expected
    // message must still give the count first and list the broken files after it, in this order.
    return {
        {"b-corrupt.jpg", bytes(QByteArray("\xFF\xD8\xFF\xE0") + " this is not a picture"), "damaged"},
        {"c-empty.png", bytes({}), "not a picture"},
        {"e-huge.tga", [](const QString& p) { return test::writeTgaHeader(p, 65535, 65535, 2, 5); }, "too large"},
        {"f-cut.tga", [](const QString& p) { return test::writeTgaHeader(p, 40, 30, 2, 100); }, "damaged"},
        {"g-huge.pcx", [](const QString& p) { return test::writePcxHeader(p, 32767, 32767, 4096); }, "too large"},
        {"h-notes.png", bytes("shopping list"), "not a picture"},
    };
}

TEST_F(AddFromFileTest, BrokenFilesAreListedWithTheirReasonsAtTheEndAndLeaveNothingWhileGoodOnesGoIn) {
    test::writeJpeg(source("a-good.jpg"), 200, 150);
    test::writeJpeg(source("d-good.jpg"), 150, 200);
    QStringList names{"a-good.jpg", "d-good.jpg"};
    // The expected text: the count line, a blank line, the heading, then one line per broken file
    // as full path, colon and reason, in brokenFiles order.
    QString expected = "2 Files added to album.\n\nThese files were not added:";
    for (const BrokenFile& broken : brokenFiles()) {
        ASSERT_TRUE(broken.write(source(broken.name))) << broken.name;
        names << broken.name;
        expected += "\n" + source(broken.name) + ": " + broken.reason;
    }
    auto dialog = openDialog();
    dialog->Option2->setChecked(true);  // move: broken sources must stay
    showSources(*dialog);
    select(*dialog, names);
    test::MessageRecorder messages;
    QTest::mouseClick(dialog->OK, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, expected);
    EXPECT_EQ(messages.messages[0].title, "Add From File");
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
    // Only the two good files got numbers, HD00042 and HD00043, with one photo and one thumbnail
    // each; a broken file leaves neither a row nor a file.
    EXPECT_EQ(rows(), (QStringList{"HD00001", "HD00041", "HD00042", "HD00043"}));
    EXPECT_EQ(QDir(tresko.folder.path("Photos")).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(QDir(tresko.folder.path("Thumbnails")).entryList(QDir::Files).size(), 2);
    // Moved: the good sources are gone, the broken ones stay.
    EXPECT_FALSE(QFileInfo::exists(source("a-good.jpg")));
    EXPECT_FALSE(QFileInfo::exists(source("d-good.jpg")));
    for (const BrokenFile& broken : brokenFiles()) EXPECT_TRUE(QFileInfo::exists(source(broken.name))) << broken.name;
    // After the move File1 holds exactly as many entries as there are broken files, the good ones
    // having left the folder.
    EXPECT_EQ(dialog->File1->count(), static_cast<int>(brokenFiles().size()));
}

TEST_F(AddFromFileTest, ClickingABrokenFileShowsWhyThereIsNoPreview) {
    // Every broken file plus one good one; clicking each broken file must put the reason in the
    // preview label as text, with no picture, while gPicPath still follows the click.
    for (const BrokenFile& broken : brokenFiles()) ASSERT_TRUE(broken.write(source(broken.name))) << broken.name;
    test::writeJpeg(source("a-good.jpg"), 200, 150);
    auto dialog = openDialog();
    showSources(*dialog);
    for (const BrokenFile& broken : brokenFiles()) {
        const auto found = dialog->File1->findItems(broken.name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << broken.name;
        QTest::mouseClick(dialog->File1->viewport(), Qt::LeftButton, {}, dialog->File1->visualItemRect(found.front()).center());
        EXPECT_EQ(dialog->ImgX1->text(), QString("No preview: ") + broken.reason) << broken.name;
        EXPECT_TRUE(dialog->ImgX1->pixmap().isNull()) << broken.name;
        EXPECT_EQ(tresko.context->state.gPicPath, source(broken.name));
    }
    // Selecting the good file afterwards must both show a picture and clear the earlier reason.
    select(*dialog, {"a-good.jpg"});
    EXPECT_FALSE(dialog->ImgX1->pixmap().isNull());
    EXPECT_TRUE(dialog->ImgX1->text().isEmpty());
}

TEST_F(AddFromFileTest, ALongListOfFailuresIsCutToFitTheScreen) {
    QStringList names;
    // Twenty empty files, bad-00 to bad-19, each failing as not a picture.
    for (int i = 0; i < 20; ++i) {
        const QString name = QString("bad-%1.png").arg(i, 2, 10, QChar('0'));
        QFile(source(name)).open(QIODevice::WriteOnly);
        names << name;
    }
    auto dialog = openDialog();
    showSources(*dialog);
    select(*dialog, names);
    test::MessageRecorder messages;
    QTest::mouseClick(dialog->OK, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1u);
    const QStringList lines = messages.messages[0].text.split('\n');
    // Three heading lines (count, blank, heading), fifteen failures, then one summary: 20 failures
    // less the 15 shown leaves 5 more, so lines[3] is bad-00 and lines[17] is bad-14.
    ASSERT_EQ(lines.size(), 3 + 15 + 1);
    EXPECT_EQ(lines[3], source("bad-00.png") + ": not a picture");
    EXPECT_EQ(lines[17], source("bad-14.png") + ": not a picture");
    EXPECT_EQ(lines.back(), "... and 5 more.");
}

TEST_F(AddFromFileTest, MovingKeepsReadOnlySources) {
    test::writeJpeg(source("a-normal.jpg"), 80, 60);
    test::writeJpeg(source("b-read-only.jpg"), 80, 60);
    // With write permission taken away, moving still adds the file and counts it among the two
    // added, but leaves the source in place.
    QFile::setPermissions(source("b-read-only.jpg"), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    auto dialog = openDialog();
    dialog->Option2->setChecked(true);
    showSources(*dialog);
    select(*dialog, {"a-normal.jpg", "b-read-only.jpg"});
    test::MessageRecorder messages;
    QTest::mouseClick(dialog->OK, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "2 Files added to album.");
    EXPECT_FALSE(QFileInfo::exists(source("a-normal.jpg")));
    EXPECT_TRUE(QFileInfo::exists(source("b-read-only.jpg")));
    // HD00043 is the read-only file, second in the selection, added byte for byte.
    EXPECT_EQ(bytesOf(photo(43)), bytesOf(source("b-read-only.jpg")));
}

TEST_F(AddFromFileTest, TheAlbumsOwnFoldersAreNeverAddedFromNorDeleted) {
    // Files for number 41 exist in both album folders, so selecting 00041.jpg finds a real picture
    // in each.
    test::writeJpeg(photo(41), 100, 80);
    test::writeJpeg(thumbnail(41), 73, 58);
    auto dialog = openDialog();
    dialog->Option2->setChecked(true);
    // Each folder is refused with the same message even in move mode; afterwards the number-41
    // files must remain, no photo 42 exist and the rows be unchanged.
    for (const QString& folder : {tresko.folder.path("Photos"), tresko.folder.path("Thumbnails")}) {
        ASSERT_TRUE(dialog->Dir1->setPath(folder));
        select(*dialog, {"00041.jpg"});
        test::MessageRecorder messages;
        QTest::mouseClick(dialog->OK, Qt::LeftButton);
        ASSERT_EQ(messages.messages.size(), 1u) << folder.toStdString();
        EXPECT_EQ(messages.messages[0].text,
                  "The pictures in the album's own Photos and Thumbnails folders are already in the album.\n"
                  "Choose the folder that holds the pictures you want to add.");
        EXPECT_EQ(messages.messages[0].title, "Add From File");
    }
    EXPECT_TRUE(QFileInfo::exists(photo(41)));
    EXPECT_TRUE(QFileInfo::exists(thumbnail(41)));
    EXPECT_FALSE(QFileInfo::exists(photo(42)));
    EXPECT_EQ(rows(), (QStringList{"HD00001", "HD00041"}));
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
    // The expectation is worked out with the program's own saveJpeg, kPhotoFactor, kShrinkLimit
    // and shrunkSize: the 1600×1200 picture is written once as a JPEG, and that file's byte count
    // decides the shrunk size.
    ASSERT_TRUE(saveJpeg(picture, scratch.filePath("first.jpg"), kPhotoFactor));
    const qint64 firstBytes = QFileInfo(scratch.filePath("first.jpg")).size();
    ASSERT_GT(firstBytes, kShrinkLimit);
    const QSize expected = shrunkSize(QSize(1600, 1200), firstBytes);
    // Guards that this case really shrinks; without it the next check could pass without testing
    // anything.
    ASSERT_LT(expected.width(), 1600);
    EXPECT_EQ(pictureSize(photo(42)), expected);
    EXPECT_EQ(bytesOf(photo(43)), bytesOf(source("small.jpg")));  // under the limit: untouched
}

TEST_F(AddFromFileTest, NoNumberPastTheLastStopsTheInsertionWithAMessage) {
    // With HD99999 in the table no HD number follows the last, so nothing can be numbered; the
    // requery makes the shared recordset include that row.
    tresko.context->data.AlbumDB.execute("INSERT INTO PhotoAlbum (PictureID) VALUES ('HD99999')");
    tresko.context->data.rsPhotoAlbum.requery();
    test::writeJpeg(source("a.jpg"), 80, 60);
    test::writeJpeg(source("b.jpg"), 80, 60);
    auto dialog = openDialog();
    showSources(*dialog);
    select(*dialog, {"a.jpg", "b.jpg"});
    test::MessageRecorder messages;
    QTest::mouseClick(dialog->OK, Qt::LeftButton);
    // One message naming 99999, then the summary with a count of zero, and no photo written.
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_TRUE(messages.messages[0].text.contains("99999"));
    EXPECT_EQ(messages.messages[1].text, "0 Files added to album.");
    EXPECT_EQ(QDir(tresko.folder.path("Photos")).entryList(QDir::Files).size(), 0);
}

TEST_F(AddFromFileTest, AnAlbumAnotherProgramLocksOnTheWayStopsTheAddingAtTheFirstRefusalAndSaysWhatWasAdded) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) test::writeJpeg(source(name), 80, 60);
    auto dialog = openDialog();
    showSources(*dialog);
    select(*dialog, {"a.jpg", "b.jpg", "c.jpg"});
    // Another program takes the album as the second file comes to be added.
    if (!test::OtherProgram::installed()) GTEST_SKIP() << "the sqlite3 tool is not installed";
    test::OtherProgram lock;
    bool held = false;
    // When the progress bar reaches 1, another process opens the album database and holds it, so
    // the second file meets a locked album; held records that the lock was really taken.
    QObject::connect(dialog->ProgressBar1, &QProgressBar::valueChanged, dialog.get(), [&](int value) {
        if (value == 1) held = lock.start(tresko.folder.path("Data/Photo_Album.db")) && lock.hold();
    });
    test::MessageRecorder messages;
    {
        // The probe watches waits on the database handle and records the cursor at each; every one
        // must be the wait cursor, and after the click no override cursor may be left.
        test::BusyWaitProbe probe(tresko.context->data.AlbumDB.handle());
        QTest::mouseClick(dialog->OK, Qt::LeftButton);
        // The window cannot paint while the album is waited for: the hourglass tells the user.
        EXPECT_FALSE(probe.cursors.empty());
        for (const std::optional<Qt::CursorShape>& cursor : probe.cursors) EXPECT_EQ(cursor, Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // heard() carries what the other process said, shown if it never got the lock.
    ASSERT_TRUE(held) << lock.heard().toStdString();
    // One refusal, told once in the user's words; the third file is not tried.
    ASSERT_EQ(messages.messages.size(), 2u);
    // The message shows paths with the platform's separators, so the expected path is converted
    // the same way.
    const QString b = QDir::toNativeSeparators(source("b.jpg"));
    EXPECT_TRUE(messages.messages[0].text.startsWith(
        "Adding stopped at " + b + ": the album refused its photo.\nNot added: " + b +
        " and the file after it. The photo added before it is in the album.\n\n"
        "Another program is using the photo album and keeps it locked.\n"
        "Close that program (an SQLite browser or a backup program, say) and add the files not added again."))
        << messages.messages[0].text.toStdString();
    EXPECT_EQ(messages.messages[0].title, "Add From File");
    // Only a.jpg went in; c.jpg was never tried.
    EXPECT_EQ(messages.messages[1].text, "1 Files added to album.");
    // The lock is released before the database is read again below.
    ASSERT_TRUE(lock.quit());
    // The photo added before the refusal is whole; nothing of the others is left.
    EXPECT_EQ(rows(), (QStringList{"HD00001", "HD00041", "HD00042"}));
    EXPECT_EQ(pictureSize(photo(42)), QSize(80, 60));
    EXPECT_TRUE(pictureSize(thumbnail(42)).isValid());
    // Hidden files are included so that nothing but 00042.jpg may be in either folder.
    for (const char* folder : {"Photos", "Thumbnails"})
        EXPECT_EQ(QDir(tresko.folder.path(folder)).entryList(QDir::Files | QDir::Hidden), QStringList{"00042.jpg"}) << folder;
    EXPECT_EQ(tresko.context->data.AlbumDB.scalar("SELECT count(*) FROM PendingFiles").toInt(), 0);
    // Copy mode: every source remains, a.jpg included.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) EXPECT_TRUE(QFileInfo::exists(source(name))) << name;
}

TEST_F(AddFromFileTest, NewNumbersFollowTheWholeAlbumAndPassOverFilesThatAreThere) {
    // The editor shows only the first photo; a stray file already holds the next number.
    tresko.context->data.rsPhotoAlbum.setFilter(db::Criteria::equals("PictureID", QStringLiteral("HD00001")));
    // A small red picture already sits at photo 42; its bytes are kept to show it is never
    // overwritten.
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
    // Numbers follow HD00041 of the whole table, not the filtered HD00001; 42 is passed over
    // because its file exists, so a.jpg and b.jpg become 43 and 44.
    EXPECT_EQ(rows(), QStringList({"HD00001", "HD00041", "HD00043", "HD00044"}));
}

}  // namespace

// The album's folders on disks that are full: each file not added is told as a full disk,
// with the user's own file name and never a name the program gave its half-made files, the
// message ends with what to do, and nothing is left of the files nor a row.
TEST_F(AddFromFileTest, OnAFullDiskEachFileIsToldAsFullWithTheNextStepAndNothingIsLeft) {
    struct Case {
        const char* name;
        bool thumbnailsFull;  // the photos' disk is always full
    };
    const Case cases[] = {
        {"both disks full: the thumbnails fail first", true},
        {"room for the thumbnails, none for the photos", false},
    };
    // A photo larger than any buffer of a copy, and small ones that fit in one.
    ASSERT_TRUE(test::noisyImage(1200, 900).save(source("p01.jpg"), "JPEG", 95));
    const QStringList names{"p01.jpg", "p02.jpg", "p03.jpg", "p04.jpg", "p05.jpg"};
    for (const QString& name : names.mid(1)) ASSERT_TRUE(test::writeJpeg(source(name), 80, 60));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case mounts fresh 4 MiB disks (4 × 1024 × 1024 bytes) over the Photos and
        // Thumbnails folders and skips when that is not possible.
        const test::Mount photos = test::Mount::smallDisk(tresko.folder.path("Photos"), 4 * 1024 * 1024);
        const test::Mount thumbnails = test::Mount::smallDisk(tresko.folder.path("Thumbnails"), 4 * 1024 * 1024);
        if (!photos.mounted() || !thumbnails.mounted())
            GTEST_SKIP() << "a full disk needs small disks of the test's own (root may mount them): "
                         << (photos.problem() + thumbnails.problem()).toStdString();
        // fillDisk leaves one file named filler, which the last check expects to be the only file
        // on each filled disk.
        test::fillDisk(tresko.folder.path("Photos"));
        if (c.thumbnailsFull) test::fillDisk(tresko.folder.path("Thumbnails"));
        auto dialog = openDialog();
        showSources(*dialog);
        select(*dialog, names);
        test::MessageRecorder messages;
        QTest::mouseClick(dialog->OK, Qt::LeftButton);
        QString expected = "0 Files added to album.\n\nThese files were not added:";
        // All five files are listed with the same full-disk reason, each by its own source path in
        // native form, and the text ends with the one next step.
        for (const QString& name : names)
            expected += "\n" + QDir::toNativeSeparators(source(name)) +
                        ": the disk that holds the photo album is full (No space left on device)";
        expected += "\n\nThe disk that holds the photo album is full.\nMake room on it and add the files not added again.";
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, expected);
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
        EXPECT_EQ(rows(), (QStringList{"HD00001", "HD00041"}));
        EXPECT_EQ(tresko.context->data.AlbumDB.scalar("SELECT count(*) FROM PendingFiles").toInt(), 0);
        for (const char* folder : {"Photos", "Thumbnails"}) {
            const QStringList left = QDir(tresko.folder.path(folder)).entryList(QDir::Files | QDir::Hidden);
            // Photos is filled in both cases, Thumbnails only in the first, so in the second case
            // the thumbnails' folder must be empty.
            EXPECT_EQ(left, c.thumbnailsFull || QString(folder) == "Photos" ? QStringList{"filler"} : QStringList{}) << folder;
        }
        dialog->close();
    }
}
