// Compacting one album file into another without ever exposing a half-written file:
// the copy is written beside its target, synced, checked and only then renamed over it.
#pragma once

#include <QString>

#include <functional>

namespace tresko {

// The moments of a compaction at which a test can make it fail: before the copy is
// written, once written but not yet synced, before it is checked, once checked (before
// it takes the target's place), and once it has. The exit's write-back into the album
// reaches Write before its first page, WritingBack after each part of it but the last,
// Check once all is written (and on the disk, the system's copy dropped) and Replaced once
// it is checked. Check comes after the same drop for the copy into the backup.
enum class CompactionStep { Write, Sync, Check, Replace, Replaced, WritingBack };

using CompactionFault = std::function<void(CompactionStep, const QString& target)>;

// Writes a compacted copy of source to target. Throws DbError (target untouched) on failure.
void compactAlbum(const QString& source, const QString& target, const CompactionFault& fault = {});

// How far the exit's pair got: nothing replaced yet, the backup replaced by its checked
// copy, or the album too (its write-back committed, its check still to come).
enum class ExitProgress { NothingReplaced, BackupReplaced, AlbumReplaced };

// The exit's pair: compacts the album into the backup, then writes that compacted copy
// back into the album file itself, which keeps its inode, owner and mode, so that a program
// that has the album open reads and writes what the exit left. The album is held against
// every other program from first to last; the backup is replaced only by a checked copy,
// and the album only in one transaction after it (a stop part way leaves the journal that
// puts the album back as it was), then the album as it is on the disk is checked.
// `progressed` runs as each file is replaced. Throws DbError; whatever was not yet replaced
// stays as it was.
void compactAlbumAndBack(const QString& album, const QString& backup, const std::function<void(ExitProgress)>& progressed,
                         const CompactionFault& fault = {});

// The temporary file a compaction into target writes first.
QString compactionTempPath(const QString& target);

// Removes temporary files an interrupted compaction left beside target.
void removeCompactionLeftovers(const QString& target);

// Writes the file to disk and drops the system's copy of its pages, so that what reads it
// next reads the disk. Throws DbError when it cannot be written.
void syncFile(const QString& path);

// Writes a folder's entries (a rename into it) to disk, where the file system allows it.
void syncFolder(const QString& folder);

// Runs PRAGMA quick_check (or integrity_check when full) on a file; empty when sound,
// otherwise the damage found. Throws DbError when the file cannot be checked for another
// reason (locked, unreadable, a full disk), which is no damage.
QString checkAlbumFile(const QString& path, bool full = false);

}  // namespace tresko
