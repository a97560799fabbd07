// The album's record of changes to its files that were begun and may not have been
// finished (the program killed, the power gone), and of the web albums being exported:
// kept in the album itself, so that it is written in the same transaction as the rows it
// goes with, and finished at the next start.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tresko {

namespace db {
class Connection;
}
class ProgramFolder;

enum class PendingAction {
    Remove,   // a deleted photo's file: it goes while no row keeps it
    Place,    // a file given a new photo's name before its row: it goes if no row came
    Replace,  // a finished file to be renamed over its photo's file
};

struct PendingFile {
    QString file;    // full path
    QString keptBy;  // the PictureID whose row keeps the file; for a sound, the photo number
    QString temp;    // full path of the file it is placed or replaced from; empty for Remove
};

// Records the files, inside the caller's transaction when one is open. Throws DbError.
void recordPendingFiles(db::Connection& album, const ProgramFolder& folder, PendingAction action,
                        const std::vector<PendingFile>& files);

// Clears the record of the files once their change is done. Throws DbError.
void clearPendingFiles(db::Connection& album, const ProgramFolder& folder, PendingAction action, const QStringList& files);

// Finishes every recorded change, at the start, before anything else writes: a deleted
// photo's files go, a new photo's files whose row never came go, a replacement is renamed
// over its file. A change that cannot be finished stays recorded for the next start; its
// file and reason are returned. Throws DbError when the record cannot be read.
QStringList finishPendingFiles(db::Connection& album, const ProgramFolder& folder);

// The half-made files the record still needs, which the start must leave in place.
QStringList pendingTemps(db::Connection& album, const ProgramFolder& folder);

// The places of web albums being exported (full paths): recorded before an export touches
// the disk, cleared once nothing of it is left beside its place. Throw DbError.
void recordPendingExport(db::Connection& album, const QString& place);
void clearPendingExport(db::Connection& album, const QString& place);
QStringList pendingExports(db::Connection& album);

}  // namespace tresko
