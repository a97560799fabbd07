// The scan window's picture and selection under the correction, turn, crop and save buttons.
#include "platform/overlay/scan_picture.h"

#include <QPainter>
#include <QRect>

#include <algorithm>

#include "platform/imaging/picture_operations.h"

namespace tresko::overlay {

namespace {

// The fixed strength each correction button runs its operation with.
QImage corrected(const QImage& image, Correction correction) {
    switch (correction) {
    case Correction::AutoLevels: return imaging::autoLevels(image);
    case Correction::Brighter: return imaging::brightness(image, 10);
    case Correction::Darken: return imaging::brightness(image, -10);
    case Correction::Soften: return imaging::soften(image, 2);
    case Correction::Sharpen: return imaging::sharpen(image, 1);
    }
    return image;
}

QRect toRect(const Bounds& bounds) { return QRect(bounds.left, bounds.top, bounds.width(), bounds.height()); }

// A quarter turn counter-clockwise takes the pixel (x, y) of a picture `width` wide to
// (y, width - 1 - x); clockwise, of one `height` high, to (height - 1 - y, x).
Bounds turned(const Bounds& b, int degrees, QSize before) {
    const int w = before.width();
    const int h = before.height();
    switch (degrees) {
    case 90: return {b.top, w - b.right, b.bottom, w - b.left};
    case -90: return {h - b.bottom, b.left, h - b.top, b.right};
    default: return {w - b.right, h - b.bottom, w - b.left, h - b.top};
    }
}

}  // namespace

int turnDegrees(Turn turn) {
    switch (turn) {
    case Turn::Flip: return 180;
    case Turn::RotateRight: return -90;
    case Turn::RotateLeft: return 90;
    }
    return 0;
}

ScanPicture::ScanPicture(ScanSelection& selection) : selection_(selection), overlay_(selection.overlay()) {}

void ScanPicture::setPicture(const QImage& picture) {
    picture_ = picture;
    selection_.setPictureSize(picture_.size());
    marks_.clear();
}

Item* ScanPicture::region() const {
    Item* item = overlay_.item(selection_.selectionLayer(), selection_.selectionSequence());
    return item && item->type == Tool::Image ? item : nullptr;
}

const Item* ScanPicture::copyRectangle() const {
    const std::vector<Item>& backup = overlay_.items(selection_.backupLayer());
    return backup.empty() ? nullptr : &backup.back();
}

// The region image is drawn over the picture as the view shows it, stretched over `at`;
// nothing else of the overlay (frames, the button, the copy rectangle) reaches the picture.
QImage ScanPicture::withRegion(const Item& region, const Bounds& at) const {
    QImage result = picture_.format() == QImage::Format_RGB32 ? picture_
                                                               : picture_.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(toRect(at), region.image);
    painter.end();
    return result;
}

void ScanPicture::correct(Correction correction) {
    if (!selection_.hasSelection()) {
        picture_ = corrected(picture_, correction);
        return;
    }
    if (selection_.selectionIsRectangle()) selection_.convertRegion(picture_, ConversionFor::Correction);
    Item* image = region();
    if (!image) return;  // the rectangle marked nothing of the picture and went
    image->image = corrected(image->image, correction);
    emit overlay_.changed();
}

bool ScanPicture::turn(Turn turn) {
    const int degrees = turnDegrees(turn);
    const bool quarter = turn != Turn::Flip;
    if (!selection_.hasSelection()) {
        const QSize before = picture_.size();
        picture_ = imaging::rotate(picture_, degrees);
        selection_.setPictureSize(picture_.size());
        for (SavedMark& mark : marks_) mark.bounds = turned(mark.bounds, degrees, before);
        selection_.resetSelectionLayer();
        return quarter;
    }
    // A flip converts as a correction does (its button reads "Revert" at once); a quarter
    // turn moves the button itself and captions it then.
    if (selection_.selectionIsRectangle())
        selection_.convertRegion(picture_, quarter ? ConversionFor::Rotation : ConversionFor::Correction);
    Item* image = region();
    if (!image) return false;  // the rectangle marked nothing of the picture and went
    image->image = imaging::rotate(image->image, degrees);
    if (quarter) {
        // The upper left corner stays; the button takes 45 x 20 picture pixels, whatever the zoom.
        const Bounds old = image->bounds;
        const int right = old.left + old.height();
        const int bottom = old.top + old.width();
        const int layer = selection_.selectionLayer();
        overlay_.setItemRect(layer, selection_.selectionSequence(), {old.left, old.top, right, bottom});
        overlay_.setItemRect(layer, selection_.buttonSequence(), {right - 45, bottom, right, bottom + 20});
        overlay_.setItemText(layer, selection_.buttonSequence(), kRevert);
        overlay_.setTool(Tool::Pointer);
    }
    emit overlay_.changed();
    return false;
}

void ScanPicture::cropToSelection() {
    if (!selection_.hasSelection()) return;
    const int layer = selection_.selectionLayer();
    const int sequence = selection_.selectionSequence();
    const Bounds marked = overlay_.itemRect(layer, sequence);
    Bounds clamped = marked;
    if (clamped.top < 0) clamped.top = 0;
    if (clamped.left < 0) clamped.left = 0;
    if (clamped.right > picture_.width()) clamped.right = picture_.width();
    if (clamped.bottom > picture_.height()) clamped.bottom = picture_.height();
    if (clamped != marked) overlay_.setItemRect(layer, sequence, clamped);
    // A selection left beside a smaller rescanned picture holds none of it: the picture stays whole.
    if (!clamped.isEmpty()) {
        const Item* image = region();
        picture_ = imaging::crop(image ? withRegion(*image, marked) : picture_, toRect(clamped));
    }
    overlay_.deleteItem(layer, sequence);
    overlay_.deleteAll(selection_.backupLayer());
    selection_.setSelectionSequence(0);
    overlay_.setTool(Tool::Rectangle);
    selection_.setPointer(Pointer::Cross);
    overlay_.setItemRect(layer, selection_.buttonSequence(), {});
    selection_.setPictureSize(picture_.size());
    if (clamped.isEmpty()) return;
    const Bounds kept{0, 0, picture_.width(), picture_.height()};
    for (SavedMark& mark : marks_) {
        const Bounds& b = mark.bounds;
        mark.bounds = Bounds{b.left - clamped.left, b.top - clamped.top, b.right - clamped.left,
                             b.bottom - clamped.top}
                          .intersected(kept);
    }
    std::erase_if(marks_, [](const SavedMark& mark) { return mark.bounds.isEmpty(); });
}

QImage ScanPicture::regionToSave() {
    if (!selection_.hasSelection()) return {};
    if (selection_.selectionIsRectangle()) selection_.convertRegion(picture_, ConversionFor::Save);
    const Item* image = region();
    return image ? image->image : QImage();
}

void ScanPicture::regionSaved(bool saved) {
    const Item* image = region();
    if (!image) return;
    const Item* copy = copyRectangle();
    if (saved) {
        // With the backup layer emptied by a rescan the region's own place is marked.
        marks_.push_back(copy ? SavedMark{copy->bounds, copy->fillColor} : SavedMark{image->bounds, kCorrectionFill});
    }
    const bool convertedForTheSave = copy && copy->fillColor == kSaveFill;
    if (saved || convertedForTheSave) selection_.restoreRectangle();
}

QImage ScanPicture::pictureToUpdate() const {
    const Item* image = region();
    return image ? withRegion(*image, image->bounds) : picture_;
}

}  // namespace tresko::overlay
