#include "level/GameplayFixture.h"

#include <fstream>
#include <stdexcept>

#include "ads/AdsManager.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "frontend/RateUS_Popup.h"
#include "level/Level.h"
#include "level/LevelBottleThrow.h"
#include "level/LevelFreeTime.h"
#include "level/LevelTimeTrial.h"
#include "level/LevelsController.h"
#include "level/Loading.h"
#include "level/UIController.h"
#include "platform/analytics/Analytics.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/player/PlayerVitals.h"
#include "platform/kit/WeaponRack.h"
#include "platform/scene_io/SceneIo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/AnalyticsLog.h"
#include "support/ScenePath.h"

namespace level_test {
namespace {

using engine::GameObject;
using engine::Scene;

// With no parent the object becomes a root of the scene, which is where object() starts its
// search.
GameObject& make(Scene& scene, std::string name, GameObject* parent = nullptr, bool active = true) {
    GameObject& object = scene.createObject(std::move(name), parent ? &parent->transform() : nullptr);
    object.setActive(active);
    return object;
}

engine::ui::Text& label(Scene& scene, GameObject& parent, std::string name) {
    return make(scene, std::move(name), &parent).addComponent<engine::ui::Text>();
}

// The handler is bound by its name as a string, so the compiler won't notice when a UIController
// method is renamed; the name passed in has to change with it.
void button(Scene& scene, GameObject& parent, std::string name, engine::Behaviour& target, std::string method) {
    auto& b = make(scene, std::move(name), &parent).addComponent<engine::ui::Button>();
    b.onClick.bindings.push_back({engine::Ref<engine::Behaviour>(&target), std::move(method), {}, false});
}

// The stars come back in order, index 0 being "Star 1". They start hidden, so a star that shows
// during a test was switched on by the code being played.
std::vector<engine::ObjectRef> stars(Scene& scene, GameObject& parent) {
    std::vector<engine::ObjectRef> out;
    for (int i = 1; i <= 3; ++i) out.emplace_back(&make(scene, "Star " + std::to_string(i), &parent, false));
    return out;
}

// The mode picks both the component type and the fields that take the times. A free-time level
// takes no levelTime, and a bottle level gets its times in the stored fields. What the modes have
// in common is left to buildLevels.
Level& addLevel(GameObject& object, const LevelSetup& setup) {
    switch (setup.mode) {
        case LevelMode::TimeTrial: {
            auto& l = object.addComponent<LevelTimeTrial>();
            l.levelsTime = setup.levelTime;
            l.timeFor3Star = setup.time3Star;
            l.timeFor2Star = setup.time2Star;
            return l;
        }
        case LevelMode::FreeTime: {
            auto& l = object.addComponent<LevelFreeTime>();
            l.timeFor3Star = setup.time3Star;
            l.timeFor2Star = setup.time2Star;
            return l;
        }
        case LevelMode::BottleThrow: {
            auto& l = object.addComponent<LevelBottleThrow>();
            l.storedLevelTime = setup.levelTime;
            l.storedTime3Star = setup.time3Star;
            l.storedTime2Star = setup.time2Star;
            return l;
        }
    }
    // Reached when the value matches no case, such as an enumerator added to LevelMode without a
    // builder here.
    throw std::logic_error("unknown level mode");
}

// Levels and waves are named by their index from 0, so a wave's path agrees with its place in
// controller.levels and levelsWave. The second wave of the first level is "Levels/Level 0/Wave 1".
void buildLevels(Scene& scene, LevelsController& controller, const std::vector<LevelSetup>& setups) {
    GameObject& root = make(scene, "Levels");
    for (size_t i = 0; i < setups.size(); ++i) {
        const LevelSetup& setup = setups[i];
        GameObject& object = make(scene, "Level " + std::to_string(i), &root);
        Level& level = addLevel(object, setup);
        level.BulletsForLevel = setup.bullets;
        level.LevelStartMessage = setup.message;
        level.headShotCount = setup.headShotCount;
        level.cashFor1Star = setup.cashFor1Star;
        level.rewardFor1HeadShot = setup.rewardFor1HeadShot;
        level.rewardFor1SavedFriendly = setup.rewardFor1SavedFriendly;
        GameObject& start = make(scene, "Start", &object);
        // Each level starts in its own place, so the player's position tells which start was used:
        // level 0 is at x 0, level 2 at x 20, both at z 5.
        start.transform().setPosition({static_cast<float>(i) * 10, 0, 5});
        start.transform().setEulerAngles({0, 90, 0});
        level.playerStartPosition.reset(&start);
        for (size_t w = 0; w < setup.waves.size(); ++w) {
            GameObject& wave = make(scene, "Wave " + std::to_string(w), &object);
            make(scene, "Targets", &wave);
            // The counts come from the setup, not from the wave's children. "Targets" is created
            // empty, so a test takes the counts down itself, for instance with destroyTarget().
            level.levelsWave.push_back({engine::ObjectRef(&wave), setup.waves[w].targets, setup.waves[w].friendlies,
                                        setup.waves[w].throwedBottles});
        }
        controller.levels.emplace_back(&object);
    }
}

// The body must be a root called "Player" for vitals() to find it. The rack's object must hang
// directly under it, because buildGameplay goes one parent up from the rack to reach PlayerVitals.
engine::kit::WeaponRack& buildPlayer(Scene& scene, LevelsController& controller) {
    GameObject& body = make(scene, "Player");
    body.addComponent<engine::kit::PlayerVitals>();
    GameObject& holder = make(scene, "Weapons", &body);
    auto& rack = holder.addComponent<engine::kit::WeaponRack>();
    for (int slot = 0; slot < 3; ++slot) {
        GameObject& gun = make(scene, "Gun " + std::to_string(slot), &holder);
        gun.addComponent<engine::kit::KitWeapon>();
        rack.weaponOrder.emplace_back(&gun);
    }
    controller.ourPlayer.reset(&body);
    controller.player.reset(&rack);
    return rack;
}

// The widgets live under the root "HUD", while the UIController itself sits on "HUDController".
// Dialogs are made hidden but their labels and buttons active, so opening a dialog shows those at
// once. The stars and the row template are hidden in their own right and need switching on
// separately.
void buildHud(Scene& scene, UIController& hud) {
    GameObject& canvas = make(scene, "HUD");
    hud.hudWaveText.reset(&label(scene, canvas, "Wave"));
    hud.hudEnemyText.reset(&label(scene, canvas, "Enemies"));
    hud.throwingBottles.reset(&label(scene, canvas, "Bottles"));
    hud.playerHealthText.reset(&label(scene, canvas, "Health"));
    hud.ammoText.reset(&label(scene, canvas, "Ammo"));
    hud.hudHeadshotText.reset(&label(scene, canvas, "Headshots"));
    hud.hudTimeText.reset(&label(scene, canvas, "Time"));
    hud.hudLevelStar = stars(scene, make(scene, "Stars", &canvas));
    button(scene, canvas, "Pause", hud, "OnCLickPause");
    button(scene, canvas, "Items", hud, "TasksList");

    GameObject& start = make(scene, "StartDialog", &canvas, false);
    hud.levelsStartDialog.reset(&start);
    hud.startLevelText.reset(&label(scene, start, "Briefing"));
    button(scene, start, "Start", hud, "OnCLickLevelStart");

    GameObject& pause = make(scene, "PauseDialog", &canvas, false);
    hud.pauseDialog.reset(&pause);
    button(scene, pause, "Resume", hud, "OnCLickUnPause");
    button(scene, pause, "Home", hud, "OnCLickHomeFromPause");

    GameObject& items = make(scene, "ItemsDialog", &canvas, false);
    hud.ItemsList.reset(&items);
    button(scene, items, "Close", hud, "ItemsDialogueClose");
    hud.itemListParent.reset(&make(scene, "Rows", &items));
    // The template is a sibling of "Rows" and not a child, so it isn't among the children of
    // itemListParent.
    GameObject& row = make(scene, "RowTemplate", &items, false);
    label(scene, row, "Name");
    label(scene, row, "Count");
    hud.itemsListTemplate.reset(&row);

    GameObject& over = make(scene, "GameOverDialog", &canvas, false);
    hud.gameOverDialog.reset(&over);
    hud.gameOverMessage.reset(&label(scene, over, "Reason"));
    button(scene, over, "Continue", hud, "OnVideoComplete");
    button(scene, over, "Replay", hud, "OnCLickReplay");
    button(scene, over, "Home", hud, "OnCLickHome");

    GameObject& done = make(scene, "CompleteDialog", &canvas, false);
    hud.levelCompleteDialog.reset(&done);
    hud.CashText.reset(&label(scene, done, "Cash"));
    hud.usedTimeText.reset(&label(scene, done, "UsedTime"));
    hud.headshotText.reset(&label(scene, done, "Headshots"));
    hud.playerLevelStar = stars(scene, make(scene, "Stars", &done));
    button(scene, done, "Next", hud, "OnCLickNextLevel");
    button(scene, done, "Replay", hud, "OnCLickReplay");

    hud.loading.reset(&make(scene, "Loading", &canvas, false));
    hud.headShotEffect.reset(&make(scene, "HeadshotEffect", &canvas, false));
}

// The ads manager and the rating prompt are optional, so a test can play a scene that lacks them.
// The controller and the UIController are made before the levels, player and HUD, because those
// builders write references into them.
bool buildGameplay(Scene& scene, const std::vector<LevelSetup>& setups, const FixtureOptions& options) {
    if (options.adsManager) make(scene, "AdsManager").addComponent<AdsManager>();
    if (options.rateUs) {
        GameObject& object = make(scene, "RateUs");
        auto& rate = object.addComponent<RateUS_Popup>();
        rate.popUp.reset(&make(scene, "Prompt", &object, false));
    }
    GameObject& game = make(scene, "GameController");
    auto& controller = game.addComponent<LevelsController>();
    controller.isClearSavedProgress = options.clearSavedProgress;
    GameObject& hudObject = make(scene, "HUDController");
    auto& hud = hudObject.addComponent<UIController>();
    controller._UIController.reset(&hud);
    hud._levelController.reset(&controller);
    controller.ennviroment.reset(&make(scene, "Environment", nullptr, false));
    buildLevels(scene, controller, setups);
    auto& rack = buildPlayer(scene, controller);
    hud.player.reset(rack.gameObject().transform().parent()->gameObject().getComponent<engine::kit::PlayerVitals>());
    hud.playerWeapon.reset(&rack);
    buildHud(scene, hud);
    return true;
}

// Keeps its own copy of the setups and passes them on by const reference, so the gameplay scene
// can be built more than once from unchanged data.
class FixtureScenes : public engine::SceneSource {
public:
    FixtureScenes(std::vector<LevelSetup> levels, FixtureOptions options)
        : levels_(std::move(levels)), options_(options) {}
    int sceneCount() const override { return 3; }
    std::string sceneName(int index) const override {
        static const char* names[] = {"Splash", "Main", "Gameplay"};
        return names[index];
    }
    bool build(int index, Scene& scene) override {
        // Index 2 has to stay the place of "Gameplay" in sceneName. The other two scenes get a
        // single object, "Splash root" or "Main root".
        if (index == 2) return buildGameplay(scene, levels_, options_);
        make(scene, sceneName(index) + " root");
        return true;
    }

private:
    std::vector<LevelSetup> levels_;
    FixtureOptions options_;
};

}  // namespace

// dir_ and prefs_ are declared before runtime_, so the folder for the event file and the prefs
// scope exist before the runtime does.
GameplayFixture::GameplayFixture(std::vector<LevelSetup> levels, FixtureOptions options)
    : runtime_(std::make_unique<engine::Runtime>()) {
    runtime_->scenes().setSource(std::make_unique<FixtureScenes>(std::move(levels), options));
    if (options.analytics) engine::Analytics::install(*runtime_, dir_ / "events.jsonl");
}

// A folder whose scenes can't be installed ends in an exception here, before the test body goes
// on. Analytics is always installed on this path, as there are no FixtureOptions to turn it off.
GameplayFixture::GameplayFixture(const std::filesystem::path& dataFolder)
    : runtime_(std::make_unique<engine::Runtime>()) {
    if (!engine::installScenes(*runtime_, dataFolder))
        throw std::runtime_error("no scenes in " + dataFolder.string());
    engine::Analytics::install(*runtime_, dir_ / "events.jsonl");
}

std::filesystem::path GameplayFixture::fixtureData() { return LEVEL_FIXTURES; }

// The runtime goes down first, while the event file's folder and the prefs scope still exist.
GameplayFixture::~GameplayFixture() { runtime_.reset(); }

void GameplayFixture::load() {
    if (!runtime_->scenes().loadSceneNow("Gameplay")) throw std::runtime_error("the gameplay fixture did not load");
    frames(1);
}

LevelsController& GameplayFixture::controller() const {
    auto* c = runtime_->findObjectOfType<LevelsController>(true);
    if (!c) throw std::logic_error("no level controller in the active scene");
    return *c;
}

UIController& GameplayFixture::hud() const {
    auto* h = runtime_->findObjectOfType<UIController>(true);
    if (!h) throw std::logic_error("no HUD in the active scene");
    return *h;
}

engine::kit::KitWeapon& GameplayFixture::weapon(int slot) const {
    // Wherever the scene hangs the rack: under the player in the fixtures, under the view in the game.
    auto* rack = runtime_->findObjectOfType<engine::kit::WeaponRack>(true);
    // A scene without a rack and a slot without a weapon end in the same exception.
    engine::kit::KitWeapon* gun = rack ? rack->weaponAt(slot) : nullptr;
    if (!gun) throw std::logic_error("no weapon in slot " + std::to_string(slot));
    return *gun;
}

engine::kit::PlayerVitals& GameplayFixture::vitals() const {
    return *object("Player")->getComponent<engine::kit::PlayerVitals>();
}

engine::GameObject* GameplayFixture::object(std::string_view path) const {
    return test_support::objectAt(*runtime_, path);
}

// A wrong path throws instead of giving false; otherwise a check that something is hidden would
// pass on a misspelt name. An object inside a hidden dialog is not shown, even if it is active
// itself.
bool GameplayFixture::shown(std::string_view path) const {
    GameObject* o = object(path);
    if (!o) throw std::logic_error("no object " + std::string(path));
    return o->activeInHierarchy();
}

// Reads the text whether or not it is on screen, so pair it with shown() where visibility matters.
std::string GameplayFixture::text(std::string_view path) const {
    GameObject* o = object(path);
    auto* t = o ? o->getComponent<engine::ui::Text>() : nullptr;
    if (!t) throw std::logic_error("no text at " + std::string(path));
    return t->text;
}

void GameplayFixture::press(std::string_view path) {
    GameObject* o = object(path);
    // A missing object and an object without a Button both throw, which leaves a press without
    // effect to mean a button that is off screen.
    auto* b = o ? o->getComponent<engine::ui::Button>() : nullptr;
    if (!b) throw std::logic_error("no button at " + std::string(path));
    b->press();
}

// Takes the same last two steps as FixtureProp::Crushing, in the same order: the count drops first
// so that the check sees the new number. No object is hidden and the HUD's item list is not told.
void GameplayFixture::destroyTarget() {
    LevelsController& c = controller();
    --c.wavesEnemy;
    c.checkIsLevelComplete();
}

std::vector<std::string> GameplayFixture::events() const {
    auto* analytics = runtime_->services().find<engine::Analytics>();
    if (!analytics) return {};
    analytics->flush();
    return test_support::eventNamesIn(analytics->file());
}

// Reads the whole file again on each call and compares full names, so the result is the total for
// this fixture so far, and "level_0" does not match "level_0_failed".
int GameplayFixture::count(std::string_view event) const {
    int n = 0;
    for (const auto& name : events()) n += name == event;
    return n;
}

std::string GameplayFixture::activeSceneName() const { return runtime_->scenes().activeScene().name(); }

}  // namespace level_test
