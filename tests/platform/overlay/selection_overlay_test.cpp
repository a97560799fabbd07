/*
 * Tests SelectionOverlay as a model of layers of items: per-layer sequence numbers, append, cut
 * and paste through a clipboard, user actions that update the model and then emit annotate, hit
 * testing on the current layer, and Bounds normalizing and intersection.
 */
#include <gtest/gtest.h>

#include "platform/overlay/bounds_printer.h"
#include "platform/overlay/selection_overlay.h"

#include <vector>

using namespace tresko::overlay;

namespace {

// A rectangle item with every other field left at its default.
Item rectangle(Bounds bounds, bool selected = false) {
    Item item;
    item.type = Tool::Rectangle;
    item.bounds = bounds;
    item.selected = selected;
    return item;
}

// One annotate emission; count is -1 where the item was not yet on the current layer.
struct Seen {
    Event type;
    int sequence;
    int layer;
    int count;  // items on the current layer when the event came
};

// Numbers start at 1 on each layer and only grow: after deleting 3 and 1 the next is 4, and after
// deleteAll it is 5. The first layer created becomes current.
TEST(SelectionOverlay, SequenceNumbersCountPerLayerAndAreNeverReused) {
    SelectionOverlay overlay;
    const int first = overlay.createLayer();
    const int second = overlay.createLayer();
    EXPECT_EQ(overlay.currentLayer(), first);
    EXPECT_EQ(overlay.append(rectangle({0, 0, 5, 5})), 1);
    EXPECT_EQ(overlay.append(rectangle({0, 0, 5, 5})), 2);
    EXPECT_EQ(overlay.append(rectangle({0, 0, 5, 5})), 3);
    overlay.deleteItem(first, 3);
    overlay.deleteItem(first, 1);
    EXPECT_EQ(overlay.append(rectangle({0, 0, 5, 5})), 4);
    overlay.deleteAll(first);
    EXPECT_EQ(overlay.itemCount(first), 0);
    EXPECT_EQ(overlay.append(rectangle({0, 0, 5, 5})), 5);
    overlay.setCurrentLayer(second);
    EXPECT_EQ(overlay.append(rectangle({0, 0, 5, 5})), 1);
    EXPECT_EQ(overlay.itemCount(first), 1);
    EXPECT_EQ(overlay.itemCount(second), 1);
}

// Cut takes the selected items (the first and third) off the current layer without events. Paste
// appends them in their order to the now-current target, after its own item, so they get 2 and 3
// and one Added each.
TEST(SelectionOverlay, AddedComesInsideAppendAndPasteWithTheItemAlreadyThere) {
    SelectionOverlay overlay;
    const int source = overlay.createLayer();
    const int target = overlay.createLayer();
    std::vector<Seen> seen;
    QObject::connect(&overlay, &SelectionOverlay::annotate, [&](Event type, int sequence) {
        // A non-null item here shows it was in the model before the signal came.
        const Item* item = overlay.item(overlay.currentLayer(), sequence);
        seen.push_back({type, sequence, overlay.currentLayer(), item ? overlay.itemCount(overlay.currentLayer()) : -1});
    });
    overlay.append(rectangle({1, 2, 30, 40}, true));
    overlay.append(rectangle({5, 6, 7, 8}));
    overlay.append(rectangle({-3, -4, 50, 60}, true));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].type, Event::Added);
    EXPECT_EQ(seen[2].sequence, 3);
    EXPECT_EQ(seen[2].count, 3);

    seen.clear();
    overlay.cut();
    EXPECT_TRUE(seen.empty());
    ASSERT_EQ(overlay.itemCount(source), 1);
    EXPECT_EQ(overlay.items(source)[0].bounds, (Bounds{5, 6, 7, 8}));

    overlay.setCurrentLayer(target);
    overlay.append(rectangle({0, 0, 1, 1}));
    seen.clear();
    overlay.paste();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, Event::Added);
    EXPECT_EQ(seen[0].layer, target);
    EXPECT_EQ(seen[0].sequence, 2);
    EXPECT_EQ(seen[0].count, 2);
    EXPECT_EQ(seen[1].sequence, 3);
    EXPECT_EQ(overlay.itemRect(target, 2), (Bounds{1, 2, 30, 40}));
    EXPECT_EQ(overlay.itemRect(target, 3), (Bounds{-3, -4, 50, 60}));

    // The clipboard stays: a second paste brings the same items once more.
    overlay.paste();
    EXPECT_EQ(overlay.itemCount(target), 5);
    EXPECT_EQ(overlay.itemRect(target, 5), (Bounds{-3, -4, 50, 60}));
}

// The rectangle tool is needed to draw; a drag is normalized, {40, 30, 10, 20} to {10, 20, 40,
// 30}, and takes the layer's defaults, given as highlight fill, fill colour, pen colour.
TEST(SelectionOverlay, UserActionsChangeTheModelBeforeTheirEvent) {
    SelectionOverlay overlay;
    const int layer = overlay.createLayer();
    overlay.setRectangleDefaults(layer, {true, Qt::green, Qt::blue});
    std::vector<std::pair<Event, Bounds>> seen;
    QObject::connect(&overlay, &SelectionOverlay::annotate, [&](Event type, int sequence) {
        // Read inside the slot, so it shows the model as each action left it.
        seen.push_back({type, overlay.itemRect(layer, sequence)});
    });

    overlay.setTool(Tool::Pointer);
    EXPECT_EQ(overlay.userDrewRectangle({0, 0, 10, 10}), 0);
    EXPECT_EQ(overlay.itemCount(layer), 0);

    overlay.setTool(Tool::Rectangle);
    const int drawn = overlay.userDrewRectangle({40, 30, 10, 20});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].second, (Bounds{10, 20, 40, 30}));
    const Item* item = overlay.item(layer, drawn);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->type, Tool::Rectangle);
    EXPECT_TRUE(item->highlightFill);
    EXPECT_EQ(item->fillColor, QColor(Qt::green));
    EXPECT_EQ(item->penColor, QColor(Qt::blue));

    // The new left and top; the 30 x 10 size is kept, giving {-5, 7, 25, 17}.
    overlay.userMovedItem(drawn, -5, 7);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].first, Event::Moved);
    EXPECT_EQ(seen[1].second, (Bounds{-5, 7, 25, 17}));

    overlay.userClickedItem(drawn);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].first, Event::Selected);
    EXPECT_TRUE(overlay.item(layer, drawn)->selected);
}

// Left and top edges count as hits, right and bottom ones do not: (60, 60) falls through to the
// lower item and (100, 50) hits nothing. The later-appended item wins, empty bounds are skipped,
// and 0 means no hit.
TEST(SelectionOverlay, ItemAtFindsTheTopmostItemOfTheCurrentLayer) {
    SelectionOverlay overlay;
    const int layer = overlay.createLayer();
    const int other = overlay.createLayer();
    const int below = overlay.append(rectangle({0, 0, 100, 100}));
    const int above = overlay.append(rectangle({50, 50, 60, 60}));
    overlay.append(rectangle({0, 0, 0, 0}));  // hidden: empty bounds are never hit
    struct Case {
        double x, y;
        int expected;
    } cases[] = {{55, 55, above}, {50, 50, above}, {59.9, 59.9, above}, {60, 60, below},
                 {0, 0, below},   {99.5, 1, below}, {100, 50, 0},       {-0.5, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(overlay.itemAt(c.x, c.y), c.expected);
    }
    overlay.setCurrentLayer(other);
    // Only the current layer is searched.
    EXPECT_EQ(overlay.itemAt(55, 55), 0);
    EXPECT_EQ(overlay.itemCount(layer), 3);
}

// Normalizing orders each axis on its own. Intersection gives empty Bounds when there is no area
// in common, also for a zero-size rectangle or one that only touches the picture's top edge at y =
// 0.
TEST(Bounds, NormalizedAndIntersected) {
    EXPECT_EQ((Bounds{30, 40, 10, 20}.normalized()), (Bounds{10, 20, 30, 40}));
    EXPECT_EQ((Bounds{30, 20, 10, 40}.normalized()), (Bounds{10, 20, 30, 40}));
    const Bounds picture{0, 0, 200, 100};
    struct Case {
        Bounds drawn, expected;
    } cases[] = {
        {{20, 30, 120, 80}, {20, 30, 120, 80}},
        {{-10, -5, 250, 90}, {0, 0, 200, 90}},
        {{150, 60, 260, 130}, {150, 60, 200, 100}},
        {{50, 50, 50, 50}, {}},
        {{210, 10, 300, 50}, {}},
        {{10, -40, 50, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.drawn));
        EXPECT_EQ(c.drawn.intersected(picture), c.expected);
    }
}

}  // namespace
