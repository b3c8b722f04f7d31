#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Runtime.h"
#include "level/LevelMode.h"
#include "platform/prefs/ScopedPrefs.h"
#include "support/TempDir.h"

class LevelsController;
class UIController;

namespace engine::kit {
class KitWeapon;
class PlayerVitals;
}  // namespace engine::kit

namespace level_test {

constexpr float kStep = 1.0f / 60.0f;

struct WaveSetup {
    int targets = 1;
    int friendlies = 0;
    int throwedBottles = 0;
};

struct LevelSetup {
    LevelMode mode = LevelMode::TimeTrial;
    int levelTime = 60;  // for a countdown; count-up levels run from 0
    int time3Star = 40;
    int time2Star = 20;
    std::vector<WaveSetup> waves{WaveSetup{}};
    int bullets = 40;
    int headShotCount = 0;
    int cashFor1Star = 100;
    int rewardFor1HeadShot = 100;
    int rewardFor1SavedFriendly = 50;
    std::string message = "Clear the yard";
};

struct FixtureOptions {
    bool adsManager = true;
    bool rateUs = true;
    bool analytics = true;
    bool clearSavedProgress = false;
};

// Scenes "Splash", "Main" (both empty) and "Gameplay": a controller with the given levels, a
// player with three kit weapons (magazines of 10), and the HUD with its dialogs and buttons bound
// to the HUD's handlers as a scene file would bind them. Each fixture has its own saved data.
//
// Paths name objects from a root: "HUD/StartDialog/Start". Wave w of level l is
// "Levels/Level l/Wave w".
class GameplayFixture {
public:
    explicit GameplayFixture(std::vector<LevelSetup> levels, FixtureOptions options = {});
    // The scenes of a data folder instead (scenes/build.json and prefabs/), as the game loads them.
    explicit GameplayFixture(const std::filesystem::path& dataFolder);
    ~GameplayFixture();

    // Loads the gameplay scene for the saved level and runs its first frame (the briefing).
    void load();
    // The scene data folder of the scenario tests, next to them.
    static std::filesystem::path fixtureData();

    engine::Runtime& runtime() { return *runtime_; }
    LevelsController& controller() const;
    UIController& hud() const;
    engine::kit::KitWeapon& weapon(int slot) const;
    engine::kit::PlayerVitals& vitals() const;

    engine::GameObject* object(std::string_view path) const;
    bool shown(std::string_view path) const;
    std::string text(std::string_view path) const;
    // Clicks a button as the player would: nothing happens unless it is on screen.
    void press(std::string_view path);

    void frames(int count) { runtime_->advance(count, kStep); }
    // Game time: at time scale 0 this runs as many frames and the game stands still.
    void seconds(float s) { runtime_->advanceSeconds(s, kStep); }
    float timeScale() const { return runtime_->time().timeScale(); }

    // Destroys one target of the current wave as a prop or an enemy would report it.
    void destroyTarget();
    // The names of the analytics events logged so far, in order.
    std::vector<std::string> events() const;
    int count(std::string_view event) const;

    engine::ScopedPrefs& prefs() { return prefs_; }
    std::string activeSceneName() const;

private:
    testing_support::TempDir dir_;
    engine::ScopedPrefs prefs_;
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace level_test
