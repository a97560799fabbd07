// The search window and the viewer on their last page when the photos of that page are
// deleted: each shows its new last page whole, and pages on from it as from any other.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "browsing/search_openers.h"
#include "browsing/search_window.h"
#include "browsing/viewer_openers.h"
#include "browsing/viewer_window.h"
#include "editing/batch_editor.h"
#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/modal_dialog.h"
#include "support/pictures.h"

using namespace tresko;

namespace {

void click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// What a browse window shows: its page label and the years of the photos on the page.
struct Shown {
    QString label;
    QStringList years;

    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out) {
    *out << '"' << shown.label.toStdString() << "\" " << shown.years.join(u',').toStdString();
}

// Years 1900 + first to 1900 + last.
QStringList years(int first, int last) {
    QStringList all;
    for (int year = 1900 + first; year <= 1900 + last; ++year) all << QString::number(year);
    return all;
}

// An album of n photos with thumbnails; photo k has the year 1900 + k. Questions are
// answered Yes.
class LastPagesAfterDeletionsTest : public ::testing::Test {
public:
    void openAlbum(int photos) {
        tresko = std::make_unique<test::MainWindowFixture>(std::vector<test::SubAlbum>{}, test::photoIds(photos));
        tresko->context->data.AlbumDB.execute("UPDATE PhotoAlbum SET Year = 1900 + CAST(substr(PictureID, 3) AS INTEGER)");
        for (int n = 1; n <= photos; ++n)
            ASSERT_TRUE(test::writeJpeg(tresko->folder.path(QString("Thumbnails/%1.jpg").arg(n, 5, 10, QChar('0'))), 73, 55));
        tresko->requeryShared();
    }

    // Searches the whole album and goes to the last page, which reads `label`.
    Search* searchOnLastPage(const QString& label) {
        tresko->window->mnuSearch->trigger();
        Search* search = loadedSearch(tresko->context->windows);
        if (!search) return nullptr;
        click(search->Command1);
        click(search->Command13);
        EXPECT_EQ(search->PosLabel->text(), label);
        return search;
    }

    // The master album on its last page, which reads `label`.
    Viewer* viewLastPage(const QString& label) {
        tresko->window->findChild<QAction*>("mnuSubAlbums(0)")->trigger();
        Viewer* viewer = loadedViewer(tresko->context->windows);
        if (!viewer) return nullptr;
        click(viewer->Command8);
        EXPECT_EQ(viewer->PosLabel->text(), label);
        return viewer;
    }

    // The data editor opened by `edit`, on its last photo, deletes it and is done.
    void deleteLastPhotoInTheDataEditor(QWidget* edit) {
        click(edit);
        DBeditor* editor = loadedDataEditor(tresko->context->windows);
        ASSERT_TRUE(editor);
        click(editor->Command8);  // ">>|"
        click(editor->Command5);  // Delete
        click(editor->Command4);  // Done
    }

    Shown shownBySearch() const {
        const Search* search = loadedSearch(tresko->context->windows);
        if (!search) return {};
        Shown shown{search->PosLabel->text(), {}};
        for (const QLabel* image : search->Image1)
            if (!image->pixmap().isNull()) shown.years << image->toolTip();
        return shown;
    }

    Shown shownByViewer() const {
        const Viewer* viewer = loadedViewer(tresko->context->windows);
        if (!viewer) return {};
        Shown shown{viewer->PosLabel->text(), {}};
        for (int slot = 0; slot < 4; ++slot)
            if (viewer->Info[slot]->isVisible()) shown.years << viewer->txtYear[slot]->text();
        return shown;
    }

    test::MessageRecorder answers{MessageAnswer::Yes};
    std::unique_ptr<test::MainWindowFixture> tresko;
};

TEST_F(LastPagesAfterDeletionsTest, TheWindowShowsItsNewLastPageWholeAndPagesFromIt) {
    // How the user reads and pages a window.
    struct Window {
        std::function<Shown(const LastPagesAfterDeletionsTest&)> shown;
        std::function<QPushButton*(LastPagesAfterDeletionsTest&)> previousPage;
        std::function<QPushButton*(LastPagesAfterDeletionsTest&)> nextPage;
    };
    const Window search{&LastPagesAfterDeletionsTest::shownBySearch,
                        [](LastPagesAfterDeletionsTest& t) { return loadedSearch(t.tresko->context->windows)->Command3; },
                        [](LastPagesAfterDeletionsTest& t) { return loadedSearch(t.tresko->context->windows)->Command2; }};
    const Window viewer{&LastPagesAfterDeletionsTest::shownByViewer,
                        [](LastPagesAfterDeletionsTest& t) { return loadedViewer(t.tresko->context->windows)->Command2; },
                        [](LastPagesAfterDeletionsTest& t) { return loadedViewer(t.tresko->context->windows)->Command1; }};
    struct Case {
        const char* what;
        int photos;
        int left;
        Window window;
        // Brings the window to its last page and deletes photos there.
        std::function<void(LastPagesAfterDeletionsTest&)> deleteOnLastPage;
        Shown newLastPage;
        Shown pageBefore;  // the new last page again when there is none before it
    };
    const Case cases[] = {
        {"the one photo of the search's last page, in the data editor", 25, 24, search,
         [](LastPagesAfterDeletionsTest& t) {
             Search* search = t.searchOnLastPage("25 to 25 of 25");
             ASSERT_TRUE(search);
             t.deleteLastPhotoInTheDataEditor(search->Command5);  // Edit
         },
         {"1 to 24 of 24", years(1, 24)}, {"1 to 24 of 24", years(1, 24)}},
        {"the whole last page of the search, by the batch editor", 28, 24, search,
         [](LastPagesAfterDeletionsTest& t) {
             Search* search = t.searchOnLastPage("25 to 28 of 28");
             ASSERT_TRUE(search);
             for (int slot = 0; slot < 4; ++slot) click(search->Image1[slot]);
             ASSERT_EQ(search->Command14->text(), "Clear Selection (4)");
             ASSERT_TRUE(test::inModalDialog<BatchEdit>(search->Command11, [](BatchEdit& batch) { click(batch.Command5); }));
         },
         {"1 to 24 of 24", years(1, 24)}, {"1 to 24 of 24", years(1, 24)}},
        {"the one photo of the search's third page, in the data editor", 49, 48, search,
         [](LastPagesAfterDeletionsTest& t) {
             Search* search = t.searchOnLastPage("49 to 49 of 49");
             ASSERT_TRUE(search);
             t.deleteLastPhotoInTheDataEditor(search->Command5);
         },
         {"25 to 48 of 48", years(25, 48)}, {"1 to 24 of 48", years(1, 24)}},
        {"the one photo of the viewer's last page, in the data editor", 9, 8, viewer,
         [](LastPagesAfterDeletionsTest& t) {
             Viewer* viewer = t.viewLastPage("Page 3 of 3");
             ASSERT_TRUE(viewer);
             t.deleteLastPhotoInTheDataEditor(viewer->Command3);  // Edit All
         },
         {"Page 2 of 2", years(5, 8)}, {"Page 1 of 2", years(1, 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openAlbum(c.photos);
        c.deleteOnLastPage(*this);
        ASSERT_EQ(tresko->context->data.AlbumDB.scalar("SELECT COUNT(*) FROM PhotoAlbum").toInt(), c.left);
        EXPECT_EQ(c.window.shown(*this), c.newLastPage);
        // Back a page, forward again to the last, and past it.
        const bool onlyPage = c.pageBefore == c.newLastPage;
        answers.messages.clear();
        click(c.window.previousPage(*this));
        EXPECT_EQ(c.window.shown(*this), c.pageBefore);
        click(c.window.nextPage(*this));
        EXPECT_EQ(c.window.shown(*this), c.newLastPage);
        click(c.window.nextPage(*this));
        EXPECT_EQ(c.window.shown(*this), c.newLastPage);
        std::vector<QString> refusals;
        for (const Message& message : answers.messages) refusals.push_back(message.text);
        EXPECT_EQ(refusals, std::vector<QString>(onlyPage ? 3 : 1, "No More Records!"));
    }
}

}  // namespace
