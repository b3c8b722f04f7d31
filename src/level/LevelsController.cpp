#include "level/LevelsController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/PrefsManager.h"
#include "core/WeaponTable.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/TypeInfo.h"
#include "level/Level.h"
#include "level/UIController.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/player/PlayerVitals.h"
#include "platform/kit/WeaponRack.h"
#include "platform/prefs/Prefs.h"

namespace {

// Narrows 64-bit sums by saturating, so extreme scene values end at the int limits instead of
// wrapping round.
int clampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

}  // namespace

engine::Ref<LevelsController> LevelsController::instence;

// Gives 0 without a level, which makes `EnableFirstWave` and `checkIsLevelComplete` return before
// they touch `currentLevel`.
int LevelsController::waveCount() const {
    return currentLevel ? static_cast<int>(currentLevel->levelsWave.size()) : 0;
}

void LevelsController::awake() {
    if (ennviroment) ennviroment->setActive(true);
    instence.reset(this);
    // Must come before the level and gun are read below, so that a cleared store is what they are
    // read from.
    if (isClearSavedProgress) {
        engine::Prefs::store().deleteAll();
        engine::Prefs::store().flush();
    }
    // Every level is switched off first, so `takeLevel` leaves at most the chosen one active.
    for (const auto& level : levels)
        if (level) level->setActive(false);

    const int index = PrefsManager::getCurrentLevel();
    engine::Log::info("Current level " + std::to_string(index));
    const bool running = takeLevel(index);
    // The order matters: `armPrimaryWeapon` looks up the weapon by `firstWeapon` and subtracts the
    // magazine size that `equipRack` has just written.
    if (player) player->firstWeapon = PrefsManager::getSelectedGun();
    equipRack();
    if (running) armPrimaryWeapon();
    // Both assignments override whatever the scene data stored in these registered fields.
    levelsWave = 0;
    levelsStar = 3;
    if (running) {
        prepareCounters();
        placePlayer();
        for (const auto& wave : currentLevel->levelsWave)
            if (wave.waveParent) {
                wave.waveParent->setActive(false);
                prepareForPlay(*wave.waveParent);
            }
    }
    watchPlayerDeath();
}

// The waves sleep until they come up, so what their content builds for play (a thrower's
// bottles, a banner's room for its message) is asked for now, while the level loads.
void LevelsController::prepareForPlay(engine::GameObject& object) {
    // The method is looked up by name in the type information, so components need no common
    // interface and those without it are passed over.
    for (const auto& component : object.components())
        if (const engine::TypeInfo* info = component->typeInfo())
            if (const engine::MethodInfo* method = info->findMethod("PrepareForPlay", engine::ArgKind::None))
                method->call(*component, {});
    // A snapshot: what a component prepares may hang new objects in the tree.
    const std::vector<engine::Transform*> children = object.transform().children();
    for (engine::Transform* child : children) prepareForPlay(child->gameObject());
}

// A saved index without a usable level leaves the scene without a running level, said once here.
bool LevelsController::takeLevel(int index) {
    const std::string which = "LevelsController on '" + gameObject().name() + "': level " + std::to_string(index);
    // The negative test comes first because the cast to size_t would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= levels.size() || !levels[static_cast<size_t>(index)]) {
        engine::Log::error(which + " is not among the " + std::to_string(levels.size()) +
                           " levels of the scene; no level runs");
        return false;
    }
    engine::GameObject& object = *levels[static_cast<size_t>(index)];
    object.setActive(true);
    Level* level = object.getComponent<Level>();
    if (!level) {
        engine::Log::error(which + " ('" + object.name() + "') has no Level component; no level runs");
        return false;
    }
    if (level->levelsWave.empty()) {
        engine::Log::error(which + " ('" + object.name() + "') has no waves; no level runs");
        return false;
    }
    // Set after every check has passed, which guarantees at least one wave; `prepareCounters`
    // relies on that when it calls `front()`.
    currentLevel.reset(level);
    return true;
}

// Each weapon of the table that has a slot in the rack takes its stats from it, so the weapon
// bought in the armoury is the one fired here.
void LevelsController::equipRack() {
    if (!player || !weapons) return;
    auto equip = [this](const WeaponInfo& info) {
        // A weapon the rack lacks is skipped silently here; `armPrimaryWeapon` reports it if it is
        // the selected one.
        engine::kit::KitWeapon* weapon = player->weaponAt(info.rackSlot());
        if (!weapon) return;
        weapon->bulletsToReload = info.magazine;
        weapon->bulletsLeft = info.magazine;
        weapon->fireInterval = info.fireInterval;
        weapon->spread = info.spread;
        weapon->imageZoom = info.imageZoom;
    };
    for (const WeaponInfo& info : weapons->primaries()) equip(info);
    for (const WeaponInfo& info : weapons->secondaries()) equip(info);
}

// The loaded magazine counts towards the level's allowance: 30 bullets with a magazine of 12 leave
// 18 spare, while 5 bullets give -7, raised to 0.
void LevelsController::armPrimaryWeapon() {
    if (!player) return;
    engine::kit::KitWeapon* weapon = player->weaponAt(player->firstWeapon);
    if (!weapon) {
        engine::Log::error("LevelsController: the weapon rack has no weapon " + std::to_string(player->firstWeapon) +
                           " to arm with the level's bullets");
        return;
    }
    // A level allowing fewer bullets than a magazine leaves no spare rounds, never a negative count.
    weapon->ammo = clampToInt(std::max<std::int64_t>(0, std::int64_t{currentLevel->BulletsForLevel} - weapon->bulletsToReload));
}

void LevelsController::prepareCounters() {
    Level& level = *currentLevel;
    wavesEnemy = level.levelsWave.front().Bottles;
    throwerBottles = level.levelsWave.front().ThrowedBottles;
    // Friendlies are totalled over all waves, on top of the value already in the field: 0 with
    // waves of 2 and 3 gives 5. Targets and thrown bottles come from the first wave alone.
    std::int64_t friendlies = levelsFriendly;
    for (const auto& wave : level.levelsWave) friendlies += wave.levelsFriendly;
    levelsFriendly = clampToInt(friendlies);
    // These go through the virtual getters, so each level kind decides its own start time and
    // thresholds.
    levelsTime = level.levelTime();
    levelsMin3StarTime = level.time3Star();
    levelsMin2StarTime = level.time2Star();
    levelsReward = level.cashFor1Star;
}

void LevelsController::placePlayer() {
    engine::GameObject* start = currentLevel->playerStartPosition.get();
    if (!ourPlayer || !start) return;
    // Turning the root can swing a child object to another spot, so the position is set last.
    ourPlayer->transform().root()->setRotation(start->transform().rotation());
    ourPlayer->transform().setPosition(start->transform().position());
}

// Looks below the player object first, inactive children included, then upwards from the rack.
// With neither found, death is not watched.
void LevelsController::watchPlayerDeath() {
    engine::kit::PlayerVitals* vitals = ourPlayer ? ourPlayer->getComponentInChildren<engine::kit::PlayerVitals>(true)
                                                  : nullptr;
    if (!vitals && player) vitals = player->getComponentInParent<engine::kit::PlayerVitals>();
    if (!vitals) return;
    vitals_.reset(vitals);
    // The listener holds a reference and tests it before calling, rather than capturing a bare
    // `this`.
    engine::Ref<LevelsController> self(this);
    deathListener_ = vitals->onDeath.addListener([self](const engine::Arg&) {
        if (self) self->onPlayerDied();
    });
}

// A death after the level has been won or lost changes nothing.
void LevelsController::onPlayerDied() {
    if (!isGameOver && !isLevelComplete) LevelFaild(playerDiedText);
}

void LevelsController::onEnable() {
    isGameOver = false;
    isLevelComplete = false;
}

void LevelsController::start() {
    if (_UIController && currentLevel) _UIController->showStartLevel(currentLevel->LevelStartMessage);
}

void LevelsController::onDestroy() {
    if (vitals_) vitals_->onDeath.removeListener(deathListener_);
}

// Activates the wave at `levelsWave`, which is 0 until a wave is finished; later waves are
// activated by `checkIsLevelComplete`.
void LevelsController::EnableFirstWave() {
    if (levelsWave < 0 || levelsWave >= waveCount()) return;
    if (engine::GameObject* parent = currentLevel->levelsWave[static_cast<size_t>(levelsWave)].waveParent.get())
        parent->setActive(true);
}

// Each threshold takes its star once per level: a continue restarts the countdown from the
// level time, and passing the thresholds again would take stars the player already lost,
// down to none, which fails the level on the next tick.
void LevelsController::tickStars() {
    // Equality is enough because the clocks move one second at a time. Counting down from 60 with
    // thresholds 40 and 20, the stars go from 3 to 2 at 40 and to 1 at 20. The second threshold
    // assigns 1 instead of subtracting, so a player already down to 1 through a friendly hit keeps
    // that star.
    if (levelsTime == levelsMin3StarTime) {
        if (!passed3StarTime_) --levelsStar;
        passed3StarTime_ = true;
    } else if (levelsTime == levelsMin2StarTime) {
        if (!passed2StarTime_) levelsStar = 1;
        passed2StarTime_ = true;
    }
}

// A tick starting the timer again replaces the one pending, so there is only ever one chain of
// ticks: a continue after a failure that left the timer running must not make it run twice.
void LevelsController::levelsCountDownTime() {
    cancelInvoke("levelsCountDownTime");
    if (levelsStar <= 0) {
        LevelFaild("Try Not To Hit Freindly");
        return;
    }
    // The first tick runs at the call itself: starting from 2, the ticks see 2, 1 and 0, and the
    // level fails two seconds after the start.
    if (levelsTime <= 0) {
        if (!isLevelComplete && !isGameOver) LevelFaild("You Need To Be More Fast");
        return;
    }
    if (isLevelComplete || isGameOver) return;
    tickStars();
    --levelsTime;
    invoke("levelsCountDownTime", 1.0f);
}

void LevelsController::CountLevelsTime() {
    cancelInvoke("CountLevelsTime");
    if (isLevelComplete || isGameOver) return;
    tickStars();
    // Stops at the largest int, since a signed overflow would be undefined.
    if (levelsTime < std::numeric_limits<int>::max()) ++levelsTime;
    invoke("CountLevelsTime", 1.0f);
}

// Moves on once the current wave's targets are used up. With two waves, the first call that gets
// through raises `levelsWave` to 1 and starts the second; the next raises it to 2, which equals
// the count and ends the level.
void LevelsController::checkIsLevelComplete() {
    if (wavesEnemy > 0) return;
    const int waves = waveCount();
    if (levelsWave >= waves) return;  // the last wave is over; later reports change nothing
    ++levelsWave;
    if (levelsWave == waves) {
        // A quota of 5 with 3 headshots made leaves 2 missing, and that number goes into the
        // message; extra headshots give a negative result and count as met.
        const std::int64_t missing = std::int64_t{currentLevel->headShotCount} - levelsHeadshot;
        if (missing <= 0)
            LevelComplete();
        else if (_UIController)
            _UIController->GameOver("Take " + std::to_string(missing) + " Enemy With Headshot");
        return;
    }
    const Level::Wave& wave = currentLevel->levelsWave[static_cast<size_t>(levelsWave)];
    if (wave.waveParent) wave.waveParent->setActive(true);
    wavesEnemy = wave.Bottles;
}

void LevelsController::LevelFaild(const std::string& text) {
    isGameOver = true;
    if (_UIController) _UIController->GameOver(text);
}

// A friendly costs one star while any remain in the count; falling to 0 stars is acted on by the
// next countdown tick, not here. Other kills lower the wave's target count and may finish it.
void LevelsController::soldierKilled(bool friendly) {
    if (friendly) {
        if (levelsFriendly < 1) return;
        --levelsFriendly;
        --levelsStar;
        return;
    }
    --wavesEnemy;
    checkIsLevelComplete();
}

void LevelsController::LevelComplete() {
    // Raised at once, so the clocks and a late death are ignored during the 1.5 seconds before the
    // result is shown.
    isLevelComplete = true;
    invoke("setLevelComplete", 1.5f);
}

void LevelsController::setLevelComplete() {
    if (_UIController) _UIController->LevelComplete();
}

// The method names passed to `invoke` and `cancelInvoke` are repeated here as strings, so a rename
// has to change both places.
STEADY_REGISTER(LevelsController) {
    r.field("isClearSavedProgress", &LevelsController::isClearSavedProgress)
        .field("levels", &LevelsController::levels)
        .field("gunsScope", &LevelsController::gunsScope)
        .field("_UIController", &LevelsController::_UIController)
        .field("player", &LevelsController::player)
        .field("weapons", &LevelsController::weapons)
        .field("levelsWave", &LevelsController::levelsWave)
        .field("wavesEnemy", &LevelsController::wavesEnemy)
        .field("throwerBottles", &LevelsController::throwerBottles)
        .field("levelsFriendly", &LevelsController::levelsFriendly)
        .field("levelsTime", &LevelsController::levelsTime)
        .field("levelsMin3StarTime", &LevelsController::levelsMin3StarTime)
        .field("levelsMin2StarTime", &LevelsController::levelsMin2StarTime)
        .field("levelsStar", &LevelsController::levelsStar)
        .field("levelsBullet", &LevelsController::levelsBullet)
        .field("levelsHeadshot", &LevelsController::levelsHeadshot)
        .field("levelsReward", &LevelsController::levelsReward)
        .field("ourPlayer", &LevelsController::ourPlayer)
        .field("ennviroment", &LevelsController::ennviroment)
        .method("EnableFirstWave", &LevelsController::EnableFirstWave)
        .method("levelsCountDownTime", &LevelsController::levelsCountDownTime)
        .method("CountLevelsTime", &LevelsController::CountLevelsTime)
        .method("checkIsLevelComplete", &LevelsController::checkIsLevelComplete)
        .method("LevelFaild", &LevelsController::LevelFaild)
        .method("setLevelComplete", &LevelsController::setLevelComplete);
}
