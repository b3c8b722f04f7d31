#include "level/UIController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "ads/AdsManager.h"
#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "frontend/RateUS_Popup.h"
#include "level/Level.h"
#include "level/LevelsController.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/player/PlayerVitals.h"
#include "platform/kit/WeaponRack.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// A HUD text built in place: the per-frame refresh formats into this and allocates nothing.
class ShortText {
public:
    // Text that does not fit in the space left is cut, and the buffer never overruns.
    ShortText& add(std::string_view text) {
        const size_t n = std::min(text.size(), sizeof buffer_ - length_);
        text.copy(buffer_ + length_, n);
        length_ += n;
        return *this;
    }
    // A number that does not fit is left out whole: `length_` moves only when the conversion
    // succeeds.
    ShortText& add(std::int64_t number) {
        const auto [end, error] = std::to_chars(buffer_ + length_, buffer_ + sizeof buffer_, number);
        if (error == std::errc{}) length_ = static_cast<size_t>(end - buffer_);
        return *this;
    }
    // "m : s", as the level timer and the time used show.
    ShortText& addMinutesSeconds(int seconds) { return add(seconds / 60).add(" : ").add(seconds % 60); }
    // Points into this object, so it must be used before the object dies. A temporary passed
    // straight to `show` lives until that call returns.
    std::string_view view() const { return {buffer_, length_}; }

private:
    // A 64-bit number takes at most 20 characters, so two of them with a separator fit.
    char buffer_[64];
    size_t length_ = 0;
};

// Writes only when the value differs, so a HUD refreshed every frame leaves unchanged texts
// untouched. An unset target is skipped.
void show(const engine::Ref<engine::ui::Text>& target, std::string_view value) {
    if (engine::ui::Text* text = target.get(); text && text->text != value) text->text.assign(value);
}

// Compares the object's own flag, not its state in the hierarchy, and leaves an object already in
// the wanted state alone.
void setActive(const engine::ObjectRef& object, bool active) {
    if (object && object->activeSelf() != active) object->setActive(active);
}

// Hit points are shown as a whole number, cut toward zero.
std::int64_t truncated(float value) {
    // NaN and the infinities have no integer value to cast to, so they show as 0.
    if (!std::isfinite(value)) return 0;
    constexpr float limit = 2147483520.0f;  // the largest float below 2^31
    return static_cast<std::int64_t>(std::clamp(value, -limit, limit));
}

// For sums worked out in 64 bits: a result outside the int range sticks at the nearest end instead
// of wrapping.
int clampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

// Level 12 with "failed" gives "level_12_failed".
std::string levelEvent(int level, std::string_view what) {
    return "level_" + std::to_string(level) + "_" + std::string(what);
}

}  // namespace

engine::Ref<UIController> UIController::instence;

void UIController::awake() {
    if (source) source->clip = clickSound;
    runtime().setTimeScale(1.0f);
    m_Scene = scenes().activeScene().buildIndex();
    sceneName = scenes().activeScene().name();
    instence.reset(this);
    prepareItemRows();
}

void UIController::prepareItemRows() {
    const auto& names = Constants::itemName();
    size_t longest = 0;
    for (const auto& name : names) longest = std::max(longest, name.size());
    itemList.reserve(names.size());
    spareRows_.resize(names.size());
    for (auto& row : spareRows_) {
        row.itemName.reserve(longest);
        if (!itemsListTemplate) continue;
        engine::GameObject& copy =
            runtime().instantiate(*itemsListTemplate, itemListParent ? &itemListParent->transform() : nullptr);
        copy.setActive(false);
        row.item.reset(&copy);
        for (int child = 0; child < 2; ++child)
            if (engine::Transform* label = copy.transform().child(child))
                if (auto* text = label->gameObject().getComponent<engine::ui::Text>()) text->text.reserve(longest);
    }
}

// Null without a controller or while the controller has no current level; callers must check.
Level* UIController::runningLevel() const { return _levelController ? _levelController->currentLevel.get() : nullptr; }

void UIController::update() { refreshHud(); }

void UIController::refreshHud() {
    LevelsController* controller = _levelController.get();
    if (!controller) return;
    // Once the last wave is cleared the wave index runs one past it; the HUD stays on that wave.
    const std::int64_t waves = controller->waveCount();
    const std::int64_t wave = std::int64_t{controller->levelsWave} + 1;
    show(hudWaveText, ShortText().add(waves > 0 ? std::min(wave, waves) : wave).view());
    // The counters may run below zero (a spared prop broken after the wave's count, a landing
    // after the last); the player is shown what is left, never a negative count.
    show(hudEnemyText, ShortText().add(std::max(controller->wavesEnemy, 0)).view());
    // The landing that takes the allowance to zero fails the level, so the misses a player can
    // still afford are one fewer than the allowance.
    show(throwingBottles, ShortText().add(std::max<std::int64_t>(std::int64_t{controller->throwerBottles} - 1, 0)).view());
    if (player) show(playerHealthText, ShortText().add(truncated(player->hitPoints)).view());
    if (engine::kit::KitWeapon* weapon = playerWeapon ? playerWeapon->currentWeapon() : nullptr) {
        show(ammoText, ShortText().add(weapon->bulletsLeft).add("/").add(weapon->ammo).view());
        // A completed level is not failed by the shot that completed it.
        if (weapon->outOfRounds() && !LevelsController::isLevelComplete) showGameOver(outOfBulletsText);
    }
    if (Level* level = runningLevel()) {
        const std::int64_t needed = std::int64_t{level->headShotCount} - controller->levelsHeadshot;
        show(hudHeadshotText, needed >= 1 ? ShortText().add(needed).view() : std::string_view("0"));
    }
    show(hudTimeText, ShortText().addMinutesSeconds(controller->levelsTime).view());
    showStars(hudLevelStar, controller->levelsStar);
}

// Star i is on while i is below `count`: 2 lights the first two. A count of 0 or less turns all
// off, and one above the list's size lights them all.
void UIController::showStars(const std::vector<engine::ObjectRef>& stars, int count) const {
    for (size_t i = 0; i < stars.size(); ++i) setActive(stars[i], static_cast<std::int64_t>(i) < count);
}

void UIController::showStartLevel(const std::string& message) {
    show(startLevelText, message);
    setActive(levelsStartDialog, true);
}

void UIController::GameOver(const std::string& message) { showGameOver(message); }

// Can be called every frame. The message and dialog are refreshed each time, but `GameOverBool`
// lets the "failed" event through once. It is set only when an AdsManager exists, so without one
// the event stays due for a later call.
void UIController::showGameOver(std::string_view message) {
    show(gameOverMessage, message);
    setActive(gameOverDialog, true);
    if (!GameOverBool)
        if (AdsManager* ads = AdsManager::Instance(runtime())) {
            GameOverBool = true;
            ads->LogEvent(levelEvent(PrefsManager::getCurrentLevel(), "failed"));
        }
    // A failure repeated every frame keeps the one pause it asked for first.
    if (!isInvoking("timeZero")) scheduleTimeZero(1.5f);
}

void UIController::LevelComplete() {
    LevelsController* controller = _levelController.get();
    Level* level = runningLevel();
    if (!controller || !level) {
        engine::Log::error("UIController on '" + gameObject().name() + "': no running level to complete");
        return;
    }
    const int n = PrefsManager::getCurrentLevel();
    AdsManager* ads = AdsManager::Instance(runtime());
    if (ads) ads->LogEvent(levelEvent(n, "completed"));
    if (PrefsManager::getCurrentLevelStatus(n + 1) != PrefsManager::unLocked)
        PrefsManager::setCurrentLevelStatus(n + 1, PrefsManager::unLocked);
    const int cash = clampToInt(std::int64_t{controller->levelsStar} * controller->levelsReward +
                                std::int64_t{controller->levelsHeadshot} * level->rewardFor1HeadShot +
                                std::int64_t{level->rewardFor1SavedFriendly} * controller->levelsFriendly);
    PrefsManager::setTotalCash(cash);
    PrefsManager::setLevelCompleteStatus(n, PrefsManager::completed);
    // A countdown's timer holds the seconds left, so there the better time is the larger one.
    const LevelMode mode = level->mode();
    const int bestTime = PrefsManager::getLevelBestTime(n);
    const bool better = mode == LevelMode::TimeTrial ? controller->levelsTime > bestTime
                                                     : controller->levelsTime < bestTime;
    if (bestTime == 0 || better) PrefsManager::setLevelBestTime(n, controller->levelsTime);
    if (PrefsManager::getLevelsStars(n) < controller->levelsStar) PrefsManager::setLevelsStars(n, controller->levelsStar);

    if (mode == LevelMode::FreeTime) {
        show(usedTimeText, ShortText().add(controller->levelsTime).add(" sec").view());
    } else if (mode == LevelMode::TimeTrial) {
        const int used = clampToInt(std::int64_t{level->levelTime()} + timeUsedBeforeVideo - controller->levelsTime);
        show(usedTimeText, ShortText().addMinutesSeconds(used).view());
    }
    show(CashText, ShortText().add(cash).view());
    // The dialog's headshot field was never written and so read 0 after any number of them.
    show(headshotText, ShortText().add(controller->levelsHeadshot).view());
    showStars(playerLevelStar, controller->levelsStar);
    setActive(levelCompleteDialog, true);
    if (ads)
        if (RateUS_Popup* rateUs = RateUS_Popup::instance.get()) rateUs->CheckRateUS();
    scheduleTimeZero(1.0f);
}

// Resumes a failed level after a rewarded video: the dialog goes, the failure flag is cleared and
// the mode's timer is started again.
void UIController::OnVideoComplete() {
    // The failure's pause may still be pending; it must not freeze the game just resumed.
    cancelInvoke("timeZero");
    setActive(gameOverDialog, false);
    // Cleared before the timer calls below, because their ticks go on only until the level ends.
    LevelsController::isGameOver = false;
    LevelsController* controller = _levelController.get();
    Level* level = runningLevel();
    if (!controller || !level) return;
    // A player who had lost every star resumes with one; a higher count is kept.
    if (controller->levelsStar <= 0) controller->levelsStar = 1;
    switch (level->mode()) {
        case LevelMode::FreeTime:
            // The count-up goes on from the seconds already counted, since `levelsTime` is not
            // reset here.
            controller->CountLevelsTime();
            break;
        case LevelMode::TimeTrial:
            // Must be read before the next line refills `levelsTime`: 120 s with 20 s left gives
            // 100 s used.
            timeUsedBeforeVideo = clampToInt(std::int64_t{level->levelTime()} - controller->levelsTime);
            controller->levelsTime = level->levelTime();
            controller->levelsCountDownTime();
            break;
        case LevelMode::BottleThrow:
            break;
    }
}

// The first wave is enabled before the mode is looked up. One call to the timer is enough, as each
// tick arranges the next; BottleThrow starts none.
void UIController::OnCLickLevelStart() {
    playClick();
    setActive(levelsStartDialog, false);
    LevelsController* controller = _levelController.get();
    if (!controller) return;
    controller->EnableFirstWave();
    Level* level = runningLevel();
    if (!level) return;
    if (level->mode() == LevelMode::FreeTime)
        controller->CountLevelsTime();
    else if (level->mode() == LevelMode::TimeTrial)
        controller->levelsCountDownTime();
}

// The dialog appears at once, while the game runs on for a second before it freezes.
void UIController::OnCLickPause() {
    playClick();
    setActive(pauseDialog, true);
    scheduleTimeZero(1.0f);
}

void UIController::OnCLickUnPause() {
    // A resume within that second would otherwise be followed by the pending freeze, with no
    // dialog left to undo it.
    cancelInvoke("timeZero");
    playClick();
    runtime().setTimeScale(1.0f);
    setActive(pauseDialog, false);
}

void UIController::TasksList() {
    setActive(ItemsList, true);
    scheduleTimeZero(1.0f);
}

// The form bound in scenes, which takes no argument; it closes the item list, and does nothing
// without one.
void UIController::ItemsDialogueClose() {
    if (ItemsList) ItemsDialogueClose(*ItemsList);
}

// Works for the given dialog and, as in `OnCLickUnPause`, drops the pending freeze before
// restoring normal speed.
void UIController::ItemsDialogueClose(engine::GameObject& dialog) {
    cancelInvoke("timeZero");
    dialog.setActive(false);
    runtime().setTimeScale(1.0f);
}

void UIController::OnCLickWatchVideo() {}

// Reloads the scene remembered in `awake`, with the loading object shown before the switch is
// requested.
void UIController::OnCLickReplay() {
    playClick();
    runtime().setTimeScale(1.0f);
    setActive(loading, true);
    scenes().loadScene(sceneName);
}

// The next level is not loaded from here: the player goes to the menu scene, as with
// `OnCLickHome`.
void UIController::OnCLickNextLevel() {
    playClick();
    runtime().setTimeScale(1.0f);
    setActive(loading, true);
    leaveForMenu();
}

void UIController::OnCLickHome() {
    playClick();
    runtime().setTimeScale(1.0f);
    setActive(pauseDialog, false);
    setActive(loading, true);
    leaveForMenu();
}

void UIController::OnCLickHomeFromPause() { OnCLickHome(); }

// The shared way out to the menu. Callers restore the time scale and show the loading object
// first; the interstitial is asked for after the load has been started.
void UIController::leaveForMenu() {
    scenes().loadSceneAsync("Main");
    if (AdsManager* ads = AdsManager::Instance(runtime())) ads->ShowAds(false);
}

void UIController::timeZero() { runtime().setTimeScale(0.0f); }

// The method is found by its name, so the string here, those given to `isInvoking` and
// `cancelInvoke`, and the registered name must change together.
void UIController::scheduleTimeZero(float delay) { invoke("timeZero", delay); }

void UIController::playClick() {
    if (source) source->Play();
}

void UIController::enableHeadShotEffect() {
    setActive(headShotEffect, true);
    cancelInvoke("hideHeadShotEffect");
    invoke("hideHeadShotEffect", headShotEffectTime);
}

void UIController::hideHeadShotEffect() { setActive(headShotEffect, false); }

void UIController::itemslist(const std::string&) {}

void UIController::InitialiseItem(Constants::ItemId itemId) {
    const auto kind = static_cast<std::int64_t>(itemId);
    const auto& names = Constants::itemName();
    if (kind < 0 || kind >= static_cast<std::int64_t>(names.size())) {
        engine::Log::error("UIController: prop kind " + std::to_string(kind) + " has no display name; it is not listed");
        return;
    }
    for (auto& row : itemList)
        if (row.itemId == itemId) {
            ++row.itemCount;
            writeRow(row, false);
            engine::Log::info(ShortText().add("Item list: ").add(row.itemName).add(" x").add(row.itemCount).view());
            return;
        }
    Constants::itemInfo row;
    if (nextSpareRow_ < spareRows_.size()) {
        row = std::move(spareRows_[nextSpareRow_++]);
    } else if (itemsListTemplate) {
        row.item.reset(&runtime().instantiate(*itemsListTemplate,
                                              itemListParent ? &itemListParent->transform() : nullptr));
    }
    row.itemName.assign(names[static_cast<size_t>(kind)]);
    row.itemId = itemId;
    row.itemCount = 1;
    if (row.item) row.item->setActive(true);
    itemList.push_back(std::move(row));
    writeRow(itemList.back(), true);
    engine::Log::info(ShortText().add("Item list: new row ").add(itemList.back().itemName).view());
}

// Takes one prop off its kind's row; a kind that has no row is ignored. With two listed, the first
// call shows 1 and the second shows 0 and turns the name green.
void UIController::ItemDestroyed(Constants::ItemId itemId) {
    for (auto& row : itemList) {
        if (row.itemId != itemId) continue;
        --row.itemCount;
        writeRow(row, false);
        if (row.itemCount <= 0 && row.item)
            if (engine::Transform* name = row.item->transform().child(0))
                if (auto* text = name->gameObject().getComponent<engine::ui::Text>()) text->color = {0, 1, 0, 1};
        return;
    }
}

void UIController::writeRow(const Constants::itemInfo& row, bool name) const {
    if (!row.item) return;
    const engine::Transform& t = row.item->transform();
    if (engine::Transform* label = name ? t.child(0) : nullptr)
        if (auto* text = label->gameObject().getComponent<engine::ui::Text>()) text->text.assign(row.itemName);
    if (engine::Transform* count = t.child(1))
        if (auto* text = count->gameObject().getComponent<engine::ui::Text>())
            text->text.assign(ShortText().add(row.itemCount).view());
}

STEADY_REGISTER(UIController) {
    r.field("pauseDialog", &UIController::pauseDialog)
        .field("source", &UIController::source)
        .field("clickSound", &UIController::clickSound)
        .field("ItemsList", &UIController::ItemsList)
        .field("playerHealthText", &UIController::playerHealthText)
        .field("ammoText", &UIController::ammoText)
        .field("throwingBottles", &UIController::throwingBottles)
        .field("startLevelText", &UIController::startLevelText)
        .field("hudWaveText", &UIController::hudWaveText)
        .field("hudHeadshotText", &UIController::hudHeadshotText)
        .field("hudEnemyText", &UIController::hudEnemyText)
        .field("hudTimeText", &UIController::hudTimeText)
        .field("hudLevelStar", &UIController::hudLevelStar)
        .field("gameOverMessage", &UIController::gameOverMessage)
        .field("gameOverDialog", &UIController::gameOverDialog)
        .field("levelCompleteDialog", &UIController::levelCompleteDialog)
        .field("CashText", &UIController::CashText)
        .field("headshotText", &UIController::headshotText)
        .field("usedTimeText", &UIController::usedTimeText)
        .field("playerLevelStar", &UIController::playerLevelStar)
        .field("loading", &UIController::loading)
        .field("currentLevel", &UIController::currentLevel)
        .field("levelsStartDialog", &UIController::levelsStartDialog)
        .field("_levelController", &UIController::_levelController)
        .field("player", &UIController::player)
        .field("playerWeapon", &UIController::playerWeapon)
        .field("headShotEffect", &UIController::headShotEffect)
        .field("itemListParent", &UIController::itemListParent)
        .field("itemsListTemplate", &UIController::itemsListTemplate)
        .field("sensitivitySlider", &UIController::sensitivitySlider)
        .method("showStartLevel", &UIController::showStartLevel)
        .method("GameOver", &UIController::GameOver)
        .method("LevelComplete", &UIController::LevelComplete)
        .method("enableHeadShotEffect", &UIController::enableHeadShotEffect)
        .method("hideHeadShotEffect", &UIController::hideHeadShotEffect)
        .method("itemslist", &UIController::itemslist)
        .method("OnVideoComplete", &UIController::OnVideoComplete)
        .method("OnCLickLevelStart", &UIController::OnCLickLevelStart)
        .method("OnCLickPause", &UIController::OnCLickPause)
        .method("OnCLickUnPause", &UIController::OnCLickUnPause)
        .method("TasksList", &UIController::TasksList)
        .method("ItemsDialogueClose", static_cast<void (UIController::*)()>(&UIController::ItemsDialogueClose))
        .method("OnCLickWatchVideo", &UIController::OnCLickWatchVideo)
        .method("OnCLickReplay", &UIController::OnCLickReplay)
        .method("OnCLickNextLevel", &UIController::OnCLickNextLevel)
        .method("OnCLickHome", &UIController::OnCLickHome)
        .method("OnCLickHomeFromPause", &UIController::OnCLickHomeFromPause)
        .method("timeZero", &UIController::timeZero);
}
