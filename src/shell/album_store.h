// The album's life on disk: opening it at start (or restoring it from the backup),
// opening the help database, and compacting it into the backup and back at every exit.
#pragma once

#include <QString>

#include <functional>

#include "shell/album_compaction.h"

class QWidget;

namespace tresko {

class AlbumData;
class ProgramFolder;
class ProgressWindow;

// The moments of the exit at which a test can make it fail.
enum class ExitStep { CloseAlbum, Compact };

class AlbumStore {
public:
    AlbumStore(const ProgramFolder& folder, AlbumData& data) : folder_(folder), data_(data) {}

    // Makes the Backup folder, opens the album (or offers the restore) and the help
    // database. False when the program must stop; the user has been told why.
    bool start(QWidget* parent = nullptr);

    // Opens the six shared recordsets. False, after a message, when one fails.
    bool openSharedRecordsets(QWidget* parent = nullptr);

    // Closes the album and compacts it into the backup and back, showing the progress.
    // True when both files were written; on failure the album stays as it was and the
    // user is told.
    bool shutDown(ProgressWindow& progress, QWidget* parent = nullptr);

    using ExitFault = std::function<void(ExitStep)>;
    void setExitFault(ExitFault fault) { exitFault_ = std::move(fault); }
    void setCompactionFault(CompactionFault fault) { compactionFault_ = std::move(fault); }

private:
    bool openAlbum(QWidget* parent);
    bool restoreFromBackup(QWidget* parent);
    // Renames the file aside under a new name; false when it could not be moved.
    bool setAsideDamagedAlbum(const QString& path);

    const ProgramFolder& folder_;
    AlbumData& data_;
    ExitFault exitFault_;
    CompactionFault compactionFault_;
};

}  // namespace tresko
