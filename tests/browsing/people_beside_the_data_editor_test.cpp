// The windows that show a photo's people or offer people to look for, opened beside the
// data editor, which narrows its own people list to the family: each shows every person,
// and follows a person renamed or added in the people editor; the editor's list stays its own.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <ostream>

#include "browsing/search_openers.h"
#include "browsing/search_window.h"
#include "browsing/viewer_openers.h"
#include "browsing/viewer_window.h"
#include "browsing/zoom_openers.h"
#include "browsing/zoom_window.h"
#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "editing/people_editor.h"
#include "output/export_designer.h"
#include "platform/bound/bound_text.h"
#include "platform/bound/data_list.h"
#include "platform/db/statement.h"
#include "shell/start_page.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/modal_dialog.h"
#include "support/pictures.h"

using namespace tresko;

namespace {

QStringList namesIn(const QTableWidget* grid) {
    QStringList names;
    for (int row = 0; row < grid->rowCount(); ++row)
        if (const QTableWidgetItem* name = grid->item(row, 0)) names << name->text().trimmed();
    return names;
}

QStringList namesIn(const QListWidget* list) {
    QStringList names;
    for (int row = 0; row < list->count(); ++row) names << list->item(row)->text();
    return names;
}

// Anna and Bob are the family; Carl and Dora are Anna's, Eve is Bob's. HD00005, alone on the
// viewer's second page, shows Anna, Carl, Dora and Eve. The data editor is open on the album.
class DataEditorOpen : public ::testing::Test {
public:
    DataEditorOpen() : tresko({}, test::photoIds(5)) {
        db::Connection& album = tresko.context->data.AlbumDB;
        album.execute("INSERT INTO Appearances (AppearancesNames, relationID) VALUES "
                      "('Anna', 0), ('Bob', 0), ('Carl', 1), ('Dora', 1), ('Eve', 2)");
        album.execute("UPDATE PhotoAlbum SET Year = 1900 + CAST(substr(PictureID, 3) AS INTEGER)");
        album.execute("UPDATE PhotoAlbum SET NamesInPhoto = '001,003,004,005,' WHERE PictureID = 'HD00005'");
        for (const QString& id : test::photoIds(5)) test::writeJpeg(tresko.folder.path("Photos/" + id.mid(2) + ".jpg"), 80, 60);
        tresko.requeryShared();
        // The start page's Build leaves the windows opened after it open.
        QTest::mouseClick(tresko.window->startPage()->Image3, Qt::LeftButton);
        editor = loadedDataEditor(tresko.context->windows);
    }

    // What the editor's people list shows, and the family as the album holds it.
    QStringList editorList() {
        QStringList shown = namesIn(editor->DataList1);
        shown.sort();
        return shown;
    }
    QStringList family() {
        db::Statement rows(tresko.context->data.AlbumDB,
                           "SELECT AppearancesNames FROM Appearances WHERE relationID = 0 ORDER BY AppearancesNames");
        QStringList names;
        while (rows.step()) names << rows.column(0).toString();
        return names;
    }

    test::MainWindowFixture tresko;
    DBeditor* editor = nullptr;
};

struct WindowCase {
    const char* name;
    // Opens the window beside the editor and lets the program settle.
    void (*open)(DataEditorOpen&);
    // The people it shows or offers.
    QStringList (*shown)(DataEditorOpen&);
    QStringList before;
    // After Anna was renamed Grandma Anna and Newt added in the people editor.
    QStringList after;
};

void PrintTo(const WindowCase& window, std::ostream* out) {
    *out << window.name;
}

class PeopleBesideTheDataEditor : public DataEditorOpen,
                                  public ::testing::WithParamInterface<WindowCase> {};

Viewer* viewer(DataEditorOpen& t) {
    return loadedViewer(t.tresko.context->windows);
}

// Clicks where the window opens beside the editor, and lets what that set off run.
void openBy(QWidget* opener) {
    QTest::mouseClick(opener, Qt::LeftButton);
    QApplication::processEvents();
}

// The master album's viewer from the start page's list, on its second page (HD00005).
void openViewer(DataEditorOpen& t) {
    ASSERT_TRUE(t.tresko.viewFromStartPage(1, "Master Album"));
    ASSERT_TRUE(viewer(t));
    QTest::mouseClick(viewer(t)->Command1, Qt::LeftButton);
    ASSERT_EQ(viewer(t)->txtYear[0]->text(), "1905");
}

const QStringList kEveryone = {"Anna", "Bob", "Carl", "Dora", "Eve"};
const QStringList kEveryoneAfter = {"Bob", "Carl", "Dora", "Eve", "Grandma Anna", "Newt"};
const QStringList kInThePhoto = {"Anna", "Carl", "Dora", "Eve"};
const QStringList kInThePhotoAfter = {"Grandma Anna", "Carl", "Dora", "Eve"};

const WindowCase kWindows[] = {
    {"Viewer", openViewer, [](DataEditorOpen& t) { return namesIn(viewer(t)->gridNames[0]); }, kInThePhoto,
     kInThePhotoAfter},
    {"Zoom",
     [](DataEditorOpen& t) {
         openViewer(t);
         QTest::mouseClick(viewer(t)->Image1[0], Qt::LeftButton);
         QTest::mouseClick(viewer(t)->Command6, Qt::LeftButton);
         QApplication::processEvents();
     },
     [](DataEditorOpen& t) {
         Zoom* zoom = loadedZoom(t.tresko.context->windows);
         return zoom ? namesIn(zoom->gridNames) : QStringList{"no zoom"};
     },
     kInThePhoto, kInThePhotoAfter},
    {"SearchPeopleList", [](DataEditorOpen& t) { openBy(t.tresko.window->startPage()->Image4); },
     [](DataEditorOpen& t) {
         Search* search = loadedSearch(t.tresko.context->windows);
         return search ? namesIn(search->List3) : QStringList{"no search"};
     },
     kEveryone, kEveryoneAfter},
    {"PageDesignerPeople", [](DataEditorOpen& t) {
         t.tresko.window->mnuDesignExport->trigger();
         QApplication::processEvents();
     },
     [](DataEditorOpen& t) {
         auto* designer = qobject_cast<ExportDesigner*>(t.tresko.context->windows.find("ExportDesigner"));
         if (!designer) return QStringList{"no designer"};
         QStringList offered;
         for (int row = 1; row < designer->Combo1->count(); ++row) offered << designer->Combo1->itemText(row);
         return offered;
     },
     kEveryone, kEveryoneAfter},
};

TEST_P(PeopleBesideTheDataEditor, TheWindowShowsEveryPersonAndFollowsThePeopleEditor) {
    const WindowCase& window = GetParam();
    test::MessageRecorder messages;
    ASSERT_TRUE(editor);
    ASSERT_EQ(editorList(), QStringList({"Anna", "Bob"}));
    window.open(*this);
    EXPECT_EQ(window.shown(*this), window.before);
    EXPECT_EQ(editorList(), QStringList({"Anna", "Bob"})) << "the editor's own list";

    // Renamed and added in the people editor the data editor opens, the window left open.
    ASSERT_TRUE(editor->DataList1->selectBoundValue(1));
    test::inModalDialog<NamesManager>(editor->Command11, [](NamesManager& dialog) {
        dialog.txtAppearancesNames->setText("Grandma Anna");
        dialog.done();
    });
    setInputAnswerer([](const QString&, const QString&) -> std::optional<QString> { return QString("Newt"); });
    test::inModalDialog<NamesManager>(editor->Command19, [](NamesManager& dialog) { dialog.done(); });
    setInputAnswerer({});
    QApplication::processEvents();
    EXPECT_EQ(window.shown(*this), window.after);
    EXPECT_EQ(editorList(), family()) << "the editor's own list";
    EXPECT_EQ(editorList(), QStringList({"Bob", "Grandma Anna", "Newt"}));
    EXPECT_TRUE(messages.messages.empty()) << messages.messages.front().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, PeopleBesideTheDataEditor, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

}  // namespace
