#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "level/GameplayFixture.h"

class LevelsController;
class UIController;

namespace engine {
class Rigidbody;
}
namespace engine::kit {
class KitWeapon;
}

namespace props_test {

// The gameplay fixture of the level tests with the game's real prop prefabs, physics, a floor
// tagged "Ground" (top at y = 0), a table (top at y = 1) and the player's eye at the origin
// looking along +Z. Props are placed into a wave before the level starts, as scene data would.
class PropsFixture {
public:
    explicit PropsFixture(std::vector<level_test::LevelSetup> levels);
    explicit PropsFixture(level_test::WaveSetup wave, LevelMode mode = LevelMode::TimeTrial);

    // Loads the level; the props placed next wake when the start button is pressed.
    void load();
    engine::GameObject& place(const std::string& prefab, engine::Vec3 position, int wave = 0,
                              const std::string& name = {});
    void start();

    // Aims the player's eye at the middle of the object's collider and fires the current weapon;
    // false when the weapon would not fire.
    bool shoot(engine::GameObject& target);
    bool shootAt(engine::Vec3 point);

    void frames(int count) { f.frames(count); }
    void seconds(float s) { f.seconds(s); }

    engine::Runtime& runtime() { return f.runtime(); }
    LevelsController& controller() const { return f.controller(); }
    UIController& hud() const { return f.hud(); }
    engine::kit::KitWeapon& weapon() const;
    engine::GameObject& eye() const { return *eye_; }
    // The count of the item list's row for a kind; -1 when the kind has no row.
    int listed(Constants::ItemId kind) const;
    std::string gameOverText() const;

    level_test::GameplayFixture f;

private:
    engine::GameObject* eye_ = nullptr;
};

std::filesystem::path dataFolder();
engine::Vec3 colliderCentre(engine::GameObject& object);

}  // namespace props_test
