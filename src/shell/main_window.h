// The main window MDIForm1: the frame that holds the start page and the tool windows,
// with the menus that lead to every task. Loading it opens the shared recordsets;
// closing it closes its windows and compacts and backs up the album.
#pragma once

#include <QMainWindow>

#include <functional>
#include <map>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;

namespace tresko {

struct AppContext;
class Startup;

class MDIForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit MDIForm1(AppContext& context, QWidget* parent = nullptr);

    QMenu* mnuFile;
    QAction* mnuExport;
    QAction* mnuDesignExport;
    QAction* mnuLine1;
    QAction* mnuPrint;
    QAction* mnuLine3;
    QAction* mnuQuit;
    QMenu* mnuTools;
    QAction* mnuBuildAlbum;
    QAction* mnuSearch;
    QMenu* mnuView;  // "View Albums"
    std::map<int, QAction*> mnuSubAlbums;  // by AlbumID; 0 is "Master Album"
    QMenu* mnuMainHelp;
    QAction* mnuStart;
    QAction* mnuHelp;  // "Show Help", a check item
    QAction* mnuLine4;
    QAction* mnuAbout;
    QMenu* mnuEdit;  // never shown in the menu bar: the sub-album editor's context menu
    QAction* mnuRemove;

    // The load step; false when the program cannot go on.
    bool load();
    QMdiArea* mdiArea() const { return mdiArea_; }
    Startup* startPage() const { return startPage_; }
    // The object name of the active child window, empty when none is active.
    QString activeChildName() const;
    // Brings the window to the front for a second start of the program.
    void bringToFront();
    // The session ends (SIGTERM) or Ctrl+C: closes as Quit does, with every question open
    // then or asked later (by the closing windows or the exit's own) answered as its Cancel or
    // No would be. Asked while the window is closing already, that close goes on.
    void endSession();
    // True once the exit compaction ran.
    bool shutDownDone() const { return shutDownDone_; }
    // True when that compaction and backup succeeded (the user has been told otherwise).
    bool shutDownSucceeded() const { return shutDownSucceeded_; }

    // View Albums items, kept in step with the sub-albums.
    void loadSubAlbumItem(int albumId, const QString& name);
    void unloadSubAlbumItem(int albumId);
    void recaptionSubAlbumItem(int albumId, const QString& name);
    // Brings the items in step with rsSubAlbums: new albums added, names followed, deleted
    // albums removed.
    void syncSubAlbumItems();

    // Shows an album in the viewer: the viewer's own part of opening an album.
    using ViewerOpener = std::function<void(int albumId, const QString& caption)>;
    void setViewerOpener(ViewerOpener opener);
    // Prepares rsViewer on an album and hands it to the viewer, with the progress shown.
    // False (after telling the user) when a sub-album holds no photo.
    bool openAlbum(int albumId, const QString& albumName);

    // Places a tool window in the frame at the top left, registered as loaded.
    QMdiSubWindow* addToolWindow(QWidget* window);
    // Shows a tool window at the top left and in front, adding it first when it is new.
    void showToolWindow(QWidget* window);

signals:
    // The exit's compaction and backup are about to run.
    void exitStarting();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void layOutStartPage();
    void toggleShowHelp();
    void openGettingStarted();
    // Print...: the print dialog for the active window when it is one that prints.
    void printActiveWindow();
    // The web export's dialog, for File > Export Album... and the start page's Export.
    void openExport();
    // Activates the tool window in front; false when none is open.
    bool activateFrontToolWindow();

    AppContext& context_;
    QMdiArea* mdiArea_;
    Startup* startPage_ = nullptr;
    QMdiSubWindow* startFrame_ = nullptr;
    ViewerOpener viewerOpener_;
    bool loweringStartPage_ = false;
    bool shutDownDone_ = false;
    bool shutDownSucceeded_ = false;
    // A close put off is tried again once, whatever number of closes came meanwhile.
    bool closeRetryQueued_ = false;
    // Inside closeEvent, where Qt drops any further close of the window.
    bool closing_ = false;
    // Once the session ends, answers each question as it shows.
    QTimer* laterQuestions_ = nullptr;
    static constexpr int kLaterQuestionsMs = 50;
    static constexpr int kCloseRetryMs = 20;
};

// A menu caption that shows the text as it is ("&" included).
QString menuCaption(const QString& text);

}  // namespace tresko
