// The scan window's selection on the overlay: set-up, the reactions to the overlay's
// events, the button's placement and the region conversion.
#include "platform/overlay/scan_selection.h"

#include <QScopedValueRollback>

#include "platform/imaging/picture.h"

namespace tresko::overlay {

ScanSelection::ScanSelection(SelectionOverlay& overlay, QObject* parent) : QObject(parent), overlay_(overlay) {
    // Connected before the button is appended, so the button's own Added event reaches added(),
    // which is the only place buttonSeq_ is recorded.
    connect(&overlay_, &SelectionOverlay::annotate, this, &ScanSelection::onAnnotate);
    backupLayer_ = overlay_.createLayer();
    selectionLayer_ = overlay_.createLayer();
    overlay_.setRectangleDefaults(selectionLayer_, RectangleDefaults{true, Qt::yellow, QColor(255, 0, 0)});
    overlay_.setCurrentLayer(selectionLayer_);
    appendButton();
}

void ScanSelection::appendButton() {
    Item button;
    button.type = Tool::Button;
    button.penWidth = 2;
    button.text = kClose;
    overlay_.append(button);
    // Set after append because added() switches every append to the pointer tool; the start and
    // resetSelectionLayer() both want the rectangle tool for the next selection.
    overlay_.setTool(Tool::Rectangle);
}

void ScanSelection::resetSelectionLayer() {
    // deleteAll() does not reset the layer's sequence counter, so the new button gets a fresh
    // sequence and added() records it as buttonSeq_.
    overlay_.deleteAll(selectionLayer_);
    overlay_.setCurrentLayer(selectionLayer_);
    appendButton();
}

void ScanSelection::setPictureSize(QSize pixels) { picture_ = pixels; }

// A factor that is not positive is ignored: the button's size is divided by it.
void ScanSelection::setZoom(double factor) {
    if (factor > 0) zoom_ = factor;
}

void ScanSelection::setPointer(Pointer pointer) {
    pointer_ = pointer;
    emit stateChanged();
}

// The button always sits on the selection layer, so a second item (rectangle or region image)
// means a selection.
bool ScanSelection::hasSelection() const { return overlay_.itemCount(selectionLayer_) >= 2; }

bool ScanSelection::selectionIsRectangle() const {
    // A conversion appends the region image, and added() then sets lastTool_ to Image, so this
    // turns false once a rectangle is converted.
    return hasSelection() && overlay_.currentLayer() == selectionLayer_ && lastTool_ == Tool::Rectangle;
}

Bounds ScanSelection::selectionBounds() const { return overlay_.itemRect(selectionLayer_, selSeq_); }

Bounds ScanSelection::pictureBounds() const { return {0, 0, picture_.width(), picture_.height()}; }

// At zoom 2 with selection right 100 and bottom 50, the button becomes (roundHalfEven(77.5) = 78,
// 50, 100, 60); at zoom 1 it becomes (55, 50, 100, 70).
void ScanSelection::placeButton(bool newFont) {
    Item* button = overlay_.item(selectionLayer_, buttonSeq_);
    if (!button) return;
    if (newFont) button->fontPoints = kDefaultFontPoints / zoom_;
    const Bounds selection = selectionBounds();
    overlay_.setItemRect(selectionLayer_, buttonSeq_,
                         {roundHalfEven(selection.right - 45.0 / zoom_), selection.bottom, selection.right,
                          roundHalfEven(selection.bottom + 20.0 / zoom_)});
}

void ScanSelection::onAnnotate(Event type, int sequence) {
    switch (type) {
    case Event::Added: added(sequence); break;
    case Event::Moved: moved(); break;
    case Event::Selected: selected(sequence); break;
    }
}

void ScanSelection::styleAsSelection(int sequence) {
    Item* rectangle = overlay_.item(selectionLayer_, sequence);
    if (!rectangle) return;
    rectangle->highlightFill = false;
    rectangle->transparent = true;
    rectangle->penWidth = 1;
    rectangle->penColor = QColor(255, 0, 0);
    emit overlay_.changed();
}

// Runs for every append on any layer: drawn rectangles, the button, the copy rectangle, the region
// image and pasted items.
void ScanSelection::added(int sequence) {
    const int layer = overlay_.currentLayer();
    const Tool type = overlay_.itemType(layer, sequence);
    const bool onSelectionLayer = layer == selectionLayer_;
    // reverting_ skips the clamp: a pasted copy rectangle such as (-1, -1, 102, 52) for a region
    // at the picture's corner would otherwise be cut back to the picture.
    if (onSelectionLayer && type == Tool::Rectangle && !reverting_) {
        // Only what lies on the picture can be marked: a click without a drag, or a drag
        // wholly off the picture, marks nothing.
        const Bounds drawn = overlay_.itemRect(layer, sequence);
        // On a 200 x 100 picture, a drag to (150, 80, 260, 120) keeps (150, 80, 200, 100).
        const Bounds kept = drawn.intersected(pictureBounds());
        if (kept.isEmpty()) {
            // selSeq_, lastTool_ and the rectangle tool stay as they were, so the user can simply
            // draw again.
            overlay_.deleteItem(layer, sequence);
            return;
        }
        if (kept != drawn) overlay_.setItemRect(layer, sequence, kept);
    }
    selSeq_ = sequence;
    lastTool_ = type;
    if (onSelectionLayer && type == Tool::Rectangle) {
        styleAsSelection(sequence);
        overlay_.setItemText(selectionLayer_, buttonSeq_, kClose);
        placeButton(true);
    }
    if (onSelectionLayer && type != Tool::Button) overlay_.setItemSelected(layer, sequence, true);
    if (type == Tool::Button) buttonSeq_ = selSeq_;
    // Every append leaves the pointer tool, so callers that want the rectangle tool set it
    // afterwards.
    overlay_.setTool(Tool::Pointer);
    setPointer(Pointer::Arrow);
}

void ScanSelection::moved() {
    // Called after the overlay has already moved the item. It clamps the selection item (selSeq_),
    // whichever item was dragged.
    if (!hasSelection()) return;
    const Bounds selection = selectionBounds();
    int left = selection.left;
    int top = selection.top;
    if (top < 0) top = 0;
    if (left < 0) left = 0;
    // On a 200-wide picture, a 50-wide selection dropped at left 180 is pulled back to left 150.
    if (left + selection.width() > picture_.width()) left = picture_.width() - selection.width();
    if (top + selection.height() > picture_.height()) top = picture_.height() - selection.height();
    // Moved only when a clamp changed something, so an in-bounds drag raises no extra change.
    if (left != selection.left || top != selection.top) overlay_.moveItem(selectionLayer_, selSeq_, left, top);
    placeButton(false);
}

void ScanSelection::selected(int sequence) {
    const int layer = overlay_.currentLayer();
    if (overlay_.itemType(layer, sequence) != Tool::Button) return;
    // userClickedItem() selected the button before raising the event, and the button must not stay
    // selected.
    overlay_.setItemSelected(layer, buttonSeq_, false);
    // The caption chooses what a click does: "Close" drops a plain rectangle, and anything else
    // reverts a region image.
    if (overlay_.itemText(layer, buttonSeq_) == kClose) {
        clearSelection();
        return;
    }
    restoreRectangle();
}

void ScanSelection::restoreRectangle() {
    // With the backup layer emptied by a rescan there is nothing to bring back: the
    // region image simply goes.
    if (overlay_.itemCount(backupLayer_) == 0) {
        clearSelection();
        return;
    }
    // The region image goes first. selectAll() and cut() then move every backup item to the
    // clipboard, which leaves the backup layer empty.
    overlay_.deleteItem(selectionLayer_, selSeq_);
    overlay_.setCurrentLayer(backupLayer_);
    overlay_.selectAll(backupLayer_);
    overlay_.cut();
    overlay_.setCurrentLayer(selectionLayer_);
    {
        const QScopedValueRollback keepBounds(reverting_, true);
        // The paste appends the copy rectangle, and added() makes it selSeq_ with lastTool_
        // Rectangle, the "Close" caption and a placed button.
        overlay_.paste();
    }
    overlay_.setItemSelected(selectionLayer_, selSeq_, true);
    styleAsSelection(selSeq_);
}

void ScanSelection::clearSelection() {
    // Right after the button is appended, selSeq_ equals buttonSeq_, and deleting it would remove
    // the button.
    if (selSeq_ != buttonSeq_) overlay_.deleteItem(selectionLayer_, selSeq_);
    overlay_.setTool(Tool::Rectangle);
    // The button hides by taking empty bounds. It is not deleted, so buttonSeq_ stays valid.
    overlay_.setItemRect(selectionLayer_, buttonSeq_, {});
    setPointer(Pointer::Cross);
}

void ScanSelection::convertRegion(const QImage& picture, ConversionFor purpose) {
    if (!selectionIsRectangle()) return;
    // A rectangle left beside a smaller rescanned picture marks nothing on it.
    const Bounds region = selectionBounds().intersected(pictureBounds());
    if (region.isEmpty()) {
        clearSelection();
        return;
    }
    overlay_.deleteItem(selectionLayer_, selSeq_);

    overlay_.setCurrentLayer(backupLayer_);
    Item copy;
    copy.type = Tool::Rectangle;
    copy.penWidth = 0;
    copy.highlightFill = true;
    // regionSaved() reads this fill to tell a conversion made only for a save from a correction or
    // turn.
    copy.fillColor = purpose == ConversionFor::Save ? kSaveFill : kCorrectionFill;
    copy.bounds = {region.left - 1, region.top - 1, region.right + 2, region.bottom + 2};
    overlay_.append(copy);
    // added() has just made the copy rectangle selSeq_, so this deselects the copy. The image's
    // append then moves selSeq_ to the image.
    overlay_.setItemSelected(backupLayer_, selSeq_, false);

    overlay_.setCurrentLayer(selectionLayer_);
    Item image;
    image.type = Tool::Image;
    image.bounds = region;
    image.image = picture.copy(region.left, region.top, region.width(), region.height());
    overlay_.append(image);
    overlay_.setItemSelected(selectionLayer_, selSeq_, true);

    if (purpose == ConversionFor::Correction) overlay_.setItemText(selectionLayer_, buttonSeq_, kRevert);
    if (purpose != ConversionFor::Save) overlay_.setTool(Tool::Pointer);
    emit stateChanged();
}

}  // namespace tresko::overlay
