// The overlay's layers and items, and the events it raises for what the user does.
#include "platform/overlay/selection_overlay.h"

#include <algorithm>
#include <utility>

namespace tresko::overlay {

// A drag in any direction works: (100, 50, 20, 10) becomes (20, 10, 100, 50).
Bounds Bounds::normalized() const {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

Bounds Bounds::intersected(const Bounds& other) const {
    const Bounds common{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                        std::min(bottom, other.bottom)};
    // Disjoint boxes give Bounds{} instead of a reversed box, so callers can test isEmpty() and
    // compare results.
    return common.isEmpty() ? Bounds{} : common;
}

SelectionOverlay::SelectionOverlay(QObject* parent) : QObject(parent) {}

// Handles are 1-based indexes into layers_. Zero or out-of-range gives null, which the methods
// below treat as a no-op or a default. No method here removes a layer.
SelectionOverlay::Layer* SelectionOverlay::layer(int handle) {
    return handle >= 1 && handle <= int(layers_.size()) ? &layers_[handle - 1] : nullptr;
}

const SelectionOverlay::Layer* SelectionOverlay::layer(int handle) const {
    return handle >= 1 && handle <= int(layers_.size()) ? &layers_[handle - 1] : nullptr;
}

// The first layer made is current until another is chosen, so that there is always a
// layer to append to once one exists.
int SelectionOverlay::createLayer() {
    layers_.emplace_back();
    // The handle is the new size, so layers are numbered 1, 2, … in creation order.
    const int handle = int(layers_.size());
    if (current_ == 0) current_ = handle;
    return handle;
}

int SelectionOverlay::currentLayer() const { return current_; }

void SelectionOverlay::setCurrentLayer(int handle) {
    if (layer(handle)) current_ = handle;
}

void SelectionOverlay::setRectangleDefaults(int handle, const RectangleDefaults& defaults) {
    if (Layer* target = layer(handle)) target->defaults = defaults;
}

RectangleDefaults SelectionOverlay::rectangleDefaults(int handle) const {
    const Layer* source = layer(handle);
    return source ? source->defaults : RectangleDefaults{};
}

Tool SelectionOverlay::tool() const { return tool_; }

void SelectionOverlay::setTool(Tool tool) { tool_ = tool; }

// 0 when no layer exists yet: there is nothing to append to.
int SelectionOverlay::append(const Item& element) {
    Layer* target = layer(current_);
    if (!target) return 0;
    Item added = element;
    // The element's own sequence is ignored. Sequences come from a per-layer counter that deletes,
    // clears and cuts never rewind, so pasted items get new numbers.
    added.sequence = target->nextSequence++;
    const int sequence = added.sequence;
    target->items.push_back(std::move(added));
    // changed is emitted before Added, so Added handlers already find the item in its layer.
    emit changed();
    emit annotate(Event::Added, sequence);
    return sequence;
}

int SelectionOverlay::itemCount(int handle) const {
    const Layer* source = layer(handle);
    return source ? int(source->items.size()) : 0;
}

const std::vector<Item>& SelectionOverlay::items(int handle) const {
    // A static empty vector keeps the returned reference valid for a bad handle.
    static const std::vector<Item> none;
    const Layer* source = layer(handle);
    return source ? source->items : none;
}

const Item* SelectionOverlay::item(int handle, int sequence) const {
    const Layer* source = layer(handle);
    if (!source) return nullptr;
    const auto found = std::find_if(source->items.begin(), source->items.end(),
                                    [sequence](const Item& candidate) { return candidate.sequence == sequence; });
    return found == source->items.end() ? nullptr : &*found;
}

Item* SelectionOverlay::item(int handle, int sequence) {
    // This shares the const lookup. The overlay itself is non-const here, so the item may be
    // changed through the result.
    return const_cast<Item*>(std::as_const(*this).item(handle, sequence));
}

// A missing item reads as a pointer item with empty bounds and no text, and changes to it
// are ignored: the window asks about items it deleted itself (the selection after "Close").
Tool SelectionOverlay::itemType(int handle, int sequence) const {
    const Item* found = item(handle, sequence);
    return found ? found->type : Tool::Pointer;
}

Bounds SelectionOverlay::itemRect(int handle, int sequence) const {
    const Item* found = item(handle, sequence);
    return found ? found->bounds : Bounds{};
}

void SelectionOverlay::setItemRect(int handle, int sequence, const Bounds& bounds) {
    Item* found = item(handle, sequence);
    if (!found) return;
    found->bounds = bounds;
    emit changed();
}

void SelectionOverlay::moveItem(int handle, int sequence, int x, int y) {
    const Bounds old = itemRect(handle, sequence);
    // The size is kept: (10, 10, 60, 40) moved to (0, 5) becomes (0, 5, 50, 35). For a missing
    // item this does nothing, because setItemRect ignores it.
    setItemRect(handle, sequence, {x, y, x + old.width(), y + old.height()});
}

void SelectionOverlay::deleteItem(int handle, int sequence) {
    Layer* target = layer(handle);
    if (!target) return;
    std::erase_if(target->items, [sequence](const Item& candidate) { return candidate.sequence == sequence; });
    // changed is emitted even when no item had that sequence.
    emit changed();
}

void SelectionOverlay::deleteAll(int handle) {
    Layer* target = layer(handle);
    if (!target) return;
    target->items.clear();
    emit changed();
}

void SelectionOverlay::setItemSelected(int handle, int sequence, bool selected) {
    Item* found = item(handle, sequence);
    if (!found) return;
    found->selected = selected;
    emit changed();
}

void SelectionOverlay::selectAll(int handle) {
    Layer* target = layer(handle);
    if (!target) return;
    for (Item& each : target->items) each.selected = true;
    emit changed();
}

QString SelectionOverlay::itemText(int handle, int sequence) const {
    const Item* found = item(handle, sequence);
    return found ? found->text : QString();
}

void SelectionOverlay::setItemText(int handle, int sequence, const QString& text) {
    Item* found = item(handle, sequence);
    if (!found) return;
    found->text = text;
    emit changed();
}

void SelectionOverlay::cut() {
    Layer* source = layer(current_);
    if (!source) return;
    // The clipboard is replaced, not added to. Selected items leave the current layer in their
    // order, and the rest stay.
    clipboard_.clear();
    std::erase_if(source->items, [this](const Item& candidate) {
        if (candidate.selected) clipboard_.push_back(candidate);
        return candidate.selected;
    });
    emit changed();
}

// A copy of the clipboard is pasted: the Added handlers may cut again while it runs.
void SelectionOverlay::paste() {
    const std::vector<Item> pasting = clipboard_;
    // The paste goes to the current layer and leaves the clipboard as it is, so the same items can
    // be pasted again.
    for (const Item& each : pasting) append(each);
}

// Only the rectangle tool draws: 0 and nothing appended under any other tool.
int SelectionOverlay::userDrewRectangle(const Bounds& bounds) {
    if (tool_ != Tool::Rectangle) return 0;
    const RectangleDefaults defaults = rectangleDefaults(current_);
    Item drawn;
    drawn.type = Tool::Rectangle;
    // The rectangle takes the current layer's defaults. Its sequence, or 0, is what append()
    // returned.
    drawn.bounds = bounds.normalized();
    drawn.highlightFill = defaults.highlightFill;
    drawn.fillColor = defaults.fillColor;
    drawn.penColor = defaults.penColor;
    return append(drawn);
}

void SelectionOverlay::userMovedItem(int sequence, int x, int y) {
    // The move happens before the Moved event, so the handler sees the new position and can clamp
    // it.
    moveItem(current_, sequence, x, y);
    emit annotate(Event::Moved, sequence);
}

void SelectionOverlay::userClickedItem(int sequence) {
    setItemSelected(current_, sequence, true);
    emit annotate(Event::Selected, sequence);
}

int SelectionOverlay::itemAt(double x, double y) const {
    const std::vector<Item>& shown = items(current_);
    // The search runs from the last-appended item back, so the topmost item wins. Bounds are
    // half-open: a point on the right or bottom edge is outside.
    const auto found = std::find_if(shown.rbegin(), shown.rend(), [x, y](const Item& candidate) {
        const Bounds& b = candidate.bounds;
        return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
    });
    return found == shown.rend() ? 0 : found->sequence;
}

}  // namespace tresko::overlay
