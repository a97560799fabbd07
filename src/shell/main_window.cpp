/*
 * Runs the program's main frame: an MDI area with the start page kept behind every tool window,
 * the menu bar, and the View Albums items kept in step with the sub-album recordset. The
 * constructor builds the menus and registers the window with the context. load opens the shared
 * recordsets, adds the start page and the album items, and must succeed before the window is of
 * use. openAlbum fills rsViewer and hands it to the opener set by setViewerOpener. closeEvent
 * waits while dialogs run, closes the tool windows, then runs the store's shutdown once.
 */
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QTimer>

#include <set>
#include <vector>

#include "album/album_queries.h"
#include "output/printing/printable_page.h"
#include "platform/db/db_error.h"
#include "platform/default_program.h"
#include "platform/message_box.h"
#include "platform/open_dialogs.h"
#include "platform/progress_window.h"
#include "platform/twips.h"
#include "shell/about_box.h"
#include "shell/album_list.h"
#include "shell/app_context.h"
#include "shell/help_window.h"
#include "shell/start_page.h"

namespace tresko {

namespace {

// Sets the object name on each entry so that every menu item can be found by name.
QAction* menuItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QAction* separator(QMenu* menu, const char* name) {
    QAction* line = menu->addSeparator();
    line->setObjectName(QString::fromLatin1(name));
    return line;
}

}  // namespace

// Doubles each ampersand so Qt shows it literally instead of taking it as a mnemonic; "Tom & Ann"
// becomes "Tom && Ann". The handler in loadSubAlbumItem turns it back.
QString menuCaption(const QString& text) {
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

MDIForm1::MDIForm1(AppContext& context, QWidget* parent) : QMainWindow(parent), context_(context) {
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Tresko"));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    mdiArea_->setBackground(QColor(128, 128, 128));
    setCentralWidget(mdiArea_);
    // Resizes of the viewport reach eventFilter, which lays the start page out again.
    mdiArea_->viewport()->installEventFilter(this);
    resize(1024, 700);
    createMenus();
    // A close that comes inside dialogs waits for each to return from its exec().
    watchModalLoops();
    context_.windows.add(this);
    // The help object is given mnuHelp, the check item that Show Help toggles.
    context_.help.setMainWindow(this, mnuHelp);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* frame) {
        // The start page stays behind the other windows and hides the Help window.
        if (frame && frame == startFrame_) {
            startFrame_->lower();
            // As when another window closes: the tool window left in front stays in use.
            if (activateFrontToolWindow()) return;
            if (HelpWindow* help = context_.help.loadedHelpWindow()) help->hide();
        } else if (frame && frame->widget()) {
            // A tool window's activation: context help with the window's title.
            const QVariant title = frame->widget()->property("helpTitle");
            if (title.isValid()) context_.help.ShowWindowHelp(title.toString());
        }
    });
}

// The Edit menu is never added to the menu bar. The Master Album item (id 0) is made here, before
// load adds the sub-albums; since viewerOpener_ is still empty, it starts disabled.
void MDIForm1::createMenus() {
    mnuFile = menuBar()->addMenu(QStringLiteral("File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuExport = menuItem(mnuFile, "mnuExport", QStringLiteral("Export Album..."));
    mnuDesignExport = menuItem(mnuFile, "mnuDesignExport", QStringLiteral("Design Export..."));
    mnuLine1 = separator(mnuFile, "mnuLine1");
    mnuPrint = menuItem(mnuFile, "mnuPrint", QStringLiteral("Print..."));
    mnuLine3 = separator(mnuFile, "mnuLine3");
    mnuQuit = menuItem(mnuFile, "mnuQuit", QStringLiteral("Quit"));

    mnuTools = menuBar()->addMenu(QStringLiteral("Tools"));
    mnuTools->setObjectName(QStringLiteral("mnuTools"));
    mnuBuildAlbum = menuItem(mnuTools, "mnuBuildAlbum", QStringLiteral("Build Album"));
    mnuSearch = menuItem(mnuTools, "mnuSearch", QStringLiteral("Search Photos"));
    mnuView = mnuTools->addMenu(QStringLiteral("View Albums"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    loadSubAlbumItem(0, QStringLiteral("Master Album"));

    mnuMainHelp = menuBar()->addMenu(QStringLiteral("Help"));
    mnuMainHelp->setObjectName(QStringLiteral("mnuMainHelp"));
    mnuStart = menuItem(mnuMainHelp, "mnuStart", QStringLiteral("Getting Started"));
    mnuHelp = menuItem(mnuMainHelp, "mnuHelp", QStringLiteral("Show Help"));
    mnuHelp->setCheckable(true);
    mnuLine4 = separator(mnuMainHelp, "mnuLine4");
    mnuAbout = menuItem(mnuMainHelp, "mnuAbout", QStringLiteral("About Tresko"));

    mnuEdit = new QMenu(QStringLiteral("Edit"), this);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuRemove = menuItem(mnuEdit, "mnuRemove", QStringLiteral("Remove From Sub-Album"));

    // Their windows are not part of the program yet.
    for (QAction* later : {mnuExport, mnuDesignExport, mnuPrint, mnuBuildAlbum, mnuSearch, mnuRemove}) later->setEnabled(false);

    connect(mnuExport, &QAction::triggered, this, &MDIForm1::openExport);
    // If the context supplies no design-export opener, the item does nothing.
    connect(mnuDesignExport, &QAction::triggered, this, [this] {
        if (context_.openers.designExport) context_.openers.designExport();
    });
    connect(mnuQuit, &QAction::triggered, this, &QWidget::close);
    connect(mnuPrint, &QAction::triggered, this, &MDIForm1::printActiveWindow);
    connect(mnuStart, &QAction::triggered, this, &MDIForm1::openGettingStarted);
    connect(mnuHelp, &QAction::triggered, this, &MDIForm1::toggleShowHelp);
    connect(mnuAbout, &QAction::triggered, this, [this] {
        // The About box lives on the stack and is destroyed when exec returns.
        frmAbout about(this);
        about.exec();
    });
}

// Returns false only when the shared recordsets cannot be opened; a failure while reading the
// sub-album list is reported, and load still returns true.
bool MDIForm1::load() {
    if (!context_.store.openSharedRecordsets(askWith(this))) return false;
    startPage_ = new Startup(context_);
    startFrame_ = mdiArea_->addSubWindow(startPage_, Qt::FramelessWindowHint);
    // The frame is filtered so that eventFilter sees its z-order changes and can send it back
    // behind the tool windows.
    startFrame_->installEventFilter(this);
    context_.windows.add(startPage_);
    connect(startPage_, &Startup::exitClicked, this, &QWidget::close);
    connect(startPage_, &Startup::exportClicked, this, &MDIForm1::openExport);
    connect(startPage_, &Startup::albumChosen, this, [this](int albumId) {
        // The album chosen opens under the grid's current text; with no viewer opener set, nothing
        // happens.
        if (viewerOpener_) openAlbum(albumId, startPage_->MSFlexGrid1->text());
    });
    startFrame_->show();
    // Laid out once for the current viewport; later resizes come through eventFilter.
    layOutStartPage();

    db::Recordset& albums = context_.data.rsSubAlbums;
    try {
        // Walking with moveFirst and moveNext leaves the shared cursor at EOF; syncSubAlbumItems
        // reads by index instead.
        if (albums.recordCount() > 0) {
            albums.moveFirst();
            while (!albums.eof()) {
                loadSubAlbumItem(albums.value(QStringLiteral("AlbumID")).toInt(),
                                 albums.value(QStringLiteral("albumName")).toString());
                albums.moveNext();
            }
        }
    } catch (const db::DbError& error) {
        showMessage(this, error.message(), QStringLiteral("View Albums"), MessageButtons::Ok, MessageIcon::Warning);
    }
    // Connected only after the first fill, so later changes reach syncSubAlbumItems.
    connect(&context_.data.notifier, &AlbumNotifier::subAlbumsChanged, this, &MDIForm1::syncSubAlbumItems);
    return true;
}

void MDIForm1::openExport() {
    if (context_.openers.exportAlbum) context_.openers.exportAlbum(this);
}

void MDIForm1::layOutStartPage() {
    if (!startFrame_) return;
    const QSize area = mdiArea_->viewport()->size();
    const double width = pixelsToTwips(area.width());
    const double height = pixelsToTwips(area.height());
    // A viewport of 1000 twips wide or less, or 1500 high or less, leaves the start page where it
    // is. Otherwise Startup::layOut gives its place in twips, used for the frame, with the page
    // filling it from (0,0).
    if (height <= 1500 || width <= 1000) return;
    const QRect place = twipsToPixels(startPage_->layOut(width, height));
    startFrame_->setGeometry(place);
    startPage_->setGeometry(0, 0, place.width(), place.height());
    startFrame_->lower();
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* event) {
    // The resize step: the client area decides the start page's place.
    if (watched == mdiArea_->viewport() && event->type() == QEvent::Resize) layOutStartPage();
    // The frame raises the page it activates, as when another window closes: the start
    // page goes straight back behind the tool windows.
    if (watched == startFrame_ && event->type() == QEvent::ZOrderChange && !loweringStartPage_) {
        loweringStartPage_ = true;
        startFrame_->lower();
        loweringStartPage_ = false;
    }
    return QMainWindow::eventFilter(watched, event);
}

QString MDIForm1::activeChildName() const {
    const QMdiSubWindow* active = mdiArea_->activeSubWindow();
    return active && active->widget() ? active->widget()->objectName() : QString();
}

void MDIForm1::bringToFront() {
    // A minimised frame comes back maximised, not at its earlier size.
    if (isMinimized()) showMaximized();
    show();
    raise();
    activateWindow();
}

// An id already present only gets a new caption, so a repeated load or sync never duplicates an
// item.
void MDIForm1::loadSubAlbumItem(int albumId, const QString& name) {
    if (mnuSubAlbums.count(albumId)) {
        recaptionSubAlbumItem(albumId, name);
        return;
    }
    QAction* item = mnuView->addAction(menuCaption(name));
    item->setObjectName(QStringLiteral("mnuSubAlbums(%1)").arg(albumId));
    item->setData(albumId);
    item->setEnabled(static_cast<bool>(viewerOpener_));
    // The lambda keeps the name from creation, but when triggered it prefers the item's current
    // text with && turned back to &. A renamed album therefore opens under its new name; "Tom &&
    // Ann" gives "Tom & Ann".
    connect(item, &QAction::triggered, this, [this, albumId, name = name] {
        CloseOtherWindows(context_.windows);
        const QAction* self = mnuSubAlbums.count(albumId) ? mnuSubAlbums.at(albumId) : nullptr;
        openAlbum(albumId, self ? QString(self->text()).replace(QStringLiteral("&&"), QStringLiteral("&")) : name);
    });
    mnuSubAlbums[albumId] = item;
}

void MDIForm1::unloadSubAlbumItem(int albumId) {
    const auto found = mnuSubAlbums.find(albumId);
    // The Master Album item (id 0) is never removed, and an unknown id is ignored.
    if (albumId == 0 || found == mnuSubAlbums.end()) return;
    mnuView->removeAction(found->second);
    found->second->deleteLater();
    mnuSubAlbums.erase(found);
}

void MDIForm1::recaptionSubAlbumItem(int albumId, const QString& name) {
    const auto found = mnuSubAlbums.find(albumId);
    if (found != mnuSubAlbums.end()) found->second->setText(menuCaption(name));
}

// Reads rsSubAlbums by index, leaving its cursor alone. order starts with 0, so the Master Album
// is kept and placed first. On a database error the items loaded so far stay, and nothing is
// removed or reordered.
void MDIForm1::syncSubAlbumItems() {
    const db::Recordset& albums = context_.data.rsSubAlbums;
    std::vector<int> order{0};
    try {
        for (int i = 0; i < albums.recordCount(); ++i) {
            const int albumId = albums.valueAt(i, QStringLiteral("AlbumID")).toInt();
            loadSubAlbumItem(albumId, albums.valueAt(i, QStringLiteral("albumName")).toString());
            order.push_back(albumId);
        }
    } catch (const db::DbError& error) {
        showMessage(this, error.message(), QStringLiteral("View Albums"), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // Example: items {0,3,5}, recordset holding 5 then 7: order is {0,5,7}, item 7 is added, 3 is
    // unloaded, and the menu ends as Master Album, 5, 7.
    const std::set<int> held(order.begin(), order.end());
    std::vector<int> gone;
    for (const auto& [albumId, item] : mnuSubAlbums)
        if (!held.count(albumId)) gone.push_back(albumId);
    // The ids are gathered first and removed afterwards, because unloadSubAlbumItem erases from
    // the map being walked.
    for (int albumId : gone) unloadSubAlbumItem(albumId);
    // The order of the start: "Master Album", then the sub-albums as rsSubAlbums holds them, so
    // that a new or renamed album stands in its place rather than last.
    for (int albumId : order) {
        QAction* item = mnuSubAlbums.at(albumId);
        // Removing an action and adding it again puts it at the end, so this loop rebuilds the
        // menu in the sequence of order.
        mnuView->removeAction(item);
        mnuView->addAction(item);
    }
}

void MDIForm1::setViewerOpener(ViewerOpener opener) {
    viewerOpener_ = std::move(opener);
    // Items made before an opener existed started disabled; this brings every item in line.
    for (const auto& [albumId, item] : mnuSubAlbums) item->setEnabled(static_cast<bool>(viewerOpener_));
}

// Only an empty sub-album is refused; an empty Master Album goes through. The values 30 to 60
// follow one another with no work between.
bool MDIForm1::openAlbum(int albumId, const QString& albumName) {
    ProgressWindow progress;
    progress.setCaption(QStringLiteral("Processing Album, Please Wait"));
    progress.setValue(0);
    progress.showNow();
    ProgramState& state = context_.state;
    try {
        // The album is read beside the viewer's photos: an open viewer keeps the photos it
        // shows until it is shown on others.
        db::Recordset photos;
        photos.setConnection(&context_.data.AlbumDB);
        if (albumId == 0) {
            progress.setValue(10);
            photos.open(queries::masterAlbumByYear());
        } else {
            progress.setValue(20);
            const AlbumQuery subAlbum = queries::subAlbumPhotos(albumId);
            photos.open(subAlbum.sql, subAlbum.params);
            if (photos.recordCount() == 0) {
                progress.close();
                showMessage(this, QStringLiteral("There are no photos in this album\nPlease select another one."),
                            QStringLiteral("View Album"));
                return false;
            }
        }
        for (int value : {30, 40, 50, 60}) progress.setValue(value);
        state.gViewFrom = QStringLiteral("Viewer");
        // rsViewer is replaced only after the query has succeeded and the sub-album is known to
        // hold photos, so a failure leaves the viewer's photos as they were.
        state.rsViewer.cloneFrom(photos);
    } catch (const db::DbError& error) {
        progress.close();
        showMessage(this, error.message(), QStringLiteral("View Album"), MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    if (startPage_) startPage_->hideAlbumList();
    progress.setValue(100);
    progress.close();
    // For id 0 albumName is ignored; album "Trip" gives "Viewing Album: Trip".
    const QString caption = albumId == 0 ? QStringLiteral("Viewing Master Album")
                                         : QStringLiteral("Viewing Album: ") + albumName;
    if (viewerOpener_) viewerOpener_(albumId, caption);
    return true;
}

QMdiSubWindow* MDIForm1::addToolWindow(QWidget* window) {
    QMdiSubWindow* frame = mdiArea_->addSubWindow(window);
    // The frame deletes itself when closed; the registration in context_.windows is what
    // closeEvent checks to see whether the window has gone.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    context_.windows.add(window);
    frame->move(0, 0);
    return frame;
}

bool MDIForm1::activateFrontToolWindow() {
    const QList<QMdiSubWindow*> frames = mdiArea_->subWindowList(QMdiArea::StackingOrder);
    // Walks from the top of the stacking order, skipping the start page and hidden frames.
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
        if (*frame != startFrame_ && (*frame)->isVisible()) {
            mdiArea_->setActiveSubWindow(*frame);
            return true;
        }
    }
    return false;
}

void MDIForm1::showToolWindow(QWidget* window) {
    // A window already inside an MDI frame reuses that frame; a new frame gets a title and a close
    // button only.
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!frame) {
        frame = addToolWindow(window);
        frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    }
    frame->move(0, 0);
    frame->show();
    frame->raise();
    mdiArea_->setActiveSubWindow(frame);
    window->show();
}

void MDIForm1::toggleShowHelp() {
    // The item has already changed its tick.
    context_.help.placeHelpWindow();
    HelpWindow* help = context_.help.helpWindow();
    // While the start page is active, the Help window's visibility is left alone even though the
    // tick has changed.
    if (activeChildName() != QLatin1String("Startup")) help->setVisible(!help->isVisible());
    activateWindow();
}

// Printing needs all three: the active child is a PrintablePage, its object name maps to a layout,
// and a print opener exists. Lacking any one gives the same message. For example, an active
// "DBeditor" prints with layout "Editor".
void MDIForm1::printActiveWindow() {
    // The windows that print, by name, and the layout each prints in.
    static const QHash<QString, QString> layouts = {{QStringLiteral("DBeditor"), QStringLiteral("Editor")},
                                                    {QStringLiteral("Zoom"), QStringLiteral("Zoom")},
                                                    {QStringLiteral("Search"), QStringLiteral("Search")},
                                                    {QStringLiteral("Viewer"), QStringLiteral("Viewer")}};
    const QMdiSubWindow* active = mdiArea_->activeSubWindow();
    QWidget* window = active ? active->widget() : nullptr;
    auto* page = dynamic_cast<PrintablePage*>(window);
    const QString tag = window ? layouts.value(window->objectName()) : QString();
    if (!page || tag.isEmpty() || !context_.openers.print) {
        showMessage(this, QStringLiteral("You can print only from the: Build, Search, View or Zoom Album"),
                    QStringLiteral("Print"), MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    context_.openers.print(tag, *page, this);
}

void MDIForm1::openGettingStarted() {
    const QString page = context_.folder.path(QStringLiteral("help/GettingStarted.html"));
    const auto tell = [this, page](const QString& reason) {
        showMessage(this,
                    QStringLiteral("The Getting Started page could not be opened: %1.\n\nYou will find it at %2; open it "
                                   "with a web browser.")
                        .arg(reason, QDir::toNativeSeparators(page)),
                    QStringLiteral("Getting Started"), MessageButtons::Ok, MessageIcon::Warning);
    };
    // A missing file is reported before nav is tried; nav reports its own failures through the
    // same tell, which gives the reason and the path.
    if (!QFileInfo::exists(page)) return tell(QStringLiteral("the file is missing"));
    nav(page, this, tell);
}

void MDIForm1::endSession() {
    // No one is there to answer once the session ends: each question open now, or asked from
    // now on by the closing windows and the exit, is answered as its Cancel or No would be.
    rejectOpenDialogs();
    // The timer is made once and keeps rejecting every 50 ms for the rest of the run, so dialogs
    // shown after this call are caught too.
    if (!laterQuestions_) {
        laterQuestions_ = new QTimer(this);
        connect(laterQuestions_, &QTimer::timeout, this, [] { rejectOpenDialogs(); });
        laterQuestions_->start(kLaterQuestionsMs);
    }
    // Qt drops a close asked for inside the window's own: that close goes on.
    if (!closing_) close();
}

void MDIForm1::closeEvent(QCloseEvent* event) {
    // Once shutdown has run, later closes are accepted at once, so the store's shutDown runs at
    // most once.
    if (shutDownDone_) {
        event->accept();
        return;
    }
    const QScopedValueRollback closing(closing_, true);
    // A close that arrives inside a dialog (the session ending, Ctrl+C) ends the dialogs as their
    // Cancel would and comes back once every dialog's exec() has returned, a dialog that hid
    // itself and goes on with its work included: a window closed inside a dialog would be
    // deleted under that dialog's code. Nor does it run from the events a progress window
    // processes in passing, under the work it shows (the exit's own among them).
    rejectOpenDialogs();
    if (closeMustWait()) {
        event->ignore();
        // Only one retry is queued, 20 ms later; it calls close again, which repeats the waiting
        // check.
        if (!closeRetryQueued_) {
            closeRetryQueued_ = true;
            QTimer::singleShot(kCloseRetryMs, this, [this] {
                closeRetryQueued_ = false;
                close();
            });
        }
        return;
    }
    // The tool windows close first, each through its own closing step.
    CloseOtherWindows(context_.windows);
    // Any registered window still present other than this one and the start page cancels the whole
    // close.
    for (QWidget* window : context_.windows.windows()) {
        if (window != this && window != startPage_) {  // it refused to close
            event->ignore();
            return;
        }
    }
    emit exitStarting();
    ProgressWindow progress;
    shutDownSucceeded_ = context_.store.shutDown(progress, askWith(this));
    // Set even when shutDown fails, and the close is accepted either way; shutDownSucceeded_ keeps
    // the outcome.
    shutDownDone_ = true;
    event->accept();
}

}  // namespace tresko
