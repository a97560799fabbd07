// The files SQLite makes beside an album in WAL mode (-wal and -shm), as a start found them:
// a start that is refused takes away those it made, so that the user finds the album's
// folder as it was, and a later start, the user's or another's, is not stopped by them.
#pragma once

#include <QString>

namespace tresko {

class AlbumSideFiles {
public:
    // Notes which of the files are there now, before the album is opened.
    explicit AlbumSideFiles(const QString& album);

    // Removes the files that were not there when noted: a -shm, and a -wal that holds
    // nothing. Only while no connection has the album open (this process's own closed
    // first), found by taking every lock SQLite takes; when another holds one, they stay.
    void removeMade() const;

private:
    QString album_;
    bool hadWal_;
    bool hadShm_;
};

}  // namespace tresko
