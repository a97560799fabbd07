/*
 * Opens the data editor from the Build Album menu item, from the start page's Build button, and
 * for photos that other windows hand over through context.openers.editPhotos. Both build routes go
 * through openOnWholeAlbum. It saves the open row, reopens rsPhotoAlbum on the whole album and
 * positions it with a step given by the caller. Only then does it call showDataEditor.
 * showDataEditor reuses the editor that the window registry holds under "DBeditor", or creates
 * one. wireDataEditor must run once the main window exists, because it stores editPhotos and
 * connects the menu item and the start page's signal.
 */
#include "editing/data_editor_openers.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <QPushButton>

#include <functional>

#include "editing/data_editor.h"
#include "platform/db/db_error.h"
#include "platform/message_box.h"
#include "shell/app_context.h"
#include "shell/main_window.h"
#include "shell/start_page.h"

namespace tresko {

namespace {

const QString kBuildingCaption = QStringLiteral("Building Master Album");

}  // namespace

DBeditor* loadedDataEditor(const WindowRegistry& windows) {
    return qobject_cast<DBeditor*>(windows.find(QStringLiteral("DBeditor")));
}

DBeditor* showDataEditor(AppContext& context, MDIForm1& mainWindow, const QString& caption, EditorScope scope) {
    DBeditor* editor = loadedDataEditor(context.windows);
    // An editor already in the registry is reused and told to ShowEditorRecord; otherwise a new
    // one is built on the context.
    if (editor) editor->ShowEditorRecord();
    else editor = new DBeditor(context);
    editor->setWindowTitle(caption);
    mainWindow.showToolWindow(editor);
    // Both buttons are enabled only for WholeAlbum scope, so a ChosenPhotos editor has both
    // disabled. Command13 also needs a scanPhotos opener to be set.
    const bool adding = scope == EditorScope::WholeAlbum;
    editor->Command1->setEnabled(adding);
    editor->Command13->setEnabled(adding && static_cast<bool>(context.openers.scanPhotos));
    return editor;
}

namespace {

// Reopens rsPhotoAlbum on the whole album, places it and shows the editor on it.
void openOnWholeAlbum(AppContext& context, MDIForm1& mainWindow, const std::function<void(db::Recordset&)>& place) {
    db::Recordset& photos = context.data.rsPhotoAlbum;
    try {
        // What an open editor still holds for its row is kept first, or the user is told.
        if (photos.isOpen()) photos.saveRow();
        context.data.openWholeAlbum();
        // place runs only if openWholeAlbum succeeded. A DbError from saving, reopening or placing
        // shows a warning and returns before gViewFrom changes or any editor is shown.
        place(photos);
    } catch (const db::DbError& error) {
        showMessage(&mainWindow, error.message(), QStringLiteral("Build Album"), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    context.state.gViewFrom = QStringLiteral("DBeditor");
    showDataEditor(context, mainWindow, kBuildingCaption, EditorScope::WholeAlbum);
}

}  // namespace

void openBuildAlbum(AppContext& context, MDIForm1& mainWindow) {
    CloseOtherWindows(context.windows);
    // The recordset argument is not used here: the position is chosen by
    // moveToFirstPhotoWithoutYear on the album data.
    openOnWholeAlbum(context, mainWindow, [&context](db::Recordset&) { context.data.moveToFirstPhotoWithoutYear(); });
}

void openBuildFromStartPage(AppContext& context, MDIForm1& mainWindow) {
    // Unlike Build Album, the other windows stay open and only the filter is cleared.
    openOnWholeAlbum(context, mainWindow, [](db::Recordset& photos) { photos.clearFilter(); });
}

void wireDataEditor(AppContext& context, MDIForm1& mainWindow) {
    // The lambda holds references to context and mainWindow, so both must outlive every later call
    // of editPhotos.
    context.openers.editPhotos = [&context, &mainWindow](const QString& caption) {
        showDataEditor(context, mainWindow, caption, EditorScope::ChosenPhotos);
    };
    mainWindow.mnuBuildAlbum->setEnabled(true);
    QObject::connect(mainWindow.mnuBuildAlbum, &QAction::triggered, &mainWindow,
                     [&context, &mainWindow] { openBuildAlbum(context, mainWindow); });
    if (Startup* page = mainWindow.startPage()) {
        QObject::connect(page, &Startup::buildClicked, &mainWindow,
                         [&context, &mainWindow] { openBuildFromStartPage(context, mainWindow); });
    }
}

}  // namespace tresko
