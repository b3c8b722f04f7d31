#pragma once
#include <functional>
#include <optional>

#include "engine/Math.h"

namespace engine {
class Input;
class Transform;
namespace kit {
class KitWeapon;
class LookSmoother;
}  // namespace kit
namespace ui {
class EventSystem;
}
}  // namespace engine

namespace level_test {

class GameplayFixture;

// The scripted player's hands on the desktop controls: mouse movements that turn the view
// through the look axes, and left clicks that fire, both fed to the input and the UI the way
// the window feeds them. The pointer stays on the crosshair in the middle of the screen, as a
// captured mouse does. Every scripted player of the tests aims through here, so when the
// player's input path changes this is the one place to re-point.
class PlayerAim {
public:
    PlayerAim(GameplayFixture& f, engine::Input& input, engine::ui::EventSystem& events, int screenWidth,
              int screenHeight);

    float turnRate = 150;          // degrees per second, a steady hand
    float reactionSeconds = 0.2f;  // from the crosshair resting on the target to the click

    // Turns onto the point (asked again every frame, so it may move; none once the target is
    // gone), holds it for the reaction time and clicks. False if no shot left within `timeout`
    // seconds.
    bool shootAt(const std::function<std::optional<engine::Vec3>()>& point, float timeout = 5);
    // A left click: pressed for one frame, released in the next.
    void click();
    // Seconds of game time until the next frame's shot leaves, counted in physics steps: where a
    // moving target will be when the weapon fires in the next frame.
    float leadSeconds() const;

private:
    struct Error {
        float yaw, pitchUp;  // degrees the view must still turn
    };
    Error errorTo(const engine::Vec3& point) const;
    // One frame: the mouse moves by at most a frame's turn towards the point, and the trigger is
    // pressed in the same frame when asked.
    void frame(const Error& turn, bool pressFire);
    engine::kit::LookSmoother& look() const;
    engine::kit::KitWeapon* weapon() const;
    const engine::Transform& view() const;

    GameplayFixture& f_;
    engine::Input& input_;
    engine::ui::EventSystem& events_;
    engine::Vec2 centre_;
};

}  // namespace level_test
