/*
 * Drives a DragArea with raw touch input and checks both ways of reading it: polling per-frame
 * movement by finger, and events sent to listeners and bound methods. Inputs are queued with send
 * and take effect at the next frame call, so what is sent between two frame calls counts as one
 * frame. Touch points are window pixels with y down, while the deltas read back have y up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Registration.h"
#include "platform/ui/DragArea.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UiFixture;

namespace {

// Stands for a look controller bound to the area's events in scene data.
class LookTarget : public Behaviour {
public:
    bool canMouseLook = false;
    void beginLook() { canMouseLook = true; }
    void endLook() { canMouseLook = false; }
};
// The bindings below find these methods by the registered strings, so the names there and here
// must agree.
STEADY_REGISTER(LookTarget) { r.method("beginLook", &LookTarget::beginLook).method("endLook", &LookTarget::endLook); }

// A drag-to-look area over the right half of the window.
struct LookFixture : UiFixture {
    DragArea& area = element("LookArea", {960, 0, 960, 1080}).addComponent<DragArea>();
};

TEST(DragArea, EachFingersMovementIsReadablePerFrameAndNeverRepeats) {
    LookFixture f;
    f.send(PointerInput::touchDown(1, {1200, 600}));
    f.send(PointerInput::touchDown(2, {1500, 600}));
    f.frame();
    EXPECT_EQ(f.area.dragCount(), 0) << "pressing is not dragging yet";

    // From (1200, 600) to (1230, 590) is 30 right and 10 up, hence (30, 10). The other finger goes
    // 10 left and 40 down, hence (-10, -40).
    f.send(PointerInput::touchMove(1, {1230, 590}));
    f.send(PointerInput::touchMove(2, {1490, 640}));
    f.frame();
    EXPECT_EQ(f.area.dragCount(), 2);
    EXPECT_EQ(f.area.frameDelta(), Vec2(30, 10)) << "the first finger's, y up";
    EXPECT_EQ(f.area.frameDelta(1), Vec2(30, 10));
    EXPECT_EQ(f.area.frameDelta(2), Vec2(-10, -40));
    ASSERT_TRUE(f.area.latest());
    EXPECT_EQ(f.area.latest()->pointerId, 1);
    EXPECT_EQ(f.area.latest()->delta, Vec2(30, 10));

    // Only the second finger moves. The first keeps its place as the default one, so the call
    // without an id must read zero and not fall through to the finger that moved.
    f.send(PointerInput::touchMove(2, {1470, 640}));
    f.frame();
    EXPECT_EQ(f.area.frameDelta(), Vec2(0, 0)) << "a finger held still moved nothing this frame";
    EXPECT_EQ(f.area.latest()->delta, Vec2(0, 0));
    EXPECT_EQ(f.area.frameDelta(2), Vec2(-20, 0));

    // The first finger moves and lifts within one frame, so it is gone by the time the area is
    // read and its last movement is not reported.
    f.send(PointerInput::touchMove(1, {1240, 590}));
    f.send(PointerInput::touchUp(1, {1250, 590}));
    f.frame();
    EXPECT_EQ(f.area.dragCount(), 1);
    EXPECT_EQ(f.area.frameDelta(), Vec2(0, 0)) << "the second finger is now the first, and it held still";
    f.frame();
    EXPECT_EQ(f.area.frameDelta(2), Vec2(0, 0));

    // The last finger leaves by a cancel, after which latest() is empty and must be tested before
    // it is dereferenced.
    f.send(PointerInput::touchCancel(2));
    f.frame();
    EXPECT_FALSE(f.area.dragging());
    EXPECT_FALSE(f.area.latest());
    EXPECT_EQ(f.area.frameDelta(), Vec2(0, 0));
}

TEST(DragArea, TellsBeginDragAndEndInOrderToListenersAndBoundHandlers) {
    LookFixture f;
    auto& look = f.runtime.createObject("PlayerAim").addComponent<LookTarget>();
    f.area.onBeginDragEvent.bindings.push_back({Ref<Behaviour>(&look), "beginLook", {}, false});
    f.area.onEndDragEvent.bindings.push_back({Ref<Behaviour>(&look), "endLook", {}, false});
    std::vector<std::string> heard;
    f.area.addListener([&](DragPhase phase, const PointerEventData& e) {
        // Indexed by the phase's numeric value, so the order must stay that of DragPhase.
        const char* names[] = {"begin", "drag", "end"};
        heard.push_back(std::string(names[static_cast<int>(phase)]) + " " + std::to_string(static_cast<int>(e.delta.x)));
    });

    f.send(PointerInput::touchDown(5, {1000, 500}));
    f.frame();
    // The first movement yields both a begin and a drag, each carrying the same 30 pixels.
    f.send(PointerInput::touchMove(5, {1030, 500}));
    f.frame();
    EXPECT_TRUE(look.canMouseLook);
    // The two steps add up to one drag of 1045 - 1030 = 15, delivered before the end, which itself
    // carries no movement.
    f.send(PointerInput::touchMove(5, {1040, 500}));
    f.send(PointerInput::touchUp(5, {1045, 500}));
    f.frame();
    EXPECT_FALSE(look.canMouseLook);
    EXPECT_EQ(heard, (std::vector<std::string>{"begin 30", "drag 30", "drag 15", "end 0"})) << "a move and the release in one frame are one drag";
    EXPECT_EQ(f.area.frameDelta(5), Vec2(0, 0)) << "released";

    heard.clear();
    f.send(PointerInput::touchDown(6, {1000, 500}));
    f.frame();
    f.send(PointerInput::touchMove(6, {1010, 500}));
    f.frame();
    f.send(PointerInput::touchCancel(6));
    f.frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"begin 10", "drag 10", "end 0"})) << "a cancel ends the drag";
    EXPECT_FALSE(look.canMouseLook);
}

TEST(DragArea, WithTheThresholdATapIsNoDrag) {
    LookFixture f;
    f.area.useDragThreshold = true;
    f.send(PointerInput::touchDown(1, {1200, 600}));
    f.frame();
    // (6, 6) from the press is about 8.5 pixels and stays a tap. The next point is 15 pixels from
    // the press and begins the drag.
    f.send(PointerInput::touchMove(1, {1206, 606}));
    f.frame();
    EXPECT_FALSE(f.area.dragging());
    f.send(PointerInput::touchMove(1, {1200, 615}));
    f.frame();
    EXPECT_TRUE(f.area.dragging());
    // From (1206, 606) to (1200, 615), with y turned up: not the full (0, -15) since the press.
    EXPECT_EQ(f.area.frameDelta(), Vec2(-6, -9)) << "only this frame's movement; the first steps began the drag";
}

TEST(DragArea, ADragThatStartsOffTheAreaDoesNotTurnTheView) {
    LookFixture f;
    f.send(PointerInput::touchDown(1, {300, 600}));  // the left half: the joystick's side
    f.frame();
    // The finger is now over the area, but the drag belongs to whatever the press landed on.
    f.send(PointerInput::touchMove(1, {1300, 600}));
    f.frame();
    EXPECT_FALSE(f.area.dragging());
    EXPECT_EQ(f.area.frameDelta(), Vec2(0, 0));
}

}  // namespace
