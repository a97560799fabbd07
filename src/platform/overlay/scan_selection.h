// The scan window's one selection on the overlay: the backup and selection layers, the
// hidden selection button, the styling of a drawn rectangle, the clamps that keep a moved
// or converted selection on the picture, the button's "Close" and "Revert", and the region
// conversion that replaces the rectangle by an image of the pixels it marks.
#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include "platform/overlay/selection_overlay.h"

namespace tresko::overlay {

// The pointer the view shows over the picture.
enum class Pointer { Arrow, Cross };

// What a region conversion is for: the fill of its copy rectangle and what follows it.
enum class ConversionFor {
    Save,        // blue copy rectangle; nothing after
    Correction,  // grey; the button reads "Revert", pointer tool
    Rotation,    // grey; pointer tool (the rotation sets "Revert" after turning the region)
};

inline const QColor kSaveFill{0, 0, 255};
inline const QColor kCorrectionFill{50, 50, 50};
inline constexpr double kDefaultFontPoints = 8.25;
// The selection button's captions: "Close" drops a plain rectangle, "Revert" a region image.
inline const QString kClose = QStringLiteral("Close");
inline const QString kRevert = QStringLiteral("Revert");

class ScanSelection : public QObject {
    Q_OBJECT
public:
    // Creates the backup layer and then the selection layer, the selection layer's rectangle
    // defaults (highlight fill, yellow fill, red pen), makes the selection layer current,
    // appends the hidden "Close" button and chooses the rectangle tool. The pointer starts
    // as the arrow. Listens to the overlay's events for the rest of its life.
    explicit ScanSelection(SelectionOverlay& overlay, QObject* parent = nullptr);

    SelectionOverlay& overlay() { return overlay_; }

    // The picture the selection lies on, in pixels: the clamps keep items on it.
    void setPictureSize(QSize pixels);
    QSize pictureSize() const { return picture_; }
    // The view's zoom factor (positive): the button spans 45 x 20 view pixels at any zoom.
    void setZoom(double factor);
    double zoom() const { return zoom_; }

    // The form state the buttons read.
    int backupLayer() const { return backupLayer_; }
    int selectionLayer() const { return selectionLayer_; }
    int selectionSequence() const { return selSeq_; }  // varSelSeq
    void setSelectionSequence(int sequence) { selSeq_ = sequence; }
    int buttonSequence() const { return buttonSeq_; }  // varButtonSeq
    Tool lastTool() const { return lastTool_; }         // varLastTool
    Pointer pointer() const { return pointer_; }
    void setPointer(Pointer pointer);

    // A selection exists: the selection layer holds the button and at least one more item.
    bool hasSelection() const;
    // The selection is a drawn rectangle not yet converted (the current layer is the selection layer).
    bool selectionIsRectangle() const;
    // The selection item's bounds (varSelSeq on the selection layer).
    Bounds selectionBounds() const;

    // Places the button under the right end of the selection's lower edge:
    // (right - 45/f, bottom, right, bottom + 20/f), halves to even; with `newFont`, its
    // font becomes the default size over f.
    void placeButton(bool newFont);

    // Replaces the selection rectangle by a region image holding the picture's pixels under
    // it (cut to the picture first), with the copy rectangle (left-1, top-1, right+2, bottom+2)
    // on the backup layer. Only when selectionIsRectangle(). A rectangle with nothing of the
    // picture under it (left beside a smaller rescanned picture) is dropped instead, leaving no
    // selection: callers test hasSelection() before working on the region.
    void convertRegion(const QImage& picture, ConversionFor purpose);

    // Drops the region image and brings back the plain selection rectangle from the backup
    // layer, as "Revert" does (no selection when the backup layer is empty).
    void restoreRectangle();

    // Empties the selection layer and appends a new hidden "Close" button, as at the start:
    // the rectangle tool draws the next selection.
    void resetSelectionLayer();

    // Back to no selection, as "Close" leaves it: the selection item goes, the button hides,
    // the rectangle tool draws again under the cross.
    void clearSelection();

signals:
    // The pointer or anything the buttons' states depend on changed.
    void stateChanged();

private:
    void appendButton();
    void onAnnotate(Event type, int sequence);
    void added(int sequence);
    void moved();
    void selected(int sequence);
    Bounds pictureBounds() const;
    void styleAsSelection(int sequence);

    SelectionOverlay& overlay_;
    QSize picture_;
    double zoom_ = 1.0;
    int backupLayer_ = 0;
    int selectionLayer_ = 0;
    int selSeq_ = 0;
    int buttonSeq_ = 0;
    Tool lastTool_ = Tool::Button;
    Pointer pointer_ = Pointer::Arrow;
    bool reverting_ = false;  // the copy rectangle coming back keeps its bounds
};

}  // namespace tresko::overlay
