// The scan window's picture together with its selection, and what the window's buttons do
// to them: corrections and turns of the whole picture or of the marked region only, the
// crop to the selection, what a save takes and leaves, and the marks of saved areas.
#pragma once

#include <QColor>
#include <QImage>

#include <vector>

#include "platform/overlay/scan_selection.h"

namespace tresko::overlay {

enum class Correction { AutoLevels, Brighter, Darken, Soften, Sharpen };
enum class Turn { Flip, RotateRight, RotateLeft };

// An area already saved as a photo, shown over the picture but never part of it: blue when
// a plain rectangle was saved, grey when a corrected or turned region was.
struct SavedMark {
    Bounds bounds;
    QColor colour;
    friend bool operator==(const SavedMark&, const SavedMark&) = default;
};

class ScanPicture {
public:
    // Works on the window's selection, which lives at least as long as this.
    explicit ScanPicture(ScanSelection& selection);

    // A new picture (a scan, or the photo being edited): the selection's clamps follow its
    // size and the marks of the previous picture go.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    const std::vector<SavedMark>& savedMarks() const { return marks_; }

    // With nothing marked the whole picture changes; otherwise a plain rectangle becomes a
    // region image first and only its pixels change, each time on the result of the last.
    void correct(Correction correction);
    // The same for the turns. True when the view must be re-fitted (refitLayout): a quarter
    // turn of the whole picture.
    bool turn(Turn turn);
    // Cuts the picture down to the selection (clamped into the picture), a region image's own
    // pixels taking its place first; afterwards nothing is marked. Nothing when nothing is marked.
    void cropToSelection();

    // "Save Selected" and "Cut And Save As New": the pixels of the marked region, a plain
    // rectangle converted first; null when nothing is marked.
    QImage regionToSave();
    // After the region was saved (or not): when saved, the area is marked and the selection
    // rectangle comes back from the backup layer (one pixel wider on the left and top, two on
    // the right and bottom), ready to be moved to the next region. A corrected or turned
    // region that was not saved keeps its changes; a rectangle converted only for the save
    // comes back the same way, unmarked.
    void regionSaved(bool saved);
    // "Update Photo": the picture with a region image's pixels in their place; a plain
    // rectangle is not part of it.
    QImage pictureToUpdate() const;

private:
    // The region image, or null while the selection is a plain rectangle or nothing.
    Item* region() const;
    // The copy rectangle on the backup layer, which holds the region's place and its kind.
    const Item* copyRectangle() const;
    QImage withRegion(const Item& region, const Bounds& at) const;

    ScanSelection& selection_;
    SelectionOverlay& overlay_;
    QImage picture_;
    std::vector<SavedMark> marks_;
};

// The degrees the picture operations turn by for each turn: positive counter-clockwise.
int turnDegrees(Turn turn);

}  // namespace tresko::overlay
