// Turning picture files into new photos of the album. Each photo enters whole or not at
// all: its thumbnail and photo files are made beside their final names, renamed into
// place, and only then its row is added. Pictures are decoded and encoded on worker
// threads; numbering, rows and progress stay in list order on the calling thread.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tresko {

class AlbumData;
class PhotoPaths;
class ProgramFolder;

struct ImportOptions {
    bool moveSources = false;   // "Move Files": delete each source once its photo is safe, unless it is read-only
    bool reduceLarge = false;   // "Reduce size for images over 300k"
    QSize previewBox;           // when set, each picture also comes back fitted into it
};

// A source that was not added, and why: the kind of fault decides what the user is told to do.
struct NotAdded {
    enum class Fault {
        Source,    // the file itself: not a picture, damaged, too large, one of the album's own
        Writing,   // the album's folders could not take its files
        DiskFull,  // the disk that holds them is full
    };
    QString source;
    QString reason;  // in a few words, as the user is told ("damaged", "the disk ... is full (...)")
    Fault fault = Fault::Source;
};

// The lines of the final message that name each source not added and why (a long list cut
// so that it still fits the screen), then what to do about them where the user can do
// something. Empty when every source was added.
QString notAddedText(const std::vector<NotAdded>& notAdded);

struct ImportCallbacks {
    // As each source is handled, with its index in the list and its preview (decoded by
    // the worker with the thumbnail, so the calling thread decodes nothing).
    std::function<void(int index, const QString& source, const QImage& preview)> progress;
    // A source that could not be added, and why; the import goes on with the next one.
    std::function<void(const NotAdded& notAdded)> failed;
    // The import must stop (no more photo numbers, the album refused a photo: the next would
    // fare no better); the message says why, which sources were not added, and whether any were.
    std::function<void(const QString& message)> stopped;
};

// Adds the sources in list order to rsPhotoAlbum, open on the whole album in PictureID
// order as the data editor holds it, and returns how many were added. rsPhotoAlbum ends
// on the row added last. Sources in the album's own Photos and Thumbnails folders are
// refused.
int importPhotos(AlbumData& data, const PhotoPaths& paths, const QStringList& sources, const ImportOptions& options,
                 const ImportCallbacks& callbacks);

// Whether a file or folder is one of the album's own Photos and Thumbnails folders or
// lies within them.
bool isInAlbumFolders(const ProgramFolder& folder, const QString& path);

// Deletes the half-made files that imports and sounds' writes cut short left in the album's
// Photos, Thumbnails and Audio folders, except those still needed (by the album's record of
// unfinished changes). Only at start, while no such write can be running.
void removeHalfMadeLeftovers(const ProgramFolder& folder, const QStringList& needed);

// Whether a source is loaded as a JPEG and copied byte for byte: its name ends in
// "jpg" or "JPG", exactly these two forms.
bool isJpegByName(const QString& path);

}  // namespace tresko
