/*
 * Drives MoveCamera with key presses and simulated frames, then checks how far the camera
 * travelled in one second. bindings() supplies a small key table, and Input::install attaches it
 * to a fresh runtime for each case. The key goes down once before the frame loop and is never
 * released, so it counts as held for the whole run.
 */
#include <gtest/gtest.h>

#include <string>

#include "camera/MoveCamera.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/input/Input.h"

namespace {

// A failed parse yields an empty result and a text, so the text is thrown and the test fails with
// the reason.
engine::InputBindings bindings() {
    std::string error;
    auto table = engine::InputBindings::parse(R"({ "actions": {
        "Horizontal": { "positive": ["key:D"], "negative": ["key:A"] },
        "Vertical": { "positive": ["key:W"], "negative": ["key:S"] },
        "Fire1": { "positive": ["key:Space"] } } })",
                                               "test bindings", error);
    if (!table) throw std::runtime_error(error);
    return *table;
}

TEST(MoveCamera, TheAxesMoveAlongTheWorldsAxesWhateverTheFacing) {
    struct Case {
        const char* what;
        engine::Key key;
        engine::Vec3 moved;  // after one second with the defaults
    };
    const Case cases[] = {
        {"nothing held", engine::Key::None, {0, 0, 0}},
        {"Vertical forward goes to -x", engine::Key::W, {-3, 0, 0}},
        {"Vertical back goes to +x", engine::Key::S, {3, 0, 0}},
        {"Horizontal goes along +z", engine::Key::D, {0, 0, 3}},
        {"Horizontal back goes along -z", engine::Key::A, {0, 0, -3}},
        {"Fire1 rises", engine::Key::Space, {0, 3, 0}},
    };
    for (const Case& c : cases) {
        engine::Runtime runtime;
        engine::Input& input = engine::Input::install(runtime, bindings());
        engine::GameObject& camera = runtime.createObject("Camera");
        // Yaw 135 and pitch 20 line up with no world axis, so movement along the camera's own axes
        // would show as a mix of x, y and z.
        camera.transform().setPositionAndRotation({1, 2, 3}, engine::eulerDegrees({20, 135, 0}));
        camera.addComponent<MoveCamera>();
        if (c.key != engine::Key::None) input.keyChanged(c.key, true);
        // 50 frames of 0.02 s make one second, so 3 units moved means 3 units per second.
        for (int i = 0; i < 50; ++i) runtime.frame(0.02f);
        const engine::Vec3 moved = camera.transform().position() - engine::Vec3(1, 2, 3);
        EXPECT_NEAR(moved.x, c.moved.x, 1e-3f) << c.what;
        EXPECT_NEAR(moved.y, c.moved.y, 1e-3f) << c.what;
        EXPECT_NEAR(moved.z, c.moved.z, 1e-3f) << c.what;
        EXPECT_NEAR(camera.transform().eulerAngles().y, 135, 1e-3f) << c.what << ": it never turns";
    }
}

}  // namespace
