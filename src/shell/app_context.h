// What every window of a running Tresko reaches: its program folder, the album's data,
// the album store, the loaded windows, context help and the program-wide state.
#pragma once

#include <functional>

class QWidget;

#include "platform/program_folder.h"
#include "album/album_data.h"
#include "album/album_store.h"
#include "shell/context_help.h"
#include "album/photo_paths.h"
#include "album/program_state.h"
#include "output/mail/page_mail.h"
#include "shell/window_registry.h"

namespace tresko {

class PrintablePage;

// Ways into windows, and the hand-offs between them, set when src/app wires the windows:
// a window reaches another only through these, never through its header.
struct WindowOpeners {
    std::function<void()> findPhoto;  // the data editor's Find Photo: the search window
    std::function<void(const QString& criteria)> viewSearchResults;  // the search window's View
    // The data editor on rsPhotoAlbum's current row as its opener prepared it: the photos of a
    // search or of an album, to which no photo can be added.
    std::function<void(const QString& caption)> editPhotos;
    // The batch editor, modal, on the selected results of the search with these criteria.
    std::function<void(const QString& searchCriteria, QWidget* parent)> batchEdit;
    // The zoom window on rsZoom's current row.
    std::function<void(const QString& caption)> zoomPhotos;
    // A photo's sound, played by the open viewer so that its album music pauses meanwhile;
    // false when no viewer is open to play it.
    std::function<bool(const QString& soundPath)> playOverAlbumMusic;
    // Ends that sound when the viewer still plays it.
    std::function<void(const QString& soundPath)> endPhotoSound;
    // The sub-album editor, for the data editor ("DBeditor"), the search ("Search") or the
    // viewer ("Viewer", with the AlbumID of the album it shows; 0 otherwise).
    std::function<void(const QString& opener, int albumShown, QWidget* parent)> editSubAlbums;
    // The scan window, modal, for the data editor's tag ("Scan" or "edit"); onClose runs as it
    // closes (the editor shows its current row again).
    std::function<void(const QString& editorTag, QWidget* parent, const std::function<void()>& onClose)> scanPhotos;
    // The audio dialog, modal, for a photo (tag "picture") or a sub-album (any other tag);
    // setCaption writes the opener's caption after an attach (true) or a removal (false).
    std::function<void(const QString& tag, QWidget* parent, const std::function<void(bool hasSound)>& setCaption)> addAudio;
    // The print dialog, modal, for the page of the window named by tag ("Editor", "Zoom",
    // "Search" or "Viewer").
    std::function<void(const QString& tag, PrintablePage& page, QWidget* parent)> print;
    // The e-mail window, modal, on what the viewer's page shows.
    std::function<void(const ViewerPage& page, QWidget* parent)> emailPage;
    // The web export dialog, modal: File > Export Album... and the start page's Export.
    std::function<void(QWidget* parent)> exportAlbum;
    // The page designer, a tool window: File > Design Export...
    std::function<void()> designExport;
};

struct AppContext {
    explicit AppContext(const QString& programFolder)
        : folder(programFolder), store(folder, data), paths(folder), help(data.rsHelp, windows) {
        for (db::Recordset* browse : {&state.rsSearch, &state.rsViewer, &state.rsZoom})
            browse->setConnection(&data.AlbumDB);
    }

    ProgramFolder folder;
    AlbumData data;
    AlbumStore store;
    PhotoPaths paths;
    ProgramState state;
    WindowRegistry windows;
    ContextHelp help;
    WindowOpeners openers;
    // The drive the Add Audio window plays audio CDs from (a device or a CD image); empty
    // for the machine's first CD drive.
    QString audioCdDrive;
};

}  // namespace tresko
