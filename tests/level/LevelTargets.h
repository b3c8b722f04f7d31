#pragma once
#include <optional>
#include <vector>

#include "engine/Math.h"

namespace engine {
class GameObject;
class Runtime;
class Transform;
}  // namespace engine

namespace level_test {

struct ShippedLevel;

// What a player of the shipped levels shoots at next, and where it is.
// The enemy soldiers of the current wave still standing (their chests, nearest first: they shoot
// back), then its props still standing, or in a throwing level the bottles in the air.
std::vector<engine::GameObject*> targetsNow(ShippedLevel& s);
// Thrown bottles that have left the hand and can be shot.
std::vector<engine::GameObject*> flyingBottles(ShippedLevel& s);
// Whether a target of `targetsNow` is down: the prop broken, the soldier dead.
bool isDown(engine::GameObject& target);
// The middle of the target's collider; none once it is gone.
std::optional<engine::Vec3> centreOf(engine::GameObject& target);
// Where the target will be `seconds` from now, falling if it falls, walking if it walks.
std::optional<engine::Vec3> ledPoint(engine::GameObject& target, float seconds);
// Seconds of game time until the next frame's shot leaves, counted in physics steps.
float leadSeconds(const engine::Runtime& runtime);

// How far the player's view must still turn to look at a point, in degrees.
struct AimError {
    float yaw = 0;      // towards the right
    float pitchUp = 0;  // upwards
};
AimError aimError(const engine::Transform& view, const engine::Vec3& point);
// The player's view, where shots leave from.
const engine::Transform& playerView(ShippedLevel& s);

}  // namespace level_test
