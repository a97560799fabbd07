// The moments inside the album's writes at which a program can be stopped (killed, or the
// power gone) with the album and its files at their most divided. A test watches them to
// stop the program there, as a kill would, and then checks what the next start makes of it.
#pragma once

#include <functional>

namespace tresko {

enum class WriteStep {
    PlacingRecorded,     // a new photo's files are recorded as being placed, none placed yet
    ThumbnailPlaced,     // its thumbnail has its name, its photo not yet
    PhotoPlaced,         // both files have their names, the row is not added yet
    RowAdded,            // the row is added, the record of the placing not yet cleared
    DeletionCommitted,   // deleted rows are committed, their files not removed yet
    FileRemoved,         // one more of a deletion's files removed
    ReplacingRecorded,   // a photo's two new files are written and recorded, neither renamed yet
    PhotoReplaced,       // the photo is renamed over, its thumbnail not yet
    ThumbnailReplaced,   // both renamed over, the record not cleared yet
    SoundFileMade,       // a copied sound's half-made file is made, still empty
    SoundWritten,        // the new sound is whole under its half-made name
    SoundPlaced,         // it has its name, the target's sounds under other names not yet removed
};

using WriteStepWatcher = std::function<void(WriteStep)>;

// Sets (or, with none, clears) what is told of each step reached, in the thread that writes.
void watchWriteSteps(WriteStepWatcher watcher);
void reachWriteStep(WriteStep step);

}  // namespace tresko
