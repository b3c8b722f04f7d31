/*
 * Checks how a Canvas turns a window size into a scale factor, and how its rect and its
 * screen-to-canvas conversion follow from that scale. The expected numbers rest on a reference
 * resolution of 1920 x 1080 unless a test sets another. The window size is passed into each call,
 * so one canvas can be asked about many windows in turn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/ui/Canvas.h"

using namespace engine;
using engine::ui::Canvas;
using engine::ui::Rect;

namespace {

TEST(Canvas, ScaleFactorFollowsTheMatchedSideOfTheScreen) {
    struct Case {
        int width, height;
        // Match 0 gives width / 1920 and match 1 gives height / 1080. Between them the two ratios
        // are blended as powers: 2400 x 1080 at 0.5 gives the square root of 1.25 * 1, about
        // 1.118, not the average 1.125.
        float match, scale;
    };
    const Case cases[] = {
        {1920, 1080, 0, 1},        {1920, 1080, 1, 1},
        {1280, 720, 0.5f, 2.0f / 3},  // same aspect: every match agrees
        {3840, 2160, 0.5f, 2},
        {2400, 1080, 0, 1.25f},    {2400, 1080, 1, 1},  // a wide phone
        {2400, 1080, 0.5f, std::sqrt(1.25f)},
        {2048, 1536, 0.5f, std::sqrt(2048.0f / 1920 * 1536.0f / 1080)},  // a 4:3 tablet
        {1080, 1920, 0, 0.5625f},  {1080, 1920, 1, 1920.0f / 1080},  // held upright
        {1080, 1920, 0.5f, 1},
        {2400, 1080, 3, 1},        {2400, 1080, -1, 1.25f},  // match outside 0..1 takes the nearest end
        {0, 0, 0.5f, 1},           {-640, 480, 0.5f, 1},     // a minimised window
    };
    Runtime runtime;
    auto& canvas = runtime.createObject("HUD").addComponent<Canvas>();
    for (const auto& c : cases) {
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(c.width, c.height), c.scale, 1e-5f)
            << c.width << " x " << c.height << " matching " << c.match;
    }
}

TEST(Canvas, RectAndScreenPointsAreInReferencePixelsWithYUp) {
    Runtime runtime;
    auto& canvas = runtime.createObject("HUD").addComponent<Canvas>();
    canvas.matchWidthOrHeight = 0;
    // Width alone sets the scale here, 2400 / 1920 = 1.25, so the height comes to 1080 / 1.25 =
    // 864.
    EXPECT_EQ(canvas.rect(2400, 1080), (Rect{0, 0, 1920, 864}));
    EXPECT_EQ(canvas.rect(0, 0), (Rect{0, 0, 0, 0}));

    const Vec2 topLeft = canvas.screenToCanvas({0, 0}, 2400, 1080);
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 864);
    // Window y runs down and canvas y runs up: 240 / 1.25 = 192 and (1080 - 1000) / 1.25 = 64.
    const Vec2 touch = canvas.screenToCanvas({240, 1000}, 2400, 1080);
    EXPECT_FLOAT_EQ(touch.x, 192);
    EXPECT_FLOAT_EQ(touch.y, 64);
}

TEST(Canvas, AnUnusableReferenceResolutionIsReportedAndScalesByOne) {
    LogCapture log;
    Runtime runtime;
    GameObject& hud = runtime.createObject("PauseMenu");
    hud.setActive(false);  // fields in place before awake, as a scene builds them
    auto& canvas = hud.addComponent<Canvas>();
    canvas.referenceResolution = {0, 1080};
    // Switching the object on runs the check, with the bad width of 0 already in place.
    hud.setActive(true);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("Canvas \"PauseMenu\": referenceResolution"));
    EXPECT_FLOAT_EQ(canvas.scaleFactor(1280, 720), 1);
    EXPECT_EQ(canvas.rect(1280, 720), (Rect{0, 0, 1280, 720}));
}

TEST(Canvas, OnlyACanvasWithNoCanvasAboveIsARoot) {
    Runtime runtime;
    GameObject& hud = runtime.createObject("HUD");
    auto& root = hud.addComponent<Canvas>();
    // The object in between has no canvas, so a check of the direct parent alone would take the
    // popup for a root.
    GameObject& plain = runtime.createObject("Plain", &hud.transform());
    auto& nested = runtime.createObject("Popup", &plain.transform()).addComponent<Canvas>();
    EXPECT_TRUE(root.isRoot());
    EXPECT_FALSE(nested.isRoot());
}

}  // namespace
