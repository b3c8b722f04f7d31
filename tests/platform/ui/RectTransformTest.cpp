/*
 * Checks how a rect follows from its parent's rect and its own anchors, pivot, offset and size,
 * first alone and then through a tree of objects below a canvas. computeRect and pivotPosition are
 * handed the parent rect, so their tests need no hierarchy; rectInCanvas is handed the screen rect
 * and works down through the object's parents. Y grows upwards here: an anchor with y = 1 is the
 * top edge, and a negative offset moves down from it.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace engine;
using engine::ui::Canvas;
using engine::ui::Rect;
using engine::ui::RectTransform;

namespace {

// Puts the case name on each field's check, so a failure tells both which case and which side is
// off.
void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}

TEST(RectTransform, AnchorsPivotAndOffsetsPlaceTheRectInItsParent) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    };
    // The parent does not start at the origin, so a rect that forgets its parent's corner shows.
    const Rect parent{100, 50, 800, 600};
    // Take the bar along the bottom: its anchors span the full width, so it is 800 - 40 = 760 wide
    // and 0 + 60 high. Its anchor point is x = 100 + 0.5 * 800 = 500, y = 50; the offset lifts
    // that to 60, and the left edge lies half a width before it, at 500 - 380 = 120.
    const Case cases[] = {
        {"fixed size, centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 325, 100, 50}},
        {"centre anchor, pivot top-right", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1}, {0, 0}, {100, 50}, {400, 300, 100, 50}},
        {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 800, 600}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 70, 780, 560}},
        {"stretched, shrunk from the pivot corner", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {-20, -40}, {100, 50, 780, 560}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 80}, {120, 540, 200, 80}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50}, {840, 60, 50, 50}},
        {"bar stretched along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 60}, {120, 60, 760, 60}},
        {"middle half of the width", {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 40}, {300, 330, 400, 40}},
    };
    Runtime runtime;
    // One component serves the whole table, so the loop must write all five layout fields; one
    // left out would carry over from the case before.
    auto& rt = runtime.createObject("element").addComponent<RectTransform>();
    for (const auto& c : cases) {
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        rt.sizeDelta = c.size;
        expectRect(rt.computeRect(parent), c.expected, c.what);
    }
}

TEST(RectTransform, PivotPositionIsWhereRotationAndScaleTurn) {
    Runtime runtime;
    auto& rt = runtime.createObject("badge").addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 1};
    rt.pivot = {0.25f, 0.5f};
    rt.anchoredPosition = {20, -30};
    rt.sizeDelta = {200, 80};
    // The anchor is the parent's top-left corner (100, 650), and the offset leads to (120, 620).
    // Pivot and size decide how the rect lies around this point, so they do not enter.
    const Vec2 at = rt.pivotPosition({100, 50, 800, 600});
    EXPECT_FLOAT_EQ(at.x, 120);
    EXPECT_FLOAT_EQ(at.y, 620);
}

// HUD (root canvas) > Panel (stretched with a margin) > Group (no RectTransform) > Badge (top-right).
TEST(RectTransform, NestedRectsResolveThroughTheirParentsUpToTheCanvas) {
    Runtime runtime;
    GameObject& hud = runtime.createObject("HUD");
    auto& canvas = hud.addComponent<Canvas>();
    canvas.matchWidthOrHeight = 1;
    auto& hudRect = hud.addComponent<RectTransform>();
    hudRect.sizeDelta = {10, 10};  // a root canvas fills the screen whatever its own layout says

    GameObject& panel = runtime.createObject("Panel", &hud.transform());
    auto& panelRect = panel.addComponent<RectTransform>();
    panelRect.anchorMin = {0, 0};
    panelRect.anchorMax = {1, 1};
    panelRect.sizeDelta = {-100, -100};

    GameObject& group = runtime.createObject("Group", &panel.transform());
    GameObject& badge = runtime.createObject("Badge", &group.transform());
    auto& badgeRect = badge.addComponent<RectTransform>();
    badgeRect.anchorMin = badgeRect.anchorMax = badgeRect.pivot = {1, 1};
    badgeRect.anchoredPosition = {-10, -10};
    badgeRect.sizeDelta = {64, 64};

    const Rect screen = canvas.rect(2400, 1080);
    // The expected rects below are built from this one, so a wrong screen size ends the test here.
    ASSERT_EQ(screen, (Rect{0, 0, 2400, 1080}));
    expectRect(hudRect.rectInCanvas(screen), screen, "root canvas");
    const Rect panelExpected{50, 50, screen.width - 100, screen.height - 100};
    expectRect(panelRect.rectInCanvas(screen), panelExpected, "panel");
    // The badge's pivot is its top-right corner, 10 inside the panel's, which puts its lower-left
    // corner 10 + 64 = 74 away on both axes.
    expectRect(badgeRect.rectInCanvas(screen),
               {panelExpected.xMax() - 74, panelExpected.yMax() - 74, 64, 64}, "badge through a plain object");

    // A nested canvas follows its parent's layout like any other element.
    GameObject& popup = runtime.createObject("Popup", &panel.transform());
    popup.addComponent<Canvas>();
    auto& popupRect = popup.addComponent<RectTransform>();
    // With default anchors and pivot the popup sits centred in the panel.
    popupRect.sizeDelta = {200, 100};
    expectRect(popupRect.rectInCanvas(screen),
               {panelExpected.center().x - 100, panelExpected.center().y - 50, 200, 100}, "nested canvas");
}

TEST(RectTransform, ARootCanvasWithoutItsOwnRectTransformStillBoundsItsElements) {
    Runtime runtime;
    GameObject& rig = runtime.createObject("Rig");
    rig.addComponent<RectTransform>().sizeDelta = {10, 10};  // above the canvas: not part of its layout
    GameObject& overlay = runtime.createObject("Overlay", &rig.transform());
    overlay.addComponent<Canvas>();
    auto& bar = runtime.createObject("Bar", &overlay.transform()).addComponent<RectTransform>();
    bar.anchorMin = {0, 0};
    bar.anchorMax = {1, 0};
    bar.pivot = {0.5f, 0};
    bar.sizeDelta = {0, 40};
    // If the rig's rect counted, the stretched bar would come out 10 wide instead of 1920.
    expectRect(bar.rectInCanvas({0, 0, 1920, 1080}), {0, 0, 1920, 40}, "bar along the bottom of the screen");
}

TEST(Rect, ContainsItsEdgesAndNothingWhenNegative) {
    const Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.contains({10, 20}));
    EXPECT_TRUE(r.contains({40, 60}));
    EXPECT_FALSE(r.contains({40.5f, 30}));
    EXPECT_FALSE(r.contains({20, 19}));
    // x = 0 lies between 10 - 30 = -20 and 10, so a check that swapped the edges of a negative
    // width would wrongly accept this point.
    EXPECT_FALSE((Rect{10, 20, -30, 40}.contains({0, 30})));
}

}  // namespace
