/*
 * Builds the world the weapon tests share: a floor, an inactive player with its cameras, ray
 * origin and inventory, and a separate scene for templates. Weapons and attachments are added
 * while the player is inactive, then `begin` wakes it all at once and runs until the first weapon
 * is ready. After that a test feeds input, steps time and looks for spawned copies. Spread is
 * zeroed and the clips have fixed lengths, so aim and timing repeat from run to run.
 */
#include "weapons/WeaponRig.h"

#include <stdexcept>

#include "platform/anim/Animation.h"
#include "platform/input/InputBindings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "weapons/camerarotate.h"
#include "weapons/meleeWeapon.h"
#include "weapons/playercontroller.h"
#include "weapons/raycastfire.h"
#include "weapons/thrower.h"
#include "weapons/weaponselector.h"

namespace weapons_test {

namespace {

// Throws when the bindings file can't be loaded, so a test stops with the loader's message instead
// of running with no keys bound.
engine::InputBindings gameBindings() {
    std::string error;
    auto table = engine::InputBindings::load(std::string(WEAPONS_DATA) + "/input/bindings.json", error);
    if (!table) throw std::runtime_error(error);
    return *table;
}

}  // namespace

// `runtime` is declared before `input` and `templates_`, so it exists when they are built from it
// and outlives them on destruction.
WeaponRig::WeaponRig()
    : input(engine::Input::install(runtime, gameBindings())),
      templates_(std::make_unique<engine::Scene>(runtime, "(test templates)", -1)) {
    engine::PhysicsWorld::of(runtime);
    // A centre at -0.5 with a height of 1 puts the walking surface at y = 0.
    box("Floor", {0, -0.5f, 0}, {200, 1, 200});

    body = &runtime.createObject("playerController");
    // Everything below hangs from this object, so switching it off keeps the weapons asleep until
    // `begin`.
    body->setActive(false);
    body->setTag("Player");
    body->setLayer(2);
    eye = &runtime.createObject("Main Camera", &body->transform());
    eye->setTag("MainCamera");
    eye->transform().setLocalPosition({0, 1.6f, 0});
    eye->addComponent<engine::Camera>().fieldOfView = 65;
    look = &eye->addComponent<camerarotate>();
    weaponCamera = &runtime.createObject("Weapon Camera", &eye->transform());
    weaponCamera->addComponent<engine::Camera>().fieldOfView = 32;
    rayOrigin = &runtime.createObject("Ray Origin", &eye->transform());
    resolver = &rayOrigin->addComponent<raycastfire>();
    resolver->inaccuracy = 0;
    legs = &body->addComponent<playercontroller>();
    legs->eye.reset(eye);
    inventory = &body->addComponent<weaponselector>();
    // Runs one frame with the player still inactive, before a test adds its weapons.
    runtime.frame(kStep);
}

WeaponRig::~WeaponRig() = default;

firearm::Clip WeaponRig::clip(const std::string& name, float length) {
    auto c = std::make_shared<engine::AnimationClip>();
    c->name = name;
    c->length = length;
    c->prepare();
    return c;
}

// A radius of 0 leaves the collider out, so copies such as impact marks or blasts touch nothing.
engine::AssetRef<engine::Prefab> WeaponRig::prefab(const std::string& name, float radius) {
    engine::GameObject& root = templates_->createObject(name);
    auto& rb = root.addComponent<engine::Rigidbody>();
    rb.mass = 0.2f;
    if (radius > 0) root.addComponent<engine::SphereCollider>().radius = radius;
    return std::make_shared<engine::Prefab>("test/" + name, root);
}

// The inventory lists weapons in the order of these calls, so the first one added takes index 0.
engine::GameObject& WeaponRig::weaponObject(const std::string& name) {
    engine::GameObject& object = runtime.createObject(name, &weaponCamera->transform());
    object.addComponent<engine::Animation>().playAutomatically = false;
    weapons_.emplace_back(&object);
    inventory->Weapons.emplace_back(&object);
    return object;
}

void WeaponRig::wire(firearm& weapon) {
    weapon.player.reset(body);
    weapon.rayfirer.reset(rayOrigin);
    weapon.recoilCamera.reset(eye);
    weapon.weaponcamera.reset(weaponCamera->getComponent<engine::Camera>());
    // With no spread a shot goes straight down the ray origin's axis, and a test can place its
    // target exactly.
    weapon.inaccuracy = weapon.spreadNormal = weapon.spreadAim = 0;
    weapon.readyAnim = clip("ready", 0.5f);
    weapon.hideAnim = clip("hide", 0.3f);
    weapon.fireAnim = clip("fire", 0.3f);
    weapon.reloadAnim = clip("reload", 1.0f);
}

void WeaponRig::addAttachments(firearm& owner, float meleeLength, float throwLength) {
    engine::GameObject& melee = runtime.createObject("Melee", &owner.transform());
    auto& strikeAnim = melee.addComponent<engine::Animation>();
    strikeAnim.playAutomatically = false;
    strikeAnim.clip = clip("strike", meleeLength);
    auto& strike = melee.addComponent<meleeWeapon>();
    strike.rayfirer.reset(rayOrigin);
    strike.attackAnim = strikeAnim.clip;
    // Switched off in its own right, so that waking the player in `begin` does not wake the
    // attachment too. The hand below is treated likewise.
    melee.setActive(false);
    owner.meleeweapon.reset(&melee);

    engine::GameObject& hand = runtime.createObject("Grenade Hand", &owner.transform());
    auto& throwAnim = hand.addComponent<engine::Animation>();
    throwAnim.playAutomatically = false;
    throwAnim.clip = clip("throw", throwLength);
    auto& pitcher = hand.addComponent<thrower>();
    pitcher.throwAnim = throwAnim.clip;
    pitcher.projectile = prefab("Grenade");
    hand.setActive(false);
    owner.grenadethrower.reset(&hand);
}

// Call it after the weapons are added. The last 0.1 s is a margin of six steps over the two half
// seconds.
void WeaponRig::begin() {
    body->setActive(true);
    // The switch routine brings the first weapon out after 0.5 s; its ready clip follows.
    seconds(0.5f + 0.5f + 0.1f);
}

// The frame between press and release lets the game see the key down; the one after lets it see
// the key up, so that two taps in a row count as two.
void WeaponRig::tap(engine::Key key) {
    press(key);
    frames(1);
    release(key);
    frames(1);
}

// Copies parented to another object are not found, and those already being destroyed are left out.
std::vector<engine::GameObject*> WeaponRig::copies(const std::string& name) {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* root : runtime.scenes().activeScene().rootObjects())
        if (root->name() == name + "(Clone)" && !root->isDestroying()) out.push_back(root);
    return out;
}

engine::GameObject& WeaponRig::box(const std::string& name, engine::Vec3 at, engine::Vec3 size,
                                   const std::string& tag) {
    engine::GameObject& o = runtime.createObject(name);
    o.setActive(false);  // the collider joins the world with its size
    o.transform().setPosition(at);
    if (!tag.empty()) o.setTag(tag);
    o.addComponent<engine::BoxCollider>().size = size;
    o.setActive(true);
    return o;
}

}  // namespace weapons_test
