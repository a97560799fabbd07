// Writing a sub-album as a web album: a folder under the destination that starts as a
// copy of the installation's page template and receives each photo's picture, thumbnail,
// sound and page, the album's sound, the filled index and control pages and Autorun.inf.
// The photos are worked on all cores; progress comes back in album order on the calling
// thread. Nothing on the disk is touched before the album and the template are known to be
// fit, and a folder of the user's holding files is never cleared. The album is written
// beside its place and takes it only once whole (a WholeFolder): an export that fails, is
// cancelled or is killed leaves an album exported there before as it was; what a killed
// one left beside the place is cleared by the next start (stopped_exports.h) or the next
// export to that place.
#pragma once

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

#include "album/web_album_rows.h"
#include "platform/volumes.h"

namespace tresko {

class ProgramFolder;

struct WebAlbumJob {
    int albumId = 0;
    QString albumName;    // as the sub-album is named
    QString destination;  // the folder the album's folder is made in
    int optimisation = 0; // the place of the chosen entry in the dialog's list; -1 for none
    std::vector<WebAlbumPhoto> photos;
    QHash<int, QString> people;  // screen names by number
    QSize previewBox;            // when valid, each photo also comes back fitted into it
    VolumeLister volumes = mountedVolumes;  // where the photo CD is looked for
};

// One photo done, in album order.
struct WebAlbumProgress {
    int position = 0;   // 1-based place in the album
    int count = 0;      // photos in the album
    QString photoFile;  // its file, "00012.jpg"
    QImage preview;     // fitted into the job's previewBox; null when none was asked or it has no picture
};

struct WebAlbumCallbacks {
    std::function<void(const WebAlbumProgress&)> progress;
    // Asked between photos; true stops the export.
    std::function<bool()> cancelled;
};

struct WebAlbumResult {
    enum class Outcome { Exported, Cancelled, Failed };
    Outcome outcome = Outcome::Failed;
    QString message;     // for Cancelled and Failed: what happened, as the user is told
    QString folderName;  // the album folder name, as the title makes it
    QString folder;      // the export folder on the disk
    QString indexPage;   // the index page in it
};

// Exports the job's photos, in the job's order. Call it off the GUI thread: it takes as
// long as the photos take.
WebAlbumResult exportWebAlbum(const ProgramFolder& programFolder, const WebAlbumJob& job, const WebAlbumCallbacks& callbacks);

// The folder the job's album is written to: its place.
QString webAlbumFolder(const WebAlbumJob& job);

// The installation's page template, empty when it holds no file.
QString webAlbumTemplate(const ProgramFolder& programFolder);

}  // namespace tresko
