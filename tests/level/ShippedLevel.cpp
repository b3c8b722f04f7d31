/*
 * Sets up one level of the shipped scene for tests and drives it by button presses and key taps.
 * The constructor puts the services and the chosen level in place before it loads the scene, and
 * everything after that runs through the one fixture `f`. liveTargets() is a snapshot of the
 * current wave, so ask for it again once a prop breaks.
 */
#include "level/ShippedLevel.h"

#include <stdexcept>

#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "level/Level.h"
#include "level/LevelsController.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/EventSystem.h"
#include "props/destruction.h"

namespace level_test {

namespace {

engine::InputBindings gameBindings() {
    std::string error;
    auto table = engine::InputBindings::load(std::filesystem::path(STEADY_DATA) / "input" / "bindings.json", error);
    if (!table) throw std::runtime_error(error);
    return *table;
}

}  // namespace

// Members are initialised in the order the header declares them, so `f` must stay first: the other
// two are installed into its runtime.
ShippedLevel::ShippedLevel(int level, unsigned seed)
    : f(STEADY_DATA),
      input(engine::Input::install(f.runtime(), gameBindings())),
      events(engine::ui::EventSystem::install(f.runtime())) {
    f.runtime().random().seed(seed);
    input.setWindowSize({screenWidth, screenHeight}, {screenWidth, screenHeight});
    events.setScreenSize(screenWidth, screenHeight);
    engine::PhysicsWorld::of(f.runtime());
    PrefsManager::setCurrentLevel(level);
    f.load();
}

int ShippedLevel::levelCount() {
    // Loads the whole scene just to count, so a caller should keep the number.
    GameplayFixture probe(STEADY_DATA);
    engine::PhysicsWorld::of(probe.runtime());
    probe.load();
    return static_cast<int>(probe.controller().levels.size());
}

void ShippedLevel::start() {
    f.press("HUD/StartDialog/Panel/Start");
    f.frames(1);
}

std::vector<engine::GameObject*> ShippedLevel::liveTargets() const {
    std::vector<engine::GameObject*> out;
    LevelsController& c = f.controller();
    const auto wave = static_cast<std::size_t>(c.levelsWave);
    // Past the last wave there is nothing left to list.
    if (wave >= c.currentLevel->levelsWave.size()) return out;
    engine::GameObject* parent = c.currentLevel->levelsWave[wave].waveParent.get();
    if (!parent) return out;
    std::vector<destruction*> props;
    parent->getComponentsInChildren(props);
    for (destruction* prop : props)
        if (!prop->isBroken() && !prop->gameObject().compareTag("NeverHit") && prop->gameObject().activeInHierarchy())
            out.push_back(&prop->gameObject());
    return out;
}

void ShippedLevel::tap(engine::Key key) {
    input.keyChanged(key, true);
    // A frame after each change lets the game see press and release apart.
    f.frames(1);
    input.keyChanged(key, false);
    f.frames(1);
}

}  // namespace level_test
