/*
 * Builds a playable level for prop tests by adding a floor, a table and an eye object to the
 * wrapped gameplay fixture, then spawning prefabs under a wave's targets. The calls have an order:
 * `load` creates the eye that `shootAt` aims with, `place` needs the loaded wave objects, and
 * `start` presses the button that begins play. Shooting borrows the player's current weapon and
 * runs one frame, so its effects can be checked straight after.
 */
#include "props/PropsFixture.h"

#include <stdexcept>

#include "core/PrefsManager.h"
#include "level/LevelsController.h"
#include "level/UIController.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/WeaponRack.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene_io/SceneIo.h"
#include "platform/ui/Text.h"

namespace props_test {

std::filesystem::path dataFolder() { return PROPS_DATA; }

engine::Vec3 colliderCentre(engine::GameObject& object) {
    engine::Vec3 min, max;
    auto* collider = object.getComponent<engine::Collider>();
    // An object whose collider is missing or not yet in the physics world throws here, so a test
    // stops instead of aiming at meaningless bounds.
    if (!collider || !collider->inWorld()) throw std::logic_error(object.name() + " has no collider in the world");
    collider->bounds(min, max);
    return (min + max) * 0.5f;
}

// The given wave becomes wave 0 and a default one follows it, so the wave under test is not the
// level's last.
PropsFixture::PropsFixture(level_test::WaveSetup wave, LevelMode mode)
    : PropsFixture(std::vector{level_test::LevelSetup{.mode = mode, .waves = {wave, level_test::WaveSetup{}}}}) {}

PropsFixture::PropsFixture(std::vector<level_test::LevelSetup> levels) : f(std::move(levels)) {
    engine::PhysicsWorld::of(f.runtime());
    engine::installPrefabs(f.runtime(), dataFolder());
    PrefsManager::setCurrentLevel(0);
}

void PropsFixture::load() {
    f.load();
    auto box = [&](const std::string& name, engine::Vec3 position, engine::Vec3 size, const std::string& tag) {
        engine::GameObject& o = f.runtime().createObject(name);
        // The object stays inactive until tag, position and size are set, so the collider comes to
        // life with its final values.
        o.setActive(false);
        o.setTag(tag);
        o.transform().setPosition(position);
        o.addComponent<engine::BoxCollider>().size = size;
        o.setActive(true);
    };
    box("Floor", {0, -0.5f, 0}, {200, 1, 200}, "Ground");
    // Spans x from -3 to 3 and z from 9 to 11.
    box("Table", {0, 0.5f, 10}, {6, 1, 2}, "Untagged");
    eye_ = &f.runtime().createObject("Eye");
    eye_->transform().setPosition({0, 1.2f, 0});
}

engine::GameObject& PropsFixture::place(const std::string& prefab, engine::Vec3 position, int wave,
                                        const std::string& name) {
    auto asset = engine::loadPrefab(f.runtime(), prefab);
    if (!asset) throw std::runtime_error("no prefab " + prefab);
    // Waves are looked up in level 0 only; wave 1 gives "Levels/Level 0/Wave 1/Targets".
    engine::GameObject* targets = f.object("Levels/Level 0/Wave " + std::to_string(wave) + "/Targets");
    if (!targets) throw std::logic_error("no wave " + std::to_string(wave));
    engine::GameObject& prop = f.runtime().instantiate(asset->root(), &targets->transform());
    prop.transform().setPosition(position);
    if (!name.empty()) prop.setName(name);
    return prop;
}

void PropsFixture::start() {
    f.press("HUD/StartDialog/Start");
    f.frames(3);
}

engine::kit::KitWeapon& PropsFixture::weapon() const {
    engine::kit::KitWeapon* w = f.controller().player->currentWeapon();
    if (!w) throw std::logic_error("no weapon in hand");
    return *w;
}

bool PropsFixture::shoot(engine::GameObject& target) { return shootAt(colliderCentre(target)); }

bool PropsFixture::shootAt(engine::Vec3 point) {
    engine::kit::KitWeapon& w = weapon();
    // The weapon's view is pointed at the test's eye and its spread zeroed before each shot, so
    // the shot follows the aim exactly.
    w.view.reset(eye_);
    w.spread = 0;
    eye_->transform().lookAt(point);
    // Pushes transforms changed since the last physics step into the world before the shot is
    // fired.
    engine::PhysicsWorld::of(f.runtime()).syncTransforms();
    const bool fired = w.fire();
    f.frames(1);
    return fired;
}

int PropsFixture::listed(Constants::ItemId kind) const {
    for (const auto& row : f.hud().itemList)
        if (row.itemId == kind) return row.itemCount;
    return -1;
}

std::string PropsFixture::gameOverText() const { return f.hud().gameOverMessage->text; }

}  // namespace props_test
