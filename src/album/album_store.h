// The album's life on disk: opening it at start (or restoring it from the backup) and
// bringing an album of an earlier build up to date, opening the help database, and compacting it into the backup and back at every exit.
#pragma once

#include <QString>

#include <functional>

#include "album/album_compaction.h"
#include "album/album_migration.h"
#include "platform/message.h"

namespace tresko {

class AlbumData;
class ProgramFolder;

// The moments of the exit at which a test can make it fail.
enum class ExitStep { CloseAlbum, Compact };

class AlbumStore {
public:
    AlbumStore(const ProgramFolder& folder, AlbumData& data) : folder_(folder), data_(data) {}

    // Makes the Backup folder, opens the album (or offers the restore), finishes the changes
    // to the album's files a killed session left part way, and opens the help database.
    // False when the program must stop; the user has been told why.
    bool start(const Ask& ask);

    // Opens the six shared recordsets. False, after a message, when one fails.
    bool openSharedRecordsets(const Ask& ask);

    // Closes the album and compacts it into the backup and back, showing the progress.
    // True when both files were written; on failure the album stays as it was and the
    // user is told.
    bool shutDown(ProgressReport& progress, const Ask& ask);

    using ExitFault = std::function<void(ExitStep)>;
    void setExitFault(ExitFault fault) { exitFault_ = std::move(fault); }
    void setCompactionFault(CompactionFault fault) { compactionFault_ = std::move(fault); }
    void setMigrationFault(MigrationFault fault) { migrationFault_ = std::move(fault); }
    // How many times a start has checked the whole album file, for tests.
    int albumChecks() const { return albumChecks_; }

private:
    // The whole-file check is left out for an album untouched since a clean exit.
    bool openAlbum(const Ask& ask, bool untouchedSinceCleanExit);
    bool restoreFromBackup(const Ask& ask);
    // Finishes what a session stopped part way left of its changes to the album's files.
    // False, after a message and with the album closed, when the album cannot be written.
    bool finishUnfinishedWrites(const Ask& ask, bool untouchedSinceCleanExit);
    // Migrates the open album when an earlier build made it, after making sure a backup
    // exists. False, after a message and with the album closed as it was, on failure.
    bool migrateOldAlbum(const Ask& ask);
    // Renames the file aside under a new name and returns it; empty when it could not be moved.
    QString setAsideDamagedAlbum(const QString& path);

    const ProgramFolder& folder_;
    AlbumData& data_;
    ExitFault exitFault_;
    CompactionFault compactionFault_;
    MigrationFault migrationFault_;
    int albumChecks_ = 0;
};

}  // namespace tresko
