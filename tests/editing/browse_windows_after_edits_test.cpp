// The open search window and viewer after the editors' changes, in the program as it starts:
// each editor's changes reach them when that editor's work ends, never another editor's; a
// photo the data editor deletes at once. The data editor after the other windows' changes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <sqlite3.h>

#include <functional>
#include <memory>

#include "app/program_start.h"
#include "browsing/search_openers.h"
#include "browsing/search_window.h"
#include "browsing/sub_album_editor.h"
#include "browsing/sub_album_grid.h"
#include "browsing/viewer_openers.h"
#include "browsing/viewer_window.h"
#include "browsing/zoom_openers.h"
#include "browsing/zoom_window.h"
#include "album/selected_search_rows.h"
#include "album/write_steps.h"
#include "editing/batch_editor.h"
#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "platform/bound/bound_text.h"
#include "platform/bound/data_list.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "shell/start_page.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/modal_dialog.h"
#include "support/other_program.h"
#include "support/pictures.h"
#include "support/temp_program_folder.h"

using namespace tresko;

namespace {

void click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Runs what a modal window of this kind needs once it is open, while the click opens it.
template <typename Window>
void whileOpen(QWidget* opener, const std::function<void(Window&)>& work) {
    test::inModalDialog<Window>(opener, work);
}

// Tresko started by its own start routine on an album of photos HD00001 on, each with its
// thumbnail, photo k of the year 1900 + k; the sub-album "Holiday" (AlbumID 1) holds the
// first ones in order. Questions are answered Yes.
class BrowseWindowsAfterEditsTest : public ::testing::Test {
protected:
    void start(int photos, int inHoliday = 0) {
        program.reset();
        folder = std::make_unique<test::TempProgramFolder>();
        {
            db::Connection album;
            album.open(folder->path("Data/Photo_Album.db"));
            album.execute("INSERT INTO SubAlbums (AlbumName) VALUES ('Holiday')");
            for (const QString& id : test::photoIds(photos)) {
                const int n = id.mid(2).toInt();
                album.execute("INSERT INTO PhotoAlbum (PictureID, Year) VALUES (?, ?)", {id, 1900 + n});
                if (n <= inHoliday)
                    album.execute("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (1, ?, ?)", {id, n - 1});
                ASSERT_TRUE(test::writeJpeg(folder->path("Thumbnails/" + id.mid(2) + ".jpg"), 73, 55));
            }
        }
        program = startProgram(folder->root());
        ASSERT_TRUE(program);
    }

    MDIForm1& window() { return *program->window; }
    AppContext& context() { return program->context; }

    Search* searchAll() {
        click(window().startPage()->Image4);  // leaves the other windows open
        Search* search = loadedSearch(context().windows);
        if (search) click(search->Command1);
        return search;
    }

    // The search, from the start page, on the photos of these years.
    Search* searchYears(const QString& from, const QString& to) {
        click(window().startPage()->Image4);
        Search* search = loadedSearch(context().windows);
        if (!search) return nullptr;
        search->FromYear->setText(from);
        search->ToYear->setText(to);
        click(search->Command1);
        return search;
    }

    // Search 1907 to 1912 (HD00007 to HD00012), then the start page's Build (the data editor
    // on the whole album, on the photo asked for), then its Search again: the search comes
    // back, and its thumbnails 1 and 4 (HD00007 and HD00010) are selected.
    Search* searchBuildSearchAgainAndSelect(int editorOn = 1) {
        Search* search = searchYears("1907", "1912");
        if (!search || search->PosLabel->text() != "1 to 6 of 6") return nullptr;
        click(window().startPage()->Image3);
        DBeditor* editor = loadedDataEditor(context().windows);
        if (!editor) return nullptr;
        for (int n = 1; n < editorOn; ++n) click(editor->NextPhoto);
        click(window().startPage()->Image4);
        if (loadedSearch(context().windows) != search) return nullptr;
        QTest::mouseClick(search->Image1[0], Qt::LeftButton);
        QTest::mouseClick(search->Image1[3], Qt::LeftButton);
        return search;
    }

    // The search's Edit with nothing selected (the editor over every result), on the third.
    DBeditor* editThirdResult(Search& search) {
        click(search.Command5);
        DBeditor* editor = loadedDataEditor(context().windows);
        if (!editor) return nullptr;
        click(editor->NextPhoto);
        click(editor->NextPhoto);
        return editor;
    }

    // Ten photos, and the start page's Build (the data editor on the whole album, read as it is
    // walked) moved on to the third.
    DBeditor* startWithEditorOnThirdPhoto() {
        start(10);
        if (!program) return nullptr;
        click(window().startPage()->Image3);
        DBeditor* editor = loadedDataEditor(context().windows);
        if (!editor) return nullptr;
        click(editor->NextPhoto);
        click(editor->NextPhoto);
        return editor->NumRec->text() == "3 of 10" ? editor : nullptr;
    }

    // Yes to every question but editing the updated photos one by one; every message kept.
    void answerYesButNotSeparately() {
        setMessageAnswerer([this](const Message& message) {
            answers.messages.push_back(message);
            if (message.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
            return message.text.contains("separately") ? MessageAnswer::No : MessageAnswer::Yes;
        });
    }

    // The batch editor, from the search, writes what fill enters to the photos selected there.
    static void batchUpdate(Search& search, const std::function<void(BatchEdit&)>& fill) {
        whileOpen<BatchEdit>(search.Command11, [&](BatchEdit& batch) {
            fill(batch);
            click(batch.Command4);
        });
        QCoreApplication::processEvents();
    }

    // The sub-album editor this button opens adds its photos to Holiday and closes.
    static void addToHoliday(QPushButton* opener) {
        whileOpen<AddSubAlbum>(opener, [&](AddSubAlbum& subAlbums) {
            const QList<QListWidgetItem*> holiday = subAlbums.SubAlbumList->findItems("Holiday", Qt::MatchExactly);
            ASSERT_EQ(holiday.size(), 1);
            QTest::mouseClick(subAlbums.SubAlbumList->viewport(), Qt::LeftButton, {},
                              subAlbums.SubAlbumList->visualItemRect(holiday.front()).center());
            click(subAlbums.OKButton);
            click(subAlbums.CancelButton);
        });
    }

    Viewer* view(int albumId) {
        window().mnuSubAlbums.at(albumId)->trigger();
        return loadedViewer(context().windows);
    }

    QStringList album() {
        db::Statement rows(context().data.AlbumDB, "SELECT PictureID FROM PhotoAlbum ORDER BY PictureID");
        QStringList ids;
        while (rows.step()) ids << rows.column(0).toString();
        return ids;
    }

    static QStringList framed(const Search& search) {
        QStringList shown;
        for (int slot = 0; slot < 24; ++slot)
            if (search.Shape1[slot]->isVisible()) shown << search.Image1[slot]->toolTip();
        return shown;
    }

    static QStringList years(const Viewer& viewer) {
        QStringList shown;
        for (int slot = 0; slot < 4; ++slot)
            if (viewer.Info[slot]->isVisible()) shown << viewer.txtYear[slot]->text();
        return shown;
    }

    std::unique_ptr<test::TempProgramFolder> folder;
    test::MessageRecorder answers{MessageAnswer::Yes};
    std::unique_ptr<RunningProgram> program;
};

TEST_F(BrowseWindowsAfterEditsTest, TheBatchEditorsChangesRedrawTheSearchAsItEndsWhateverDataEditorIsOpen) {
    struct Case {
        const char* what;
        bool editorOpenBefore;
        bool deleting;
        QString label;
        QStringList left;
    };
    const QStringList all = test::photoIds(10);
    QStringList withoutTwoAndThree = all;
    withoutTwoAndThree.removeAt(1);
    withoutTwoAndThree.removeAt(1);
    const Case cases[] = {
        {"update, then edit separately", false, false, "1 to 10 of 10", all},
        {"update beside an open data editor, then edit separately", true, false, "1 to 10 of 10", all},
        {"delete", false, true, "1 to 8 of 8", withoutTwoAndThree},
        {"delete beside an open data editor", true, true, "1 to 8 of 8", withoutTwoAndThree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(10);
        Search* search = searchAll();
        ASSERT_TRUE(search);
        if (c.editorOpenBefore) {
            click(search->Command5);  // Edit: the data editor stays open over all results
            ASSERT_TRUE(loadedDataEditor(context().windows));
        }
        QTest::mouseClick(search->Image1[1], Qt::LeftButton);
        QTest::mouseClick(search->Image1[2], Qt::LeftButton);
        ASSERT_EQ(search->Command14->text(), "Clear Selection (2)");
        whileOpen<BatchEdit>(search->Command11, [&](BatchEdit& batch) {
            batch.Description->setText("changed");
            click(c.deleting ? batch.Command5 : batch.Command4);
        });
        EXPECT_EQ(album(), c.left);
        EXPECT_EQ(search->PosLabel->text(), c.label);
        EXPECT_EQ(search->Command14->text(), "No Selection");
        EXPECT_EQ(context().state.gSelCount, 0);
        EXPECT_EQ(framed(*search), QStringList());
        EXPECT_FALSE(search->Command11->isEnabled());
        if (!c.deleting) {
            DBeditor* editor = loadedDataEditor(context().windows);
            ASSERT_TRUE(editor);
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(editor->NumRec->text(), "1 of 2");
            continue;
        }
        // Chosen again, the photo at the second place is the one that goes.
        QTest::mouseClick(search->Image1[1], Qt::LeftButton);
        ASSERT_EQ(search->Image1[1]->toolTip(), "1904");
        whileOpen<BatchEdit>(search->Command11, [&](BatchEdit& batch) { click(batch.Command5); });
        QStringList left = c.left;
        left.removeOne("HD00004");
        EXPECT_EQ(album(), left);
        EXPECT_EQ(search->PosLabel->text(), "1 to 7 of 7");
    }
}

TEST_F(BrowseWindowsAfterEditsTest, APhotoDeletedInTheDataEditorLeavesTheBrowseWindowsOnTheirPage) {
    struct Case {
        const char* window;
        int photos;
        // Shows the window on its last page and opens the data editor from it.
        std::function<void()> openOnLastPageAndEdit;
        // The window's page label and the year of its first photo.
        std::function<QStringList()> shown;
        QStringList expected;
    };
    const Case cases[] = {
        {"search", 30,
         [&] {
             Search* search = searchAll();
             ASSERT_TRUE(search);
             click(search->Command13);
             ASSERT_EQ(search->PosLabel->text(), "25 to 30 of 30");
             click(search->Command5);
         },
         [&] {
             const Search* search = loadedSearch(context().windows);
             return search ? QStringList{search->PosLabel->text(), search->Image1[0]->toolTip()} : QStringList();
         },
         {"25 to 29 of 29", "1926"}},
        {"viewer", 10,
         [&] {
             Viewer* viewer = view(0);
             ASSERT_TRUE(viewer);
             click(viewer->Command8);
             ASSERT_EQ(viewer->PosLabel->text(), "Page 3 of 3");
             click(viewer->Command3);  // Edit All
         },
         [&] {
             const Viewer* viewer = loadedViewer(context().windows);
             return viewer ? QStringList{viewer->PosLabel->text(), viewer->txtYear[0]->text()} : QStringList();
         },
         {"Page 3 of 3", "1910"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        start(c.photos);
        c.openOnLastPageAndEdit();
        DBeditor* editor = loadedDataEditor(context().windows);
        ASSERT_TRUE(editor);
        click(editor->Command6);
        click(editor->NextPhoto);
        ASSERT_EQ(context().data.rsPhotoAlbum.value("PictureID").toString(), "HD00002");
        click(editor->Command5);
        ASSERT_FALSE(album().contains("HD00002"));
        // At once, with the editor still open, and again as it closes.
        ASSERT_EQ(loadedDataEditor(context().windows), editor);
        EXPECT_EQ(c.shown(), c.expected);
        click(editor->Command4);
        EXPECT_EQ(c.shown(), c.expected);
    }
}

TEST_F(BrowseWindowsAfterEditsTest, APhotoTheDataEditorDeletesLeavesTheSearchAtOnceAndNoZoomOpensOnIt) {
    start(12);
    Search* search = searchBuildSearchAgainAndSelect(7);
    ASSERT_TRUE(search);
    DBeditor* editor = loadedDataEditor(context().windows);
    ASSERT_TRUE(editor);
    ASSERT_EQ(context().data.rsPhotoAlbum.value("PictureID").toString(), "HD00007");
    ASSERT_EQ(framed(*search), (QStringList{"1907", "1910"}));

    click(editor->Command5);  // Delete, Yes
    ASSERT_FALSE(album().contains("HD00007"));
    ASSERT_EQ(loadedDataEditor(context().windows), editor);
    EXPECT_EQ(search->PosLabel->text(), "1 to 5 of 5");
    QStringList shown;
    for (int slot = 0; slot < 24; ++slot)
        if (search->Image1[slot]->isVisible() && !search->Image1[slot]->pixmap().isNull()) shown << search->Image1[slot]->toolTip();
    EXPECT_EQ(shown, (QStringList{"1908", "1909", "1910", "1911", "1912"}));
    // As after its own batch delete: nothing stays chosen that the user did not choose again.
    EXPECT_EQ(framed(*search), QStringList());
    EXPECT_EQ(search->Command14->text(), "No Selection");

    // A double click where the deleted photo was opens the photo now there.
    QTest::mouseDClick(search->Image1[0], Qt::LeftButton);
    Zoom* zoom = loadedZoom(context().windows);
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->Label1->text(), "1 Of 5");
    EXPECT_EQ(zoom->txtYear->text(), "1908");
}

// The zoom open on the photo the data editor deletes shows the photo that followed it, and
// a photo changed elsewhere as it is now.
TEST_F(BrowseWindowsAfterEditsTest, TheZoomOnAPhotoTheDataEditorDeletesGoesOnToTheNextPhoto) {
    start(12);
    Search* search = searchBuildSearchAgainAndSelect(7);
    ASSERT_TRUE(search);
    DBeditor* editor = loadedDataEditor(context().windows);
    ASSERT_TRUE(editor);
    ASSERT_EQ(context().data.rsPhotoAlbum.value("PictureID").toString(), "HD00007");
    QTest::mouseDClick(search->Image1[0], Qt::LeftButton);
    Zoom* zoom = loadedZoom(context().windows);
    ASSERT_TRUE(zoom);
    ASSERT_EQ(zoom->Label1->text(), "1 Of 6");
    ASSERT_EQ(zoom->txtYear->text(), "1907");

    click(editor->Command5);  // Delete, Yes
    ASSERT_FALSE(album().contains("HD00007"));
    EXPECT_EQ(zoom->Label1->text(), "1 Of 5");
    EXPECT_EQ(zoom->txtYear->text(), "1908");
    EXPECT_EQ(zoom->Image1->property("tag").toString(), "HD00008");

    // Another photo deleted: the zoom stays on its own and counts what is left.
    click(editor->NextPhoto);
    ASSERT_EQ(context().data.rsPhotoAlbum.value("PictureID").toString(), "HD00009");
    click(editor->Command5);  // Delete, Yes
    EXPECT_EQ(zoom->Label1->text(), "1 Of 4");
    EXPECT_EQ(zoom->Image1->property("tag").toString(), "HD00008");
    click(zoom->Command2);  // >>: the photo after it now
    EXPECT_EQ(zoom->txtYear->text(), "1910");
}

// The zoom opened from the viewer on the search's selection follows the other windows'
// changes to its photos only: a selected photo deleted leaves it, a photo not selected and
// changed never joins, and the viewer keeps to the selection.
TEST_F(BrowseWindowsAfterEditsTest, TheZoomOnTheViewersSelectionFollowsChangesToItsPhotosOnly) {
    start(8);
    for (const QString& id : test::photoIds(8)) ASSERT_TRUE(test::writeJpeg(folder->path("Photos/" + id.mid(2) + ".jpg"), 80, 60));
    Search* search = searchAll();
    ASSERT_TRUE(search);
    for (int slot : {1, 3, 5}) QTest::mouseClick(search->Image1[slot], Qt::LeftButton);  // HD00002, HD00004, HD00006
    click(search->Command4);  // View
    Viewer* viewer = loadedViewer(context().windows);
    ASSERT_TRUE(viewer);
    ASSERT_EQ(years(*viewer), (QStringList{"1902", "1904", "1906"}));
    QTest::mouseDClick(viewer->Image1[1], Qt::LeftButton);
    Zoom* zoom = loadedZoom(context().windows);
    ASSERT_TRUE(zoom);
    ASSERT_EQ(zoom->Label1->text(), "2 Of 3");
    ASSERT_EQ(zoom->txtYear->text(), "1904");

    // HD00002 deleted by the batch editor, HD00003 (not selected) given another year.
    for (int slot : {3, 5}) QTest::mouseClick(search->Image1[slot], Qt::LeftButton);
    whileOpen<BatchEdit>(search->Command11, [&](BatchEdit& batch) { click(batch.Command5); });
    QCoreApplication::processEvents();
    ASSERT_FALSE(album().contains("HD00002"));
    QTest::mouseClick(search->Image1[1], Qt::LeftButton);  // HD00003 now
    answerYesButNotSeparately();
    batchUpdate(*search, [](BatchEdit& batch) { batch.Year->setText("1950"); });

    EXPECT_EQ(zoom->Label1->text(), "1 Of 2");
    EXPECT_EQ(zoom->txtYear->text(), "1904");
    EXPECT_EQ(zoom->Image1->property("tag").toString(), "HD00004");
    click(zoom->Command2);  // >>
    EXPECT_EQ(zoom->txtYear->text(), "1906");
    EXPECT_EQ(years(*viewer), (QStringList{"1904", "1906"}));
}

TEST_F(BrowseWindowsAfterEditsTest, APhotoTheDataEditorAddsToTheViewersAlbumShowsOnTheViewersPageWhenTheEditorCloses) {
    start(10, 6);
    Viewer* viewer = view(1);
    ASSERT_TRUE(viewer);
    click(viewer->Command1);
    ASSERT_EQ(viewer->PosLabel->text(), "Page 2 of 2");
    Search* search = searchAll();
    ASSERT_TRUE(search);
    QTest::mouseClick(search->Image1[6], Qt::LeftButton);
    click(search->Command5);
    DBeditor* editor = loadedDataEditor(context().windows);
    ASSERT_TRUE(editor);
    ASSERT_EQ(context().data.rsPhotoAlbum.value("PictureID").toString(), "HD00007");
    addToHoliday(editor->Command15);
    EXPECT_EQ(answers.messages.back().text, "Photo Was Successfully Added to Holiday Sub-Album");
    // Nothing is read back while the data editor is open.
    EXPECT_EQ(viewer->PosLabel->text(), "Page 2 of 2");
    EXPECT_EQ(years(*viewer), (QStringList{"1905", "1906"}));
    click(editor->Command4);
    EXPECT_EQ(viewer->PosLabel->text(), "Page 2 of 2");
    EXPECT_EQ(years(*viewer), (QStringList{"1905", "1906", "1907"}));
}

TEST_F(BrowseWindowsAfterEditsTest, TheViewersSubAlbumReorderedBesideAnOpenDataEditorShowsFromItsFirstPageAtOnce) {
    start(6, 6);
    Viewer* viewer = view(1);
    ASSERT_TRUE(viewer);
    click(viewer->Command1);
    ASSERT_EQ(viewer->PosLabel->text(), "Page 2 of 2");
    click(viewer->Command3);  // Edit All
    ASSERT_TRUE(loadedDataEditor(context().windows));
    whileOpen<AddSubAlbum>(viewer->Command5, [&](AddSubAlbum& subAlbums) {
        // The last photo dragged onto the first.
        SubAlbumGrid* grid = subAlbums.Picture1;
        QTest::mousePress(grid->Picture2, Qt::LeftButton, {}, grid->cellCentre(5));
        QTest::mouseMove(grid->Picture2, grid->cellCentre(5) + QPoint(10, 0));
        QTest::mouseMove(grid->Picture2, grid->cellCentre(0));
        QTest::mouseRelease(grid->Picture2, Qt::LeftButton, {}, grid->cellCentre(0));
        click(subAlbums.CancelButton);
    });
    EXPECT_EQ(viewer->PosLabel->text(), "Page 1 of 2");
    EXPECT_EQ(years(*viewer), (QStringList{"1906", "1901", "1902", "1903"}));
}

TEST_F(BrowseWindowsAfterEditsTest, PhotosTheBatchEditorDeletesBesideTheDataEditorLeaveItOnAWholePhotoThatExists) {
    struct Case {
        const char* what;
        std::vector<int> deletedSlots;  // search results selected for deletion
        QString typedBefore;            // a year typed in the editor before the deletion, not yet written
        QString shownAfter;
        QString countAfter;
        bool toldGone;
    };
    const Case cases[] = {
        {"the photo shown goes", {0, 2}, "", "HD00004", "2 of 8", true},
        {"the photo shown goes with a year typed for it", {0, 2}, "1777", "HD00004", "2 of 8", true},
        {"photos before the one shown go", {0, 1}, "1777", "HD00003", "1 of 8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(10);
        Search* search = searchAll();
        ASSERT_TRUE(search);
        DBeditor* editor = editThirdResult(*search);
        ASSERT_TRUE(editor);
        ASSERT_EQ(editor->NumRec->text(), "3 of 10");
        if (!c.typedBefore.isEmpty()) {
            editor->Year->setFocus();
            editor->Year->selectAll();
            QTest::keyClicks(editor->Year, c.typedBefore);
        }
        for (int slot : c.deletedSlots) QTest::mouseClick(search->Image1[slot], Qt::LeftButton);
        answers.messages.clear();
        whileOpen<BatchEdit>(search->Command11, [&](BatchEdit& batch) { click(batch.Command5); });
        QCoreApplication::processEvents();
        ASSERT_EQ(album().size(), 8);

        // The picture, the fields and the count are those of one photo that exists.
        const QString shown = context().data.rsPhotoAlbum.value("PictureID").toString();
        EXPECT_EQ(shown, c.shownAfter);
        EXPECT_TRUE(editor->Label4->text().contains(c.shownAfter.mid(2) + ".jpg")) << editor->Label4->text().toStdString();
        db::Connection& album = context().data.AlbumDB;
        EXPECT_EQ(editor->Year->text(), album.scalar("SELECT Year FROM PhotoAlbum WHERE PictureID = ?", {shown}).toString());
        EXPECT_EQ(editor->NumRec->text(), c.countAfter);
        bool told = false;
        for (const Message& message : answers.messages)
            told = told || (message.text.contains("HD00003") && message.text.contains("was deleted") &&
                            message.title == editor->windowTitle());
        EXPECT_EQ(told, c.toldGone);
        EXPECT_EQ(album.scalar("SELECT COUNT(*) FROM PhotoAlbum WHERE Year = 1777").toInt(), c.toldGone ? 0 : 1);
        if (!c.toldGone) {
            EXPECT_EQ(album.scalar("SELECT Year FROM PhotoAlbum WHERE PictureID = 'HD00003'").toInt(), 1777);
        }

        // A year typed now goes to the photo shown, and to no other.
        const QVariant otherYear = album.scalar("SELECT Year FROM PhotoAlbum WHERE PictureID = 'HD00002'");
        editor->Year->setFocus();
        editor->Year->selectAll();
        QTest::keyClicks(editor->Year, "1999");
        click(editor->NextPhoto);
        EXPECT_EQ(album.scalar("SELECT Year FROM PhotoAlbum WHERE PictureID = ?", {c.shownAfter}).toInt(), 1999);
        if (c.shownAfter != "HD00002") {
            EXPECT_EQ(album.scalar("SELECT Year FROM PhotoAlbum WHERE PictureID = 'HD00002'"), otherYear);
        }
    }
}

TEST_F(BrowseWindowsAfterEditsTest, TheSearchBroughtBackAfterBuildDeletesTheSelectedPhotosAndTheDataEditorTells) {
    start(12);
    for (const QString& id : test::photoIds(12)) ASSERT_TRUE(test::writeJpeg(folder->path("Photos/" + id.mid(2) + ".jpg"), 80, 60));
    Search* search = searchBuildSearchAgainAndSelect(7);
    ASSERT_TRUE(search);
    DBeditor* editor = loadedDataEditor(context().windows);
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->NumRec->text(), "7 of 12");
    // The search shows what it found, and that is what it holds.
    EXPECT_EQ(search->PosLabel->text(), "1 to 6 of 6");
    EXPECT_EQ(search->Image1[0]->toolTip(), "1907");
    EXPECT_EQ(search->Image1[3]->toolTip(), "1910");
    EXPECT_EQ(search->windowTitle(), "Search Results For: " + search->tag());
    ASSERT_EQ(search->Command14->text(), "Clear Selection (2)");

    answers.messages.clear();
    whileOpen<BatchEdit>(search->Command11, [&](BatchEdit& batch) { click(batch.Command5); });
    QCoreApplication::processEvents();
    QStringList left = test::photoIds(12);
    left.removeOne("HD00007");
    left.removeOne("HD00010");
    EXPECT_EQ(album(), left);
    for (const QString stem : {"00007", "00010"}) {
        EXPECT_FALSE(QFile::exists(folder->path("Photos/" + QString(stem) + ".jpg"))) << stem.toStdString();
        EXPECT_FALSE(QFile::exists(folder->path("Thumbnails/" + QString(stem) + ".jpg"))) << stem.toStdString();
    }
    for (const QString stem : {"00001", "00004"}) {
        EXPECT_TRUE(QFile::exists(folder->path("Photos/" + QString(stem) + ".jpg"))) << stem.toStdString();
        EXPECT_TRUE(QFile::exists(folder->path("Thumbnails/" + QString(stem) + ".jpg"))) << stem.toStdString();
    }
    EXPECT_EQ(search->PosLabel->text(), "1 to 4 of 4");

    // The editor, which showed HD00007, says it went and shows the photo that followed.
    bool told = false;
    for (const Message& message : answers.messages)
        told = told || (message.text.contains("HD00007") && message.text.contains("was deleted") &&
                        message.title == editor->windowTitle());
    EXPECT_TRUE(told);
    EXPECT_EQ(context().data.rsPhotoAlbum.value("PictureID").toString(), "HD00008");
    EXPECT_EQ(editor->NumRec->text(), "7 of 10");
    // A year typed there is written to that photo.
    editor->Year->setFocus();
    editor->Year->selectAll();
    QTest::keyClicks(editor->Year, "1999");
    click(editor->NextPhoto);
    EXPECT_EQ(context().data.AlbumDB.scalar("SELECT Year FROM PhotoAlbum WHERE PictureID = 'HD00008'").toInt(), 1999);
}

TEST_F(BrowseWindowsAfterEditsTest, EveryButtonOfTheSearchBroughtBackActsOnTheSelectedPhotos) {
    struct Case {
        const char* button;
        std::function<void(Search&)> act;
        // The photos the button acted on.
        std::function<QStringList()> actedOn;
    };
    const auto column = [this](const QString& sql) {
        db::Statement rows(context().data.AlbumDB, sql);
        QStringList ids;
        while (rows.step()) ids << rows.column(0).toString();
        return ids;
    };
    const Case cases[] = {
        {"Batch Edit, Update",
         [&](Search& search) {
             whileOpen<BatchEdit>(search.Command11, [&](BatchEdit& batch) {
                 batch.Description->setText("changed");
                 click(batch.Command4);
             });
         },
         [&] { return column("SELECT PictureID FROM PhotoAlbum WHERE Description = 'changed' ORDER BY PictureID"); }},
        {"Batch Edit, Delete",
         [&](Search& search) { whileOpen<BatchEdit>(search.Command11, [&](BatchEdit& batch) { click(batch.Command5); }); },
         [&] {
             QStringList gone = test::photoIds(12);
             for (const QString& id : album()) gone.removeOne(id);
             return gone;
         }},
        {"Add To Sub-Album",
         [&](Search& search) {
             ASSERT_EQ(search.Command10->text(), "Add To Sub-Album");
             addToHoliday(search.Command10);
         },
         [&] { return column("SELECT PhotoID FROM SubAlbumPhotos WHERE AlbumID = 1 ORDER BY PhotoID"); }},
        {"Edit", [&](Search& search) { click(search.Command5); },
         [&] {
             QStringList ids;
             const db::Recordset& photos = context().data.rsPhotoAlbum;
             for (int i = 0; i < photos.recordCount(); ++i) ids << photos.valueAt(i, "PictureID").toString();
             return ids;
         }},
        {"View", [&](Search& search) { click(search.Command4); },
         [&] {
             QStringList ids;
             if (const Viewer* viewer = loadedViewer(context().windows))
                 for (const QString& year : years(*viewer)) ids << QString("HD%1").arg(year.toInt() - 1900, 5, 10, QChar('0'));
             return ids;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        start(12);
        Search* search = searchBuildSearchAgainAndSelect();
        ASSERT_TRUE(search);
        c.act(*search);
        EXPECT_EQ(c.actedOn(), (QStringList{"HD00007", "HD00010"}));
    }
}

TEST_F(BrowseWindowsAfterEditsTest, TheSearchRefusesToActOnASelectedPhotoAnotherProgramDeleted) {
    struct Case {
        const char* button;
        QPushButton* Search::*control;
    };
    const Case cases[] = {
        {"Batch Edit", &Search::Command11}, {"Add To Sub-Album", &Search::Command10},
        {"Edit", &Search::Command5},        {"View", &Search::Command4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        start(10);
        Search* search = searchAll();
        ASSERT_TRUE(search);
        QTest::mouseClick(search->Image1[2], Qt::LeftButton);
        QTest::mouseClick(search->Image1[3], Qt::LeftButton);
        {
            // An SQLite browser, say: the program hears nothing of it.
            db::Connection other;
            other.open(folder->path("Data/Photo_Album.db"));
            other.execute("DELETE FROM PhotoAlbum WHERE PictureID = 'HD00003'");
        }
        ASSERT_FALSE(album().contains("HD00003"));
        ASSERT_EQ(search->Command14->text(), "Clear Selection (2)");
        answers.messages.clear();
        // A window opened all the same is closed at once, so that the test goes on to fail.
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
        });
        click(search->*c.control);
        ASSERT_FALSE(answers.messages.empty());
        EXPECT_EQ(answers.messages.back().text, goneSelectionMessage({"HD00003"}));
        EXPECT_EQ(answers.messages.back().title, search->windowTitle().trimmed());
        EXPECT_FALSE(loadedViewer(context().windows));
        EXPECT_FALSE(loadedDataEditor(context().windows));
        EXPECT_EQ(album().size(), 9);
    }
}

TEST_F(BrowseWindowsAfterEditsTest, TheDataEditorShowsWhatTheBatchEditorWroteBesideIt) {
    start(5);
    context().data.AlbumDB.execute("INSERT INTO Appearances (AppearancesNames, relationID) VALUES ('Anna', 0)");
    click(window().startPage()->Image3);  // Build: the editor on HD00001
    DBeditor* editor = loadedDataEditor(context().windows);
    ASSERT_TRUE(editor);
    Search* search = searchAll();
    ASSERT_TRUE(search);
    QTest::mouseClick(search->Image1[0], Qt::LeftButton);
    QTest::mouseClick(search->Image1[1], Qt::LeftButton);
    // The update goes ahead; the photos are not edited one by one.
    setMessageAnswerer([](const Message& message) {
        if (message.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
        return message.text.contains("separately") ? MessageAnswer::No : MessageAnswer::Yes;
    });
    whileOpen<BatchEdit>(search->Command11, [&](BatchEdit& batch) {
        batch.Description->setText("changed");
        const auto anna = batch.DataList1->findItems("Anna", Qt::MatchExactly);
        ASSERT_EQ(anna.size(), 1);
        QTest::mouseClick(batch.DataList1->viewport(), Qt::LeftButton, {}, batch.DataList1->visualItemRect(anna.front()).center());
        click(batch.Command2);
        click(batch.Command4);
    });
    QCoreApplication::processEvents();
    ASSERT_EQ(context().data.AlbumDB.scalar("SELECT COUNT(*) FROM PhotoAlbum WHERE Description = 'changed'").toInt(), 2);
    ASSERT_EQ(context().data.AlbumDB.scalar("SELECT NamesInPhoto FROM PhotoAlbum WHERE PictureID = 'HD00001'").toString(), "001,");
    ASSERT_EQ(loadedDataEditor(context().windows), editor);
    EXPECT_EQ(editor->NumRec->text(), "1 of 5");
    EXPECT_EQ(editor->Description->toPlainText(), "changed");
    // The photo is drawn again, not only the box that reads its own field: its names too.
    ASSERT_EQ(editor->List2->count(), 1);
    EXPECT_EQ(editor->List2->item(0)->text(), "Anna");
    click(editor->NextPhoto);
    EXPECT_EQ(editor->Description->toPlainText(), "changed");
    click(editor->PrevPhoto);
    EXPECT_EQ(editor->Description->toPlainText(), "changed");
    click(editor->Command8);
    EXPECT_EQ(editor->Description->toPlainText(), "");
}

// The data editor's Find Photo brings back the search it was opened from on the page that
// search showed, and what the search does next goes on from that page.
TEST_F(BrowseWindowsAfterEditsTest, FindPhotoBringsTheSearchBackOnItsSecondPageAndItGoesOnFromThere) {
    struct Case {
        const char* what;
        std::function<void(Search&)> act;
        QString label;
        QString firstYear;
        QStringList gone;  // deleted from the album
    };
    const std::vector<Case> cases = {
        {"next page: there is none", [&](Search& search) { click(search.Command2); }, "25 to 30 of 30", "1925", {}},
        {"previous page", [&](Search& search) { click(search.Command3); }, "1 to 24 of 30", "1901", {}},
        {"Batch Edit, Delete of two photos of the page",
         [&](Search& search) {
             QTest::mouseClick(search.Image1[0], Qt::LeftButton);
             QTest::mouseClick(search.Image1[2], Qt::LeftButton);
             whileOpen<BatchEdit>(search.Command11, [&](BatchEdit& batch) { click(batch.Command5); });
         },
         "25 to 28 of 28", "1926", {"HD00025", "HD00027"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(30);
        Search* search = searchAll();
        ASSERT_TRUE(search);
        click(search->Command2);
        ASSERT_EQ(search->PosLabel->text(), "25 to 30 of 30");
        click(search->Command5);  // Edit: the editor on every result
        DBeditor* editor = loadedDataEditor(context().windows);
        ASSERT_TRUE(editor);
        click(editor->FindPhoto);
        ASSERT_EQ(loadedSearch(context().windows), search);
        EXPECT_EQ(search->PosLabel->text(), "25 to 30 of 30");
        EXPECT_EQ(search->Image1[0]->toolTip(), "1925");

        c.act(*search);
        QCoreApplication::processEvents();
        QStringList left = test::photoIds(30);
        for (const QString& id : c.gone) left.removeOne(id);
        EXPECT_EQ(album(), left);
        EXPECT_EQ(search->PosLabel->text(), c.label);
        EXPECT_EQ(search->Image1[0]->toolTip(), c.firstYear);
    }
}

// Another program deletes a selected photo and its files while the batch editor is open on the
// selection: Update and Delete each refuse, naming it, and change or delete nothing.
TEST_F(BrowseWindowsAfterEditsTest, TheBatchEditorRefusesASelectionOfWhichAnotherProgramDeletedAPhoto) {
    if (!test::OtherProgram::installed()) GTEST_SKIP() << "the sqlite3 tool is not installed";
    struct Case {
        const char* button;
        QPushButton* BatchEdit::*control;
    };
    const Case cases[] = {{"Update", &BatchEdit::Command4}, {"Delete", &BatchEdit::Command5}};
    const auto files = [this](const QString& id) {
        return QStringList{folder->path("Photos/" + id.mid(2) + ".jpg"), folder->path("Thumbnails/" + id.mid(2) + ".jpg")};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        start(10);
        for (const QString& id : test::photoIds(10)) ASSERT_TRUE(test::writeJpeg(files(id).front(), 80, 60));
        Search* search = searchAll();
        ASSERT_TRUE(search);
        for (int slot : {1, 2, 3}) QTest::mouseClick(search->Image1[slot], Qt::LeftButton);
        ASSERT_EQ(search->Command14->text(), "Clear Selection (3)");
        whileOpen<BatchEdit>(search->Command11, [&](BatchEdit& batch) {
            test::OtherProgram sqlite;
            ASSERT_TRUE(sqlite.start(folder->path("Data/Photo_Album.db")));
            ASSERT_TRUE(sqlite.say("DELETE FROM PhotoAlbum WHERE PictureID = 'HD00003';\nSELECT 'deleted';\n", "deleted"))
                << sqlite.heard().toStdString();
            ASSERT_TRUE(sqlite.quit());
            for (const QString& file : files("HD00003")) ASSERT_TRUE(QFile::remove(file));
            batch.Description->setText("changed");
            batch.Year->setText("1999");
            answers.messages.clear();
            click(batch.*c.control);
            ASSERT_FALSE(answers.messages.empty());
            EXPECT_EQ(answers.messages.back().text, goneSelectionMessage({"HD00003"}));
            EXPECT_EQ(answers.messages.back().title, batch.windowTitle());
            EXPECT_TRUE(batch.isVisible());
        });
        QStringList left = test::photoIds(10);
        left.removeOne("HD00003");
        EXPECT_EQ(album(), left);
        EXPECT_EQ(context().data.AlbumDB.scalar("SELECT COUNT(*) FROM PhotoAlbum WHERE Description = 'changed' OR Year = 1999").toInt(), 0);
        for (const QString& id : left)
            for (const QString& file : files(id)) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    }
}

// Messages shown over this window.
QStringList toldIn(const std::vector<Message>& messages, const QWidget& window) {
    QStringList texts;
    for (const Message& message : messages)
        if (message.title == window.windowTitle()) texts << message.text;
    return texts;
}

TEST_F(BrowseWindowsAfterEditsTest, TheDataEditorSaysWhenAnotherWindowTakesItsPhotoOutOfItsPhotos) {
    start(10);
    Search* search = searchYears("1901", "1905");
    ASSERT_TRUE(search);
    ASSERT_EQ(search->PosLabel->text(), "1 to 5 of 5");
    DBeditor* editor = editThirdResult(*search);
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->NumRec->text(), "3 of 5");
    editor->Description->setFocus();
    QTest::keyClicks(editor->Description, "typed");  // not yet written

    // The batch editor moves HD00003 to 1950, out of the search the editor was opened on.
    QTest::mouseClick(search->Image1[2], Qt::LeftButton);
    std::vector<Message> told;
    setMessageAnswerer([&](const Message& message) {
        told.push_back(message);
        if (message.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
        return message.text.contains("separately") ? MessageAnswer::No : MessageAnswer::Yes;
    });
    whileOpen<BatchEdit>(search->Command11, [&](BatchEdit& batch) {
        batch.Year->setText("1950");
        click(batch.Command4);
    });
    QCoreApplication::processEvents();
    db::Connection& album = context().data.AlbumDB;
    EXPECT_EQ(album.scalar("SELECT Year FROM PhotoAlbum WHERE PictureID = 'HD00003'").toInt(), 1950);
    EXPECT_EQ(album.scalar("SELECT Description FROM PhotoAlbum WHERE PictureID = 'HD00003'").toString(), "typed");
    EXPECT_EQ(context().data.rsPhotoAlbum.value("PictureID").toString(), "HD00004");
    EXPECT_EQ(editor->NumRec->text(), "3 of 4");
    EXPECT_EQ(toldIn(told, *editor),
              QStringList{"Photo HD00003, which the editor showed, was changed in another window and is no longer one of "
                          "the photos it edits; it is still in the album, with what you typed for it.\n"
                          "It shows photo HD00004 now, 3 of 4."});
}

TEST_F(BrowseWindowsAfterEditsTest, AFailedReadOfTheDataEditorsPhotosAfterAnotherWindowsChangeIsToldAsARead) {
    start(5);
    click(window().startPage()->Image3);  // Build: the editor on HD00001
    DBeditor* editor = loadedDataEditor(context().windows);
    ASSERT_TRUE(editor);
    Search* search = searchAll();
    ASSERT_TRUE(search);
    QTest::mouseClick(search->Image1[1], Qt::LeftButton);
    // Once the batch update is written, and before its notice goes out, another program takes
    // the photos' table away.
    db::Connection other;
    other.open(folder->path("Data/Photo_Album.db"));
    std::vector<Message> told;
    setMessageAnswerer([&](const Message& message) {
        told.push_back(message);
        if (message.text.contains("separately")) {
            other.execute("ALTER TABLE PhotoAlbum RENAME TO Elsewhere");
            return MessageAnswer::No;
        }
        return message.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
    });
    whileOpen<BatchEdit>(search->Command11, [&](BatchEdit& batch) {
        batch.Description->setText("changed");
        click(batch.Command4);
    });
    QCoreApplication::processEvents();
    other.execute("ALTER TABLE Elsewhere RENAME TO PhotoAlbum");
    ASSERT_EQ(other.scalar("SELECT Description FROM PhotoAlbum WHERE PictureID = 'HD00002'").toString(), "changed");

    const QStringList editorTold = toldIn(told, *editor);
    ASSERT_EQ(editorTold.size(), 1) << editorTold.join(" | ").toStdString();
    EXPECT_TRUE(editorTold.front().startsWith("The photos the editor shows could not be read again after a change made in "
                                              "another window: it goes on with them as they were.\n"))
        << editorTold.front().toStdString();
    EXPECT_TRUE(editorTold.front().contains("no such table: PhotoAlbum")) << editorTold.front().toStdString();
    // Nothing the user typed was refused.
    EXPECT_FALSE(editorTold.front().contains("could not be saved"));
    EXPECT_FALSE(editorTold.front().contains("nothing you change is kept"));
    EXPECT_EQ(editor->NumRec->text(), "1 of 5");
    EXPECT_EQ(context().data.rsPhotoAlbum.value("PictureID").toString(), "HD00001");
}

TEST_F(BrowseWindowsAfterEditsTest, APhotoTheBatchEditorDeletesFarIntoABigAlbumLeavesTheDataEditorOnTheNextPhoto) {
    // More photos than the editor keeps in memory, each with Anna in it.
    start(300);
    db::Connection& album = context().data.AlbumDB;
    album.execute("INSERT INTO Appearances (AppearancesNames, relationID) VALUES ('Anna', 0)");
    album.execute("UPDATE PhotoAlbum SET NamesInPhoto = '001,'");
    click(window().startPage()->Image3);  // Build: the editor on the whole album, read as it is walked
    DBeditor* editor = loadedDataEditor(context().windows);
    ASSERT_TRUE(editor);
    setInputAnswerer([](const QString&, const QString&) -> std::optional<QString> { return QString("290"); });
    click(editor->Command7);  // Go To 290
    setInputAnswerer({});
    ASSERT_EQ(editor->NumRec->text(), "290 of 300");
    ASSERT_EQ(context().data.rsPhotoAlbum.value("PictureID").toString(), "HD00290");
    // Anna out of the photo, written at once; then a year typed for it, not yet written.
    ASSERT_EQ(editor->List2->count(), 1);
    editor->List2->setCurrentRow(0);
    QTest::mouseClick(editor->List2->viewport(), Qt::LeftButton, {}, editor->List2->visualItemRect(editor->List2->item(0)).center());
    click(editor->Command3);
    ASSERT_FALSE(album.scalar("SELECT NamesInPhoto FROM PhotoAlbum WHERE PictureID = 'HD00290'").isValid());
    editor->Year->setFocus();
    editor->Year->selectAll();
    QTest::keyClicks(editor->Year, "1777");

    Search* search = searchAll();
    ASSERT_TRUE(search);
    click(search->Command13);  // the last page
    ASSERT_EQ(search->PosLabel->text(), "289 to 300 of 300");
    ASSERT_EQ(search->Image1[1]->toolTip(), "2190");
    QTest::mouseClick(search->Image1[1], Qt::LeftButton);  // HD00290
    answers.messages.clear();
    whileOpen<BatchEdit>(search->Command11, [&](BatchEdit& batch) { click(batch.Command5); });
    QCoreApplication::processEvents();
    ASSERT_EQ(album.scalar("SELECT COUNT(*) FROM PhotoAlbum").toInt(), 299);
    ASSERT_FALSE(album.scalar("SELECT 1 FROM PhotoAlbum WHERE PictureID = 'HD00290'").isValid());

    // The year typed went with the photo; the editor stands on the photo that followed it.
    for (const Message& message : answers.messages) EXPECT_FALSE(message.text.contains("could not")) << message.text.toStdString();
    EXPECT_EQ(context().data.rsPhotoAlbum.value("PictureID").toString(), "HD00291");
    EXPECT_EQ(editor->NumRec->text(), "290 of 299");
    EXPECT_EQ(album.scalar("SELECT COUNT(*) FROM PhotoAlbum WHERE Year = 1777").toInt(), 0);
    EXPECT_EQ(toldIn(answers.messages, *editor),
              QStringList{"Photo HD00290, which the editor showed, was deleted, with any change not yet saved for it.\n"
                          "It shows photo HD00291 now, 290 of 299."});
    editor->Year->setFocus();
    editor->Year->selectAll();
    QTest::keyClicks(editor->Year, "1999");
    click(editor->NextPhoto);
    EXPECT_EQ(album.scalar("SELECT Year FROM PhotoAlbum WHERE PictureID = 'HD00291'").toInt(), 1999);
}

// The batch editor's Delete beside the open data editor: its notice names the photos deleted,
// and no notice names none, so that the editor reads those photos alone again.
TEST_F(BrowseWindowsAfterEditsTest, ABatchDeleteBesideTheDataEditorNamesTheDeletedPhotosInItsNotice) {
    DBeditor* editor = startWithEditorOnThirdPhoto();
    ASSERT_TRUE(editor);
    Search* search = searchAll();
    ASSERT_TRUE(search);
    QTest::mouseClick(search->Image1[2], Qt::LeftButton);  // HD00003, the editor's
    QTest::mouseClick(search->Image1[6], Qt::LeftButton);  // HD00007
    QSignalSpy notices(&context().data.notifier, &AlbumNotifier::photosChanged);
    whileOpen<BatchEdit>(search->Command11, [&](BatchEdit& batch) { click(batch.Command5); });
    QCoreApplication::processEvents();
    ASSERT_EQ(album().size(), 8);

    QStringList named;
    for (const QList<QVariant>& notice : notices) {
        const QStringList ids = notice.front().toStringList();
        EXPECT_FALSE(ids.isEmpty()) << "a notice named no photo";
        named += ids;
    }
    named.sort();
    EXPECT_EQ(named, (QStringList{"HD00003", "HD00007"}));
    // The editor went on to the photo that followed its own, and the search to its page.
    EXPECT_EQ(context().data.rsPhotoAlbum.value("PictureID").toString(), "HD00004");
    EXPECT_EQ(editor->NumRec->text(), "3 of 8");
    EXPECT_EQ(search->PosLabel->text(), "1 to 8 of 8");
}

// The data editor on a selection of the search (its Edit, or the viewer's Edit on the search's
// selection) follows other windows' changes to its photos only: a change shows, a photo the
// change takes out of the search leaves it, and no other photo joins.
TEST_F(BrowseWindowsAfterEditsTest, TheDataEditorOnASelectionFollowsChangesToItsPhotosOnly) {
    struct Case {
        const char* what;
        std::function<void(Search&)> edit;
    };
    const Case cases[] = {
        {"the search's Edit", [](Search& search) { click(search.Command5); }},
        {"the viewer's Edit",
         [&](Search& search) {
             click(search.Command4);
             Viewer* viewer = loadedViewer(context().windows);
             ASSERT_TRUE(viewer);
             ASSERT_EQ(years(*viewer), (QStringList{"1902", "1904"}));
             click(viewer->Command3);
         }},
    };
    answerYesButNotSeparately();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(8);
        Search* search = searchYears("1901", "1905");
        ASSERT_TRUE(search);
        QTest::mouseClick(search->Image1[1], Qt::LeftButton);  // HD00002
        QTest::mouseClick(search->Image1[3], Qt::LeftButton);  // HD00004
        c.edit(*search);
        DBeditor* editor = loadedDataEditor(context().windows);
        ASSERT_TRUE(editor);
        ASSERT_EQ(editor->NumRec->text(), "1 of 2");
        db::Recordset& photos = context().data.rsPhotoAlbum;

        // The editor shows HD00002 among so many photos, and not this one.
        const auto expectEditorOn = [&](const QString& count, const QString& absent) {
            EXPECT_EQ(editor->NumRec->text(), count);
            EXPECT_EQ(photos.value("PictureID").toString(), "HD00002");
            EXPECT_EQ(photos.indexOfKey("PictureID", absent), -1);
        };

        // HD00002 and HD00003, not among the editor's, described anew.
        QTest::mouseClick(search->Image1[3], Qt::LeftButton);
        QTest::mouseClick(search->Image1[2], Qt::LeftButton);
        batchUpdate(*search, [](BatchEdit& batch) { batch.Description->setText("changed"); });
        expectEditorOn("1 of 2", "HD00003");
        EXPECT_EQ(editor->Description->toPlainText(), "changed");

        // HD00004 moved out of the search's years.
        QTest::mouseClick(search->Image1[3], Qt::LeftButton);
        batchUpdate(*search, [](BatchEdit& batch) { batch.Year->setText("1950"); });
        expectEditorOn("1 of 1", "HD00004");
    }
}

// The album refuses to read the photos' descriptions, as it does a table it may not read.
int refuseDescriptions(void*, int action, const char* table, const char* column, const char*, const char*) {
    const bool description = action == SQLITE_READ && table && column && qstricmp(table, "PhotoAlbum") == 0 &&
                             qstricmp(column, "Description") == 0;
    return description ? SQLITE_DENY : SQLITE_OK;
}

TEST_F(BrowseWindowsAfterEditsTest, TheDataEditorsPhotosUnreadableBeforeABatchDeleteAreToldAndTheDeleteStands) {
    DBeditor* editor = startWithEditorOnThirdPhoto();
    ASSERT_TRUE(editor);
    Search* search = searchAll();
    ASSERT_TRUE(search);
    QTest::mouseClick(search->Image1[2], Qt::LeftButton);  // HD00003
    // From the user's Yes until the deletion commits, the photo after the editor's, never read
    // by the editor yet, cannot be read.
    sqlite3* album = context().data.AlbumDB.handle();
    std::vector<Message> told;
    setMessageAnswerer([&](const Message& message) {
        told.push_back(message);
        if (message.text.startsWith("Are you sure you want to delete")) sqlite3_set_authorizer(album, refuseDescriptions, nullptr);
        return message.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
    });
    watchWriteSteps([&](WriteStep step) {
        if (step == WriteStep::DeletionCommitted) sqlite3_set_authorizer(album, nullptr, nullptr);
    });
    whileOpen<BatchEdit>(search->Command11, [&](BatchEdit& batch) { click(batch.Command5); });
    watchWriteSteps({});
    sqlite3_set_authorizer(album, nullptr, nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(this->album().contains("HD00003"));
    EXPECT_EQ(this->album().size(), 9);
    bool toldUnread = false;
    for (const Message& message : told)
        toldUnread = toldUnread ||
                     (message.text.startsWith("The photos were deleted, but other windows could not be brought up to date:\n") &&
                      message.text.contains("Description"));
    EXPECT_TRUE(toldUnread);
    // The editor shows a photo that is there.
    const QString shown = context().data.rsPhotoAlbum.value("PictureID").toString();
    EXPECT_TRUE(this->album().contains(shown)) << shown.toStdString();
    EXPECT_EQ(editor->NumRec->text().section(' ', 1), "of 9");
}

}  // namespace
