/*
 * Each frame, input becomes a horizontal velocity on the body's flattened axes, slide trims that
 * move against walls, and fall then settles the height over the new position. The order matters:
 * fall reads the position slide has just produced, and the jump test uses the grounded flag left
 * by the previous frame's fall. Damage arrives separately, drains hit points and reloads the
 * active scene on death.
 */
#include "weapons/playercontroller.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

constexpr float kStepHeight = 0.35f;   // ledges lower than this are walked onto
constexpr float kSkin = 0.02f;
constexpr float kCrouchBlend = 8;      // eye height change per second, as a fraction

}  // namespace

void playercontroller::update() {
    const engine::Input* input = runtime().services().find<engine::Input>();
    const float dt = time().deltaTime();
    if (dt <= 0) return;

    engine::Vec2 wish{0};
    bool runHeld = false, jump = false;
    crouching_ = false;
    if (input) {
        wish = {input->getAxis("Horizontal"), input->getAxis("Vertical")};
        runHeld = input->getButton("Fire2");
        jump = input->getButtonDown("Jump");
        crouching_ = input->getButton("Crouch");
    }
    // Both axes at 1 give a length of 1.41, which is cut to 1 so diagonals are no faster; a
    // half-pushed stick keeps its smaller value.
    if (glm::length(wish) > 1) wish = glm::normalize(wish);

    const engine::Transform& t = transform();
    engine::Vec3 forward = t.forward();
    forward.y = 0;
    forward = glm::length(forward) > 0 ? glm::normalize(forward) : engine::Vec3(0, 0, 1);
    const engine::Vec3 right(forward.z, 0, -forward.x);

    const bool runningWish = runHeld && !crouching_ && wish.y > 0;
    const float pace = crouching_ ? crouchSpeed : runningWish ? runSpeed : walkSpeed;
    velocity_ = (forward * wish.y + right * wish.x) * pace;
    running = runHeld && !crouching_ && glm::dot(velocity_, forward) > 0.5f;

    if (grounded_ && jump && !crouching_) verticalSpeed_ = jumpSpeed;
    transform().setPosition(slide(t.position(), velocity_ * dt));
    fall(dt);

    if (eye) {
        engine::Vec3 p = eye->transform().localPosition();
        const float target = crouching_ ? crouchEyeHeight : standEyeHeight;
        // At 0.02 s the eye covers 0.16 of the remaining height, 0.096 of the first 0.6; the cap
        // at 1 stops a long frame from overshooting.
        p.y += (target - p.y) * std::min(1.0f, kCrouchBlend * dt);
        eye->transform().setLocalPosition(p);
    }
}

// Moves at knee and chest height against the walls, keeping the part of the move along them.
engine::Vec3 playercontroller::slide(const engine::Vec3& from, engine::Vec3 move) const {
    auto& world = engine::PhysicsWorld::of(runtime());
    const auto mask = static_cast<engine::LayerMask>(groundMask);
    for (int pass = 0; pass < 3; ++pass) {
        const float distance = glm::length(move);
        if (distance < 1e-5f) break;
        const engine::Vec3 direction = move / distance;
        bool blocked = false;
        for (float height : {kStepHeight + radius, standEyeHeight - radius}) {
            const engine::Vec3 origin = from + engine::Vec3(0, height, 0);
            auto hit = world.sphereCast(origin, radius, direction, distance + kSkin, mask,
                                        engine::QueryTriggers::Ignore);
            if (!hit) continue;
            engine::Vec3 normal = hit->normal;
            normal.y = 0;
            // A floor or ceiling has no horizontal part in its normal, so it does not count as a
            // wall and does not stop the move.
            if (glm::length(normal) < 1e-4f) continue;
            normal = glm::normalize(normal);
            const float allowed = std::max(0.0f, hit->distance - kSkin);
            const engine::Vec3 along = move - normal * glm::dot(move, normal);
            // With a move of (0.3, 0, 0.4), a wall facing -z and 0.25 allowed out of 0.5, the
            // first half is taken whole and the second keeps only x: the result is (0.3, 0, 0.2).
            // A following pass tests that against further walls, as in a corner.
            move = direction * allowed + along * (1 - allowed / distance);
            blocked = true;
            break;
        }
        if (!blocked) break;
    }
    return from + move;
}

void playercontroller::fall(float dt) {
    auto& world = engine::PhysicsWorld::of(runtime());
    engine::Vec3 p = transform().position();
    verticalSpeed_ -= gravity * dt;
    const float drop = -verticalSpeed_ * dt;
    // The ray starts a step height above the feet, so a ledge up to 0.35 higher is found and
    // stepped onto, and it reaches past the coming drop so a fast fall meets the floor within the
    // frame.
    const auto ground = world.raycast(p + engine::Vec3(0, kStepHeight, 0), {0, -1, 0},
                                      kStepHeight + std::max(drop, 0.0f) + kSkin,
                                      static_cast<engine::LayerMask>(groundMask), engine::QueryTriggers::Ignore);
    // While rising, ground in reach is ignored, or the jump would be cancelled in its first frame.
    if (ground && verticalSpeed_ <= 0) {
        p.y = ground->point.y;
        verticalSpeed_ = 0;
        grounded_ = true;
    } else {
        p.y += verticalSpeed_ * dt;
        grounded_ = false;
    }
    transform().setPosition(p);
}

void playercontroller::Damage(float damage) {
    // The negated test turns away NaN along with zero and negative damage; once dead, further hits
    // cannot load the scene again.
    if (dead_ || !(damage > 0)) return;
    hitpoints -= damage;
    if (recoilCamera)
        recoilCamera->sendMessage("dorecoil", damage / 3, engine::SendMode::DontRequireReceiver);
    if (hitpoints > 0) return;
    dead_ = true;
    scenes().loadScene(scenes().activeScene().name());
}

STEADY_REGISTER(playercontroller) {
    r.field("walkSpeed", &playercontroller::walkSpeed)
        .field("runSpeed", &playercontroller::runSpeed)
        .field("crouchSpeed", &playercontroller::crouchSpeed)
        .field("jumpSpeed", &playercontroller::jumpSpeed)
        .field("gravity", &playercontroller::gravity)
        .field("radius", &playercontroller::radius)
        .field("standEyeHeight", &playercontroller::standEyeHeight)
        .field("crouchEyeHeight", &playercontroller::crouchEyeHeight)
        .field("hitpoints", &playercontroller::hitpoints)
        .field("eye", &playercontroller::eye)
        .field("recoilCamera", &playercontroller::recoilCamera)
        .field("groundMask", &playercontroller::groundMask)
        .method("Damage", &playercontroller::Damage);
}
