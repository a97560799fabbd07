-- The album database of a new installation: Data/Photo_Album.db.
-- Name columns declare no collation, so that the sqlite3 tool and any SQLite browser can
-- sort, compare and change them: the program names its NAMES collation (locale-aware,
-- case-insensitive) in its own queries. Their uniqueness is kept by NOCASE indexes,
-- which any SQLite tool can check.
-- Generated keys never come back after a delete (AUTOINCREMENT): a sub-album's sound
-- file and a person's number in the photos must not pass to a new row.

CREATE TABLE PhotoAlbum (
    PictureID    TEXT NOT NULL PRIMARY KEY CHECK (length(PictureID) = 7),
    Year         INTEGER,
    EventID      INTEGER,
    PlaceID      INTEGER,
    Description  TEXT,
    NamesInPhoto TEXT,
    NamesCords   TEXT
);
CREATE INDEX PhotoAlbum_Year ON PhotoAlbum (Year);
CREATE INDEX PhotoAlbum_EventID ON PhotoAlbum (EventID);
CREATE INDEX PhotoAlbum_PlaceID ON PhotoAlbum (PlaceID);

CREATE TABLE Events (
    EventID   INTEGER PRIMARY KEY AUTOINCREMENT,
    EventName TEXT NOT NULL CHECK (length(EventName) BETWEEN 1 AND 20)
);
CREATE UNIQUE INDEX Events_EventName ON Events (EventName COLLATE NOCASE);

CREATE TABLE Places (
    PlaceID   INTEGER PRIMARY KEY AUTOINCREMENT,
    PlaceName TEXT NOT NULL CHECK (length(PlaceName) BETWEEN 1 AND 20)
);
CREATE UNIQUE INDEX Places_PlaceName ON Places (PlaceName COLLATE NOCASE);

CREATE TABLE Appearances (
    AppearancesID    INTEGER PRIMARY KEY AUTOINCREMENT CHECK (AppearancesID <= 999),
    AppearancesNames TEXT NOT NULL CHECK (length(AppearancesNames) BETWEEN 1 AND 20),
    AFirstName       TEXT,
    ALastName        TEXT,
    BirthDate        TEXT,
    BirthYear        INTEGER,
    relationID       INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX Appearances_AppearancesNames ON Appearances (AppearancesNames COLLATE NOCASE);

CREATE TABLE SubAlbums (
    AlbumID     INTEGER PRIMARY KEY AUTOINCREMENT,
    AlbumName   TEXT NOT NULL CHECK (length(AlbumName) <= 20),
    Description TEXT CHECK (Description IS NULL OR length(Description) <= 1000)
);

CREATE TABLE SubAlbumPhotos (
    AlbumID INTEGER NOT NULL,
    PhotoID TEXT NOT NULL,
    "Index" INTEGER
);
CREATE UNIQUE INDEX SubAlbumPhotos_AlbumID ON SubAlbumPhotos (AlbumID, PhotoID);
CREATE INDEX SubAlbumPhotos_PhotoID ON SubAlbumPhotos (PhotoID);

-- Changes to the album's files that were begun but maybe not finished when the program
-- stopped; the next start finishes each one. 'remove': the file of a deleted photo, which
-- goes only while no row keeps it. 'place': a file given its photo's name before the row
-- was added; it goes when no row came, unless Temp (the half-made file it was placed from)
-- shows that the name was another file's. 'replace': Temp, finished, is renamed over File.
-- File and Temp lie under the program folder, with '/' between the names.
CREATE TABLE PendingFiles (
    File   TEXT NOT NULL,
    KeptBy TEXT NOT NULL,  -- the PictureID whose row keeps the file; for a sound, the photo number
    Action TEXT NOT NULL CHECK (Action IN ('remove', 'place', 'replace')),
    Temp   TEXT
);

-- Web albums being exported: each is written whole beside its place (Place.new, the earlier
-- album waiting in Place.old while the new one takes the place). Recorded before the export
-- touches the disk and cleared once nothing of it is left beside the place; the next start
-- finishes or undoes what a stopped export left. Place is a full path: it may lie anywhere.
CREATE TABLE PendingExports (
    Place TEXT NOT NULL
);
