// A program folder with the installed page template and a sub-album of ten photos to
// export: people with positions (one of them malformed), photos with and without year,
// event, place and description (one holding a script, quotes and letters beyond ASCII),
// pictures landscape, portrait and square, one photo on a photo CD, sounds of the album, of
// a photo and of the CD, a missing thumbnail, and a membership whose photo is gone.
#pragma once

#include <QDir>
#include <QTemporaryDir>

#include <stdexcept>

#include "album/album_queries.h"
#include "album/web_album_rows.h"
#include "output/export/folder_copy.h"
#include "output/export/web_album_export.h"
#include "platform/program_folder.h"
#include "support/album_fixture.h"
#include "support/pictures.h"
#include "support/sounds.h"

namespace tresko::test {

// The page template as the build installs it.
inline bool installPageTemplate(const QString& programFolder) {
    QString error;
    return copyFolderInto(QStringLiteral(TRESKO_BUILD_DIR "/export/template"), QDir(programFolder).filePath("export/template"), &error);
}

class WebAlbumFixture {
public:
    static constexpr int kAlbumId = 1;
    static constexpr int kEmptyAlbumId = 2;
    static constexpr int kPhotos = 10;
    static inline const QString kAlbumName = QStringLiteral("Trip: Rome.");
    static inline const QString kDescription =
        QStringLiteral("<script>alert(\"hi\")</script> Tom's \"café\" — Ćevapi & čaj");

    WebAlbumFixture() : program(album.folder.root()) {
        if (!installPageTemplate(album.folder.root())) throw std::runtime_error("the page template was not installed");
        for (const char* sub : {"Photos", "Thumbnails", "Audio"}) QDir(cd.path()).mkpath(sub);
        db::Connection& db = album.connection;
        db.execute("INSERT INTO Events (EventName) VALUES ('Wedding'), ('Škola & co')");
        db.execute("INSERT INTO Places (PlaceName) VALUES ('Lake Bled'), ('Café <Zora>')");
        db.execute("INSERT INTO Appearances (AppearancesNames, relationID) VALUES ('Anna', 0), ('Đuro Čolić', 0), "
                   "('Bob \"Bobby\" <B>', 0)");
        db.execute("INSERT INTO SubAlbums (AlbumName) VALUES (?), ('Empty')", {kAlbumName});
        for (int n = 1; n <= kPhotos; ++n) {
            const QString id = pictureId(n);
            db.execute("INSERT INTO PhotoAlbum (PictureID, Year, EventID, PlaceID) VALUES (?, ?, 1, 1)", {id, 1990 + n});
            // Positions 0 to 9 in the album, but photos 3 and 4 share one: the key decides.
            db.execute("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (1, ?, ?)", {id, n == 4 ? 2 : n - 1});
            const QString stem = QStringLiteral("%1.jpg").arg(n, 5, 10, QLatin1Char('0'));
            const QString root = n == kPhotos ? cd.path() : album.folder.root();
            writeJpeg(QDir(root).filePath("Photos/" + stem), pictureSize(n).width(), pictureSize(n).height(),
                      QColor::fromHsv(n * 30, 160, 200));
            if (n != 6) writeJpeg(QDir(root).filePath("Thumbnails/" + stem), 73, 55);
        }
        db.execute("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (1, 'HD00099', 10)");
        db.execute("UPDATE PhotoAlbum SET NamesInPhoto = '001,002,003,', NamesCords = '002-0123X0456,003-12a4X0456,', "
                   "Description = ? WHERE PictureID = 'HD00001'",
                   {kDescription});
        db.execute("UPDATE PhotoAlbum SET Year = NULL, EventID = NULL, PlaceID = NULL WHERE PictureID = 'HD00002'");
        db.execute("UPDATE PhotoAlbum SET EventID = NULL, PlaceID = 2 WHERE PictureID = 'HD00004'");
        db.execute("UPDATE PhotoAlbum SET NamesInPhoto = '001,', NamesCords = '001-2880X1440,' WHERE PictureID = 'HD00007'");
        db.execute("UPDATE PhotoAlbum SET EventID = 2, PlaceID = NULL WHERE PictureID = 'HD00008'");
        writeWav(album.folder.path("Audio/00003.wav"), 200);
        writeWav(QDir(cd.path()).filePath("Audio/00005.wav"), 200);
        writeWav(album.folder.path("Audio/A1.wav"), 200);
    }

    // HD00001 to HD00009 and, on the photo CD, CD00010.
    static QString pictureId(int n) {
        return QStringLiteral("%1%2").arg(n == kPhotos ? "CD" : "HD").arg(n, 5, 10, QLatin1Char('0'));
    }

    // Landscape, portrait and square pictures, larger and smaller than every limit.
    static QSize pictureSize(int n) {
        static const QSize sizes[] = {{1600, 1200}, {600, 800}, {700, 700}, {900, 500}, {400, 300},
                                      {500, 900},  {1000, 750}, {640, 480}, {300, 300}, {800, 600}};
        return sizes[n - 1];
    }

    VolumeLister volumes() const { return volumesWith(cd.path()); }

    WebAlbumJob job(int optimisation = 0, int albumId = kAlbumId) {
        return jobFor(album.connection, destination.path(), cd.path(), optimisation, albumId);
    }

    // The job over a fixture's album, from its connection and folders: also for a child
    // process that works on a fixture its parent made.
    static WebAlbumJob jobFor(db::Connection& connection, const QString& destination, const QString& cd, int optimisation,
                              int albumId = kAlbumId) {
        WebAlbumJob job;
        job.albumId = albumId;
        job.albumName = albumId == kAlbumId ? kAlbumName : QStringLiteral("Empty");
        job.destination = destination;
        job.optimisation = optimisation;
        job.photos = readWebAlbumPhotos(connection, albumId);
        job.people = queries::peopleNames(connection);
        job.volumes = volumesWith(cd);
        return job;
    }

    static VolumeLister volumesWith(const QString& cd) {
        return [cd] { return std::vector<Volume>{{cd, "PHOTOS", true, true}}; };
    }

    // Where the album of kAlbumName is written.
    QString exportFolder() const { return QDir(destination.path()).filePath("trip-_rome"); }
    QString exported(const QString& relative) const { return QDir(exportFolder()).filePath(relative); }

    AlbumFixture album;
    ProgramFolder program;
    QTemporaryDir cd;
    QTemporaryDir destination;
};

}  // namespace tresko::test
