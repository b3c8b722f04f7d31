#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/player/PlayerVitals.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/player/InputState.h"
#include "platform/kit/player/LookSmoother.h"
#include "platform/kit/player/PlayerMotor.h"
#include "platform/kit/player/SightsAim.h"
#include "platform/kit/player/ViewAnimOffsets.h"
#include "platform/kit/player/WeaponInput.h"
#include "platform/kit/player/WeaponSway.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace kit_test {

// The player as the gameplay scene builds it: a body (input state, motor, capsule, vitals, aim,
// weapons' input) with a lean point, and a view pivot (look smoother, view offsets) holding the
// main camera, whose weapon holder carries the rack (one rifle) and the sway. The body stands
// on a floor at the origin; `frame` steps the world at `dt`.
struct PlayerRig {
    explicit PlayerRig(float step = 1.0f / 60) : dt(step) {
        // The result is dropped: the call matters only for what it does to the runtime, and it
        // comes before the first collider is added.
        engine::PhysicsWorld::of(runtime);
        // Centred at y = -0.5 and 1 thick, so the top face is at y = 0, the height of begin's
        // default feet.
        box("Floor", {0, -0.5f, 0}, {200, 1, 200});

        body = &runtime.createObject("Player");
        body->setLayer(2);
        // Switched off until begin, by which time the references set at the end of the constructor
        // are in place.
        body->setActive(false);
        input = &body->addComponent<engine::kit::InputState>();
        lean = &runtime.createObject("Lean Point", &body->transform());
        lean->setLayer(2);
        leanCollider = &lean->addComponent<engine::CapsuleCollider>();
        leanCollider->radius = 0.2f;
        leanCollider->height = 0.6f;
        capsule = &body->addComponent<engine::CapsuleCollider>();
        auto& rigidbody = body->addComponent<engine::Rigidbody>();
        rigidbody.isKinematic = true;
        motor = &body->addComponent<engine::kit::PlayerMotor>();
        vitals = &body->addComponent<engine::kit::PlayerVitals>();
        aim = &body->addComponent<engine::kit::SightsAim>();
        weaponInput = &body->addComponent<engine::kit::WeaponInput>();

        // Created without a parent, so the pivot does not hang under the body; look->playerObj is
        // what ties the view to the player.
        pivot = &runtime.createObject("View Pivot");
        pivot->setActive(false);
        look = &pivot->addComponent<engine::kit::LookSmoother>();
        viewAnim = &pivot->addComponent<engine::kit::ViewAnimOffsets>();
        camera = &runtime.createObject("Main Camera", &pivot->transform());
        holder = &runtime.createObject("Weapons", &camera->transform());
        rack = &holder->addComponent<engine::kit::WeaponRack>();
        sway = &holder->addComponent<engine::kit::WeaponSway>();
        engine::GameObject& gun = runtime.createObject("Rifle", &holder->transform());
        // Neither the constructor nor begin switches the rifle on.
        gun.setActive(false);
        weapon = &gun.addComponent<engine::kit::KitWeapon>();
        weapon->view.reset(camera);
        weapon->ammo = 50;
        // The rack's first and only entry, so the rifle has index 0 in weaponOrder.
        rack->weaponOrder.emplace_back(&gun);

        // From here on components are only linked to each other. A component added to the rig
        // needs its references set here too, before begin activates the objects.
        motor->input.reset(input);
        motor->look.reset(look);
        motor->capsule.reset(capsule);
        motor->leanObj.reset(lean);
        motor->leanCollider.reset(leanCollider);
        vitals->input.reset(input);
        vitals->weaponRack.reset(rack);
        vitals->weaponObj.reset(holder);
        vitals->view.reset(camera);
        aim->vitals.reset(vitals);
        aim->motor.reset(motor);
        aim->look.reset(look);
        aim->viewAnim.reset(viewAnim);
        aim->rack.reset(rack);
        aim->weaponHolder.reset(holder);
        weaponInput->input.reset(input);
        weaponInput->rack.reset(rack);
        look->input.reset(input);
        look->playerObj.reset(body);
        viewAnim->motor.reset(motor);
        sway->look.reset(look);
    }

    // Puts the body at `feet` and brings everything to life; the first frames settle it.
    void begin(const engine::Vec3& feet = {0, 0, 0}, float yaw = 0) {
        // Only the body is placed; the pivot keeps the transform it was created with until the
        // frames below run. Yaw is in degrees about the y axis.
        body->transform().setPositionAndRotation(feet, engine::eulerDegrees({0, yaw, 0}));
        body->setActive(true);
        pivot->setActive(true);
        frames(5);
    }

    engine::GameObject& box(const std::string& name, const engine::Vec3& at, const engine::Vec3& size,
                            const engine::Vec3& euler = {0, 0, 0}) {
        engine::GameObject& object = runtime.createObject(name);
        object.transform().setPositionAndRotation(at, engine::eulerDegrees(euler));
        // The size goes on the collider and the transform's scale is left alone, so the box is as
        // large as the numbers say.
        object.addComponent<engine::BoxCollider>().size = size;
        return object;
    }

    void frame() { runtime.frame(dt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Rounds to the nearest whole frame, since a bare cast would lose one whenever the quotient
    // falls just below a whole number. At 1/60, 0.11 s is 6.6 frames and runs 7, while 0.005 s is
    // 0.3 and runs none. The step must not be zero.
    void seconds(float s) { frames(static_cast<int>(s / dt + 0.5f)); }
    engine::Vec3 feet() const { return body->transform().position(); }

    float dt;
    // Everything the pointers below refer to is created through this runtime; the rig never
    // deletes them, and they must not be used once it is gone.
    engine::Runtime runtime;
    engine::GameObject* body = nullptr;
    engine::GameObject* lean = nullptr;
    engine::GameObject* pivot = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* holder = nullptr;
    engine::kit::InputState* input = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    engine::CapsuleCollider* leanCollider = nullptr;
    engine::kit::PlayerMotor* motor = nullptr;
    engine::kit::PlayerVitals* vitals = nullptr;
    engine::kit::SightsAim* aim = nullptr;
    engine::kit::WeaponInput* weaponInput = nullptr;
    engine::kit::LookSmoother* look = nullptr;
    engine::kit::ViewAnimOffsets* viewAnim = nullptr;
    engine::kit::WeaponRack* rack = nullptr;
    engine::kit::WeaponSway* sway = nullptr;
    engine::kit::KitWeapon* weapon = nullptr;
};

}  // namespace kit_test
