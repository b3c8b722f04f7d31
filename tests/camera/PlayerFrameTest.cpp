#include <gtest/gtest.h>

#include "camera/CameraControl.h"
#include "platform/kit/player/PlayerRig.h"
#include "support/AllocationCounter.h"

namespace {

using allocation_test::allocations;
using allocation_test::counting;

// Walking, sprinting, turning, leaning, jumping, aiming and firing into the sky, in first and
// third person: once every path has run, a frame of the player allocates nothing.
TEST(PlayerFrame, PlayingAllocatesNothingOnceWarm) {
    kit_test::PlayerRig p;
    for (int i = 0; i < 40; ++i) p.box("Crate", {static_cast<float>(i % 8) * 3 - 12, 0.5f, static_cast<float>(i / 8) * 3 + 4}, {1, 1, 1});
    auto& camera = p.camera->addComponent<CameraControl>();
    camera.playerObj.reset(p.body);
    p.weapon->fireInterval = 0.1f;
    p.weapon->ammo = 100000;
    p.begin();
    const auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            const int phase = (i / 30) % 8;
            p.input->moveY = phase < 5 ? 1.0f : -0.5f;
            p.input->moveX = phase == 2 ? 1.0f : 0.0f;
            p.input->sprintHold = phase == 1;
            p.input->lookX = phase == 3 ? 4.0f : -1.0f;
            p.input->device.look = {phase == 4 ? -3.0f : 0.0f, i % 60 < 30 ? 0.5f : -0.5f};
            p.input->leanLeftHold = phase == 5;
            p.input->jumpPress = phase == 6 && i % 30 < 5;
            p.input->zoomHold = phase == 7;
            p.input->fireHold = i % 40 < 10;
            p.input->toggleCameraHold = i % 240 == 120 || i % 240 == 200;
            p.frame();
        }
    };
    p.look->setPitch(60);  // the shots leave into the sky and mark nothing
    play(600);
    allocations = 0;
    counting = true;
    play(480);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
