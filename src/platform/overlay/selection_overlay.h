// The selection overlay of the scan window: layers of items (rectangles, region images,
// buttons) in picture pixels over a picture, with the events a view and its window react
// to. A model only: the scan view paints it and feeds it the user's drags and clicks.
#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>

#include <vector>

namespace tresko::overlay {

enum class Tool { Pointer = 4096, Rectangle = 4098, Image = 4105, Button = 4106 };
enum class Event { Added = 1001, Moved = 1002, Selected = 1004 };

// Bounds in picture pixels; right and bottom are exclusive edges as the user drew them.
struct Bounds {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    // The same edges with left <= right and top <= bottom, whichever way they were dragged.
    Bounds normalized() const;
    // The common part of both; empty when they do not overlap.
    Bounds intersected(const Bounds& other) const;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// An item, or an element being built before it is appended to the current layer.
struct Item {
    Tool type = Tool::Rectangle;
    Bounds bounds;
    int penWidth = 1;
    QColor penColor = Qt::red;
    QColor fillColor = Qt::yellow;
    bool highlightFill = false;  // filled with fillColor
    bool transparent = true;     // back style: only the outline shows
    QString text;                // a button's caption
    double fontPoints = 8.25;    // a button's font (Arial), at zoom 1 on screen
    QImage image;                // a region image's pixels, shown stretched over its bounds
    bool selected = false;
    int sequence = 0;            // given by the layer on append, 1, 2, 3, ... never reused
};

// Defaults a layer gives a rectangle the user drags, until the window restyles it.
struct RectangleDefaults {
    bool highlightFill = true;
    QColor fillColor = Qt::yellow;
    QColor penColor = Qt::red;
};

class SelectionOverlay : public QObject {
    Q_OBJECT
public:
    explicit SelectionOverlay(QObject* parent = nullptr);

    // Layers, by handle (1, 2, ...). Items are appended to and pasted on the current layer.
    int createLayer();
    int currentLayer() const;
    void setCurrentLayer(int layer);
    void setRectangleDefaults(int layer, const RectangleDefaults& defaults);
    RectangleDefaults rectangleDefaults(int layer) const;

    // What the next drag on the picture does: draw a rectangle, or point at and move items.
    Tool tool() const;
    void setTool(Tool tool);

    // Adds a copy of the element to the current layer and returns its sequence number;
    // `annotate` (Added) is emitted before this returns.
    int append(const Item& element);

    int itemCount(int layer) const;
    // The items of a layer in drawing order (first appended first).
    const std::vector<Item>& items(int layer) const;
    // Null when the layer holds no item with that number.
    const Item* item(int layer, int sequence) const;
    Item* item(int layer, int sequence);

    Tool itemType(int layer, int sequence) const;
    Bounds itemRect(int layer, int sequence) const;
    void setItemRect(int layer, int sequence, const Bounds& bounds);
    // Moves the item's left-top corner to (x, y), keeping its size.
    void moveItem(int layer, int sequence, int x, int y);
    void deleteItem(int layer, int sequence);
    void deleteAll(int layer);
    void setItemSelected(int layer, int sequence, bool selected);
    void selectAll(int layer);
    QString itemText(int layer, int sequence) const;
    void setItemText(int layer, int sequence, const QString& text);

    // Moves the selected items of the current layer to a clipboard, at unchanged bounds;
    // paste appends them to the current layer (one Added event each) and keeps the clipboard.
    void cut();
    void paste();

    // What the view reports of the user, on the current layer. Each emits its event
    // synchronously, after the model has changed.
    int userDrewRectangle(const Bounds& bounds);  // appended with the layer's rectangle defaults
    void userMovedItem(int sequence, int x, int y);
    void userClickedItem(int sequence);

    // The sequence number of the topmost item of the current layer under a picture point, 0 when none.
    int itemAt(double x, double y) const;

signals:
    // lData is the sequence number of the item concerned, on the current layer.
    void annotate(tresko::overlay::Event type, int sequence);
    // Anything shown changed: the view repaints.
    void changed();

private:
    struct Layer {
        std::vector<Item> items;
        int nextSequence = 1;
        RectangleDefaults defaults;
    };
    Layer* layer(int handle);
    const Layer* layer(int handle) const;

    std::vector<Layer> layers_;
    int current_ = 0;
    Tool tool_ = Tool::Pointer;
    std::vector<Item> clipboard_;
};

}  // namespace tresko::overlay
