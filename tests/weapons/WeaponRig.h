#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "platform/anim/AnimationClip.h"
#include "platform/input/Input.h"
#include "platform/scene_io/Prefab.h"
#include "weapons/firearm.h"

class camerarotate;
class playercontroller;
class raycastfire;
class weaponselector;

namespace weapons_test {

constexpr float kStep = 1.0f / 60;

// A player of the weapon set in a world of its own: a floor, the body with its inventory, the
// main camera (with the vertical look), the weapon camera, the ray origin and the weapons added
// before `begin`. Input goes through the game's own bindings, so the keys are a player's.
class WeaponRig {
public:
    WeaponRig();
    ~WeaponRig();

    // A clip of this length, named as given.
    static firearm::Clip clip(const std::string& name, float length);
    // A template object with a rigid body (and a collider when `radius` > 0), as a prefab.
    engine::AssetRef<engine::Prefab> prefab(const std::string& name, float radius = 0.05f);

    // A weapon object under the weapon camera with its animation component and controller `W`,
    // wired to the player, resolver and look; clips as the paced rig uses them.
    template <class W>
    W& addWeapon(const std::string& name) {
        engine::GameObject& object = weaponObject(name);
        W& weapon = object.addComponent<W>();
        wire(weapon);
        return weapon;
    }
    engine::GameObject& weaponObject(const std::string& name);
    // A melee and a grenade attachment for `owner`, with strike/throw clips of these lengths.
    void addAttachments(firearm& owner, float meleeLength = 0.6f, float throwLength = 1.2f);

    // Wakes the player; the first weapon is out and ready after the switch and its ready clip.
    void begin();

    void press(engine::Key key) { input.keyChanged(key, true); }
    void release(engine::Key key) { input.keyChanged(key, false); }
    void tap(engine::Key key);
    void holdFire(bool down) { input.mouseButtonChanged(engine::MouseButton::Left, down); }
    void holdAim(bool down) { input.mouseButtonChanged(engine::MouseButton::Right, down); }

    void seconds(float s, float step = kStep) { runtime.advanceSeconds(s, step); }
    void frames(int n, float step = kStep) { runtime.advance(n, step); }

    // Live copies of a template, by the name the copy gets.
    std::vector<engine::GameObject*> copies(const std::string& name);
    engine::GameObject& box(const std::string& name, engine::Vec3 at, engine::Vec3 size, const std::string& tag = {});

    engine::Runtime runtime;
    engine::Input& input;
    engine::GameObject* body = nullptr;
    engine::GameObject* eye = nullptr;
    engine::GameObject* weaponCamera = nullptr;
    engine::GameObject* rayOrigin = nullptr;
    weaponselector* inventory = nullptr;
    camerarotate* look = nullptr;
    raycastfire* resolver = nullptr;
    playercontroller* legs = nullptr;

private:
    void wire(firearm& weapon);

    std::unique_ptr<engine::Scene> templates_;
    std::vector<engine::ObjectRef> weapons_;
};

}  // namespace weapons_test
